/*
 * Implements a page frame from a tab strip and a widget stack, with two numberings for its pages.
 * Callers use logical numbers, which the page map turns into physical positions among the frame's
 * controls; a removed page leaves its logical number empty while later physical positions move
 * down. Page changes go through SetActivePage(), which fires the page events. Validation and focus
 * walks cross the pages in logical order, recording in qv_lastpgvld and qv_lastfdvld how far
 * checking has come, so that a later walk can resume there.
 */
#include "runtime/qvform/pages/cqvtab.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/desktop/event_loop.h"
#include "runtime/qvform/form/qvform.h"
#include "runtime/qvform/pages/cqvtabpage.h"
#include "runtime/qvform/pages/tab_strip.h"

namespace {

constexpr int kCtrlTab = 148;
constexpr int kCtrlShift = 2;

// Marks the moment in which a walk of the frame itself changes the active page, so that
// the page's Activate starts no walk of its own.
class TabInit {
 public:
  // The former value is restored rather than set to false, so that a walk nested in another does
  // not end the outer one's mark.
  explicit TabInit(CQVTab& frame) : frame_(frame), was_(frame.qv_tab_init) { frame_.qv_tab_init = true; }
  ~TabInit() { frame_.qv_tab_init = was_; }
  TabInit(const TabInit&) = delete;
  TabInit& operator=(const TabInit&) = delete;

 private:
  CQVTab& frame_;
  bool was_;
};

bool contains(const std::vector<int>& levels, int level) {
  return std::find(levels.begin(), levels.end(), level) != levels.end();
}

}  // namespace

CQVTab::CQVTab(forms::Container* parent)
    : QWidget(parent->container_widget()),
      CQVControl(this, parent, "Pageframe", kMarks | kFrmNo),
      forms::Container(this),
      strip_(new TabStrip(this)),
      stack_(new QStackedWidget(this)) {
  // qvform-side code can tell from this flag that the control holds others; the frame itself takes
  // no focus and is no tab stop, as focus belongs to the controls on its pages.
  qv_container_ctrl = true;
  SetTabStop(false);
  setFocusPolicy(Qt::NoFocus);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(strip_);
  layout->addWidget(stack_, 1);
  stack_->setFrameShape(QFrame::StyledPanel);
  QObject::connect(strip_, &TabStrip::tab_clicked, this, [this](int index) {
    // The strip counts from 0 and physical positions from 1, while SetActivePage() wants a logical
    // number, hence the two conversions. They run inside the dispatched call, so they use the map
    // as it stands then.
    desktop::dispatch([this, index] { SetActivePage(logical_of(physical(index + 1))); });
  });
  // The filter sits on the application because key presses go to the focused control inside a page
  // and not to the frame; eventFilter() then picks out those that concern the active page.
  qApp->installEventFilter(this);

  forms::Properties& p = properties();
  p.bind("qvpagecount", qvpagecount);
  p.bind("qv_lastpgvld", qv_lastpgvld);
  p.bind("qv_lastfdvld", qv_lastfdvld);
  p.bind("qvoldpage", qvoldpage);
  p.bind("qv_tab_init", qv_tab_init);
  p.declare(
      "ActivePage", [this] { return forms::Variant(double(ActivePage())); },
      [this](const forms::Variant& v) { SetActivePage(forms::to_int(v)); });
  p.declare(
      "PageCount", [this] { return forms::Variant(double(PageCount())); }, nullptr);
}

// The pages are deleted here, while the strip, the stack and the map still exist.
CQVTab::~CQVTab() { delete_controls(); }

// The page map.

int CQVTab::entry(int n) const { return n >= 1 && n <= last_logical() ? qvpagemapa[static_cast<std::size_t>(n - 1)] : 0; }

CQVTabPage* CQVTab::physical(int index) const { return dynamic_cast<CQVTabPage*>(control_at(index)); }

CQVTabPage* CQVTab::QvAddPage(int n, const std::string& name, const PageClass& page_class) {
  if (n < 1) return nullptr;
  int index = PageExist(name);
  if (index == 0) {
    CQVTabPage* page = page_class ? page_class(this) : new CQVTabPage(this);
    page->SetName(name);
    page->SetCaption(name);
    // The new page is the last control of the frame, so the count is its position. A name that
    // already exists makes no page; the number is mapped to the page of that name.
    index = PageCount();
  }
  // Numbers may be added with gaps: if the first page is added as number 3, the map becomes 0, 0,
  // 1.
  if (last_logical() < n) qvpagemapa.resize(static_cast<std::size_t>(n), 0);
  qvpagemapa[static_cast<std::size_t>(n - 1)] = index;
  ++qvpagecount;
  // The first page comes to the front without an Activate event.
  if (active_physical_ == 0) show_physical(index);
  return physical(index);
}

void CQVTab::QvRemovePage(int n) {
  CQVTabPage* page = QvPagesPublic(n);
  if (page == nullptr) return;
  const int index = entry(n);
  const bool was_active = index == active_physical_;
  // Positions behind the removed page move down by one, and the active position has to follow:
  // with page 3 active, removing 1 makes it 2.
  if (active_physical_ > index) --active_physical_;
  strip_->remove_tab(index - 1);
  stack_->removeWidget(page);
  delete page;
  // The slot stays in the map, so later logical numbers do not change. Removing 2 from the map 1,
  // 2, 3 leaves 1, -1, 2: logical page 3 is still 3 but now sits at position 2.
  qvpagemapa[static_cast<std::size_t>(n - 1)] = -1;
  for (int later = n + 1; later <= last_logical(); ++later) {
    int& e = qvpagemapa[static_cast<std::size_t>(later - 1)];
    if (e > index) --e;
  }
  --qvpagecount;
  if (was_active) {
    // The old active page no longer exists, so the position is cleared before another is shown.
    // The page that moved into its place comes to the front, or the new last one: after removing 3
    // of 3, position 2.
    active_physical_ = 0;
    if (PageCount() > 0) show_physical(std::min(index, PageCount()));
  }
}

int CQVTab::PageExist(const std::string& name) const {
  const forms::Control* page = member(name);
  if (page == nullptr) return 0;
  for (int i = 1; i <= PageCount(); ++i)
    if (control_at(i) == page) return i;
  return 0;
}

CQVTabPage* CQVTab::QvPages(int n) const {
  CQVTabPage* page = QvPagesPublic(n);
  // Falls back to the first physical page for a number without a page, where QvPagesPublic() gives
  // nullptr; the result is still null in an empty frame.
  return page ? page : physical(1);
}

CQVTabPage* CQVTab::QvPagesPublic(int n) const {
  const int e = entry(n);
  return e > 0 ? physical(e) : nullptr;
}

bool CQVTab::ValidPage(int n) const { return entry(n) <= PageCount(); }

int CQVTab::logical_of(const CQVTabPage* page) const {
  if (page == nullptr) return 0;
  for (int n = 1; n <= last_logical(); ++n)
    if (entry(n) > 0 && physical(entry(n)) == page) return n;
  return 0;
}

// Steps over empty and removed numbers and gives 0 when no live page is left in that direction.
// With the map 1, -1, 2, going from 1 by 1 gives 3.
int CQVTab::next_live(int n, int step) const {
  for (int m = n + step; m >= 1 && m <= last_logical(); m += step)
    if (QvPagesPublic(m)) return m;
  return 0;
}

int CQVTab::physical_of(const CQVTabPage* page) const {
  for (int i = 1; i <= PageCount(); ++i)
    if (physical(i) == page) return i;
  return 0;
}

void CQVTab::set_caption(CQVTabPage* page, const std::string& caption) {
  strip_->set_caption(physical_of(page) - 1, QString::fromStdString(caption));
}

void CQVTab::set_caption_bold(CQVTabPage* page, bool bold) { strip_->set_bold(physical_of(page) - 1, bold); }

void CQVTab::page_made(CQVTabPage* page) {
  stack_->addWidget(page);
  // The tab goes to the end, matching the page's place as the last control, so that strip index
  // and physical position stay one apart. QvAddPage() sets the name and caption afterwards.
  strip_->insert_tab(strip_->count(), QString::fromStdString(page->Name()));
  // Puts the selection back on the active page after the insertion; before any page is active this
  // passes -1.
  strip_->set_current(active_physical_ - 1);
}

// The active page.

forms::Container* CQVTab::tab_container() const { return physical(active_physical_); }

int CQVTab::ActivePage() const { return logical_of(physical(active_physical_)); }

// The page in front shows its caption in bold also when no activation put it there (the
// first page added, the one after a removed active page).
void CQVTab::show_physical(int index) {
  // Fires no page events, so a change that pages must hear of goes through SetActivePage().
  active_physical_ = index;
  stack_->setCurrentWidget(physical(index));
  strip_->set_current(index - 1);
  strip_->set_bold(index - 1, true);
}

bool CQVTab::SetActivePage(int n) {
  const int index = entry(n);
  if (index < 1 || index > PageCount()) return false;
  // Choosing the page already in front counts as success but fires neither Deactivate nor
  // Activate.
  if (index == active_physical_) return true;
  // The old page is told while it is still in front, and the new one only after the switch, so
  // ActivePage() already gives the new number inside its Activate.
  if (CQVTabPage* old = physical(active_physical_)) old->Deactivate();
  show_physical(index);
  physical(index)->Activate();
  return true;
}

bool CQVTab::ActivateNextPage() {
  // Moves on only when the form's last recorded key is one of the three accepted here. False means
  // no page change was due: no form, another key, or no live page further on.
  const QVForm* f = thisform();
  if (f == nullptr) return false;
  const int key = f->qv_ctrreadkey;
  if (key != 9 && key != 13 && key != kCtrlTab) return false;
  const int next = next_live(ActivePage(), 1);
  if (next == 0) return false;
  if (ValidPage(next)) SetActivePage(next);
  return true;
}

bool CQVTab::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto& key = static_cast<const QKeyEvent&>(*event);
  // The keypad modifier is masked out and the rest must be exactly Control, so Ctrl+Shift+Tab
  // passes through.
  if (key.key() != Qt::Key_Tab || (key.modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier) return false;
  CQVTabPage* page = physical(active_physical_);
  auto* widget = qobject_cast<QWidget*>(watched);
  if (page == nullptr || widget == nullptr || !isVisible() || !(widget == page || page->isAncestorOf(widget)))
    return false;
  // A false answer from raise_event() makes the filter swallow the key; a true one lets it go on
  // to the widget.
  return !page->raise_event([page] { page->KeyPress(kCtrlTab, kCtrlShift); });
}

// The control protocol.

void CQVTab::Init() {
  for (int i = 1; i <= PageCount(); ++i) {
    CQVTabPage* page = physical(i);
    // The list is copied, so an Init that adds controls cannot upset the loop. Controls are
    // initialised before their page, and the tab order follows once every page is done.
    const std::vector<forms::Control*> controls = page->Controls();
    for (forms::Control* c : controls) c->raise_event([c] { c->Init(); });
    page->raise_event([page] { page->Init(); });
  }
  SetTabOrder();
}

void CQVTab::QVSetFocus() {
  if (const QVForm* f = thisform(); f != nullptr && f->qv_setfocus_allowed) SetFocus();
}

void CQVTab::QVGotFocus() { CQVControl::QVGotFocus(); }

void CQVTab::SaveFocus(int) { CQVControl::QVGotFocus(); }

void CQVTab::UpdObj(const std::string& mode) { CQVControl::UpdObj(mode); }

int CQVTab::GetLevel() {
  const QVForm* f = thisform();
  return f ? f->qv_top_level : 0;
}

void CQVTab::LoadPageObjs(int kind, int) {
  QVForm* f = thisform();
  if (f == nullptr) return;
  // Starts with the current level, and LevelsToLoad() is given the list to extend; controls of
  // levels outside it are skipped.
  std::vector<int> levels{f->qv_curr_level};
  f->LevelsToLoad(f->qv_curr_level, levels);
  const int first_level = GetLevel();
  // In "INS" mode loading starts at the first page, otherwise at the active one, and runs to the
  // last. Without an active page the start is 0 and nothing is loaded.
  for (int n = f->qv_mode == "INS" ? 1 : ActivePage(); n >= 1 && n <= last_logical(); ++n) {
    CQVTabPage* page = QvPagesPublic(n);
    if (page == nullptr) continue;
    for (int p = 1; p <= page->ControlCount(); ++p) {
      CQVControl* c = qv_control(*page, p);
      if (c == nullptr || !contains(levels, c->qv_level)) continue;
      if (c->qv_level == first_level || c->qv_level == f->qv_curr_level) {
        c->LoadObj(kind);
      } else {
        // Levels other than the top and the current one are loaded as in "UPD" mode with kind 3,
        // whatever the form's mode is. The mode is put back after each control, as the next one
        // may need the real one.
        const std::string mode = f->qv_mode;
        f->qv_mode = "UPD";
        c->LoadObj(3);
        f->qv_mode = mode;
      }
    }
    page->Refresh();
  }
}

bool CQVTab::ValidObj() { return ValidContainer("SKIP_OVER", 0, 0, qvobjorder) == 0; }

// Validates a range of controls in page order. The kind sets its ends: "IN" and "STEP_OUT" start
// behind the last checked position, "IN" and "STEP_INTO" stop just before control inner of page,
// and other kinds cover all pages. Returns 0 when all pass, -2 when one fails, -3 when one fails
// and focus was allowed but found no control to go to.
int CQVTab::ValidContainer(const std::string& kind, int page, int inner, int) {
  QVForm* f = thisform();
  if (f == nullptr) return 0;
  int from = 1;
  int to = last_logical();
  int first_field = 1;
  int last_field = -1;  // -1: every control of the last page
  if (kind == "IN" || kind == "STEP_OUT") {
    from = qv_lastpgvld + 1;
    first_field = qv_lastfdvld + 1;
  }
  if (kind == "IN" || kind == "STEP_INTO") {
    to = page;
    // An inner of 5 checks up to control 4, and 1 checks none on the last page. An inner of 0
    // gives -1, which stands for the whole page.
    last_field = inner - 1;
  }
  int range_last = std::max(last_field, 0);
  for (int i = from; i <= to; ++i) {
    CQVTabPage* p = QvPagesPublic(i);
    if (p == nullptr) continue;
    // The limits apply only to the first and last page of the range. For "IN" with page 1 and
    // field 2 checked last and a target of page 2, control 5, this checks controls 3 to 4 of page
    // 2.
    const int a = i == from ? first_field : 1;
    const int b = i == to && last_field >= 0 ? last_field : p->ControlCount();
    if (i == to) range_last = b;
    for (int j = a; j <= b; ++j) {
      CQVControl* c = qv_control(*p, j);
      if (c == nullptr) continue;
      if (!c->ValidObj()) {
        {
          // The failing control's page is brought to the front first. The marker ends with this
          // block, before the focus walk sets its own.
          TabInit quiet(*this);
          SetActivePage(i);
        }
        // The walk goes backwards from the failing control, so a control that cannot take the
        // focus hands it to an earlier one.
        if (f->qv_setfocus_allowed && !SetFocusEnabled(c->TabIndex(), i, 0, -1)) return -3;
        return -2;
      }
      qv_lastfdvld = j;
      if (c->qv_level > 0) f->qv_vld_level = c->qv_level;
    }
    // A page counts as checked only when its last control was reached; a range that stops earlier
    // leaves qv_lastpgvld alone.
    if (b >= p->ControlCount()) qv_lastpgvld = i;
  }
  const int level = f->qv_vld_level;
  const int result = CompleteLevel(level, page, inner);
  // The level is saved and put back because validating further controls in CompleteLevel() may
  // change it on the form.
  f->qv_vld_level = level;
  if (result != 0) return result;
  qv_lastfdvld = range_last;
  return 0;
}

// Before the focus moves to a control of another level, the form's controls behind this frame that
// belong to the level being left must be valid too. Returns 0 when there is nothing to check,
// otherwise the same codes as ValidContainer().
int CQVTab::CompleteLevel(int level, int page, int field) {
  QVForm* f = thisform();
  CQVTabPage* p = QvPagesPublic(page);
  if (f == nullptr || p == nullptr || field < 1 || field > p->ControlCount()) return 0;
  const CQVControl* target = qv_control(*p, field);
  if (target == nullptr || target->qv_level == 0 || target->qv_level == level) return 0;
  for (int pos = qvobjorder + 1; pos <= f->ControlCount(); ++pos) {
    CQVControl* c = f->control(pos);
    if (c == nullptr || c->qv_level != level || c->ValidObj()) continue;
    if (f->qv_setfocus_allowed && !SetFocusEnabled(target->TabIndex(), page, 0, -1)) return -3;
    return -2;
  }
  return 0;
}

// Looks for a control that can take the focus, from the given field on, across pages. go shifts
// the start (0 tries the field itself) and skip is the step: negative walks back, positive walks
// forward and validates what it passes. It must not be 0, or the position would never move.
// Returns false when no control is found.
bool CQVTab::SetFocusEnabled(int field, int page, int go, int skip) {
  CQVTabPage* p = QvPagesPublic(page);
  if (p == nullptr) return false;
  if (field < 1 || field > p->ControlCount()) field = 1;
  const CQVControl* start = qv_control(*p, field);
  const int start_level = start ? start->qv_level : 0;
  // The first qvctrlskip controls of a page are not counted by field: field 2 with go 1 and a skip
  // count of 1 starts at position 4.
  int pos = field + go + p->qvctrlskip;
  int current = page;
  while (p != nullptr) {
    for (; pos >= 1 && pos <= p->ControlCount(); pos += skip) {
      CQVControl* c = qv_control(*p, pos);
      if (c == nullptr) continue;
      // A control of the starting level must be active already; one of another level qualifies if
      // it can be activated.
      if (c->IsActive() || (c->qv_level != start_level && c->CanActivate())) {
        if (ValidPage(current)) {
          TabInit walking(*this);
          SetActivePage(current);
          c->SetFocus();
        }
        return true;
      }
      if (skip > 0) {
        // Going forward, an invalid control may not be passed, so the search turns round from
        // there. The backward walk does not validate, so it does not turn again.
        if (!c->ValidObj()) return SetFocusEnabled(c->TabIndex(), current, 0, -1);
        qv_lastfdvld = pos;
      }
    }
    current = next_live(current, skip < 0 ? -1 : 1);
    p = current ? QvPagesPublic(current) : nullptr;
    // On a new page a backward walk enters at the last control, a forward one at the first behind
    // the skipped ones.
    if (p) pos = skip < 0 ? p->ControlCount() : p->qvctrlskip + 1;
  }
  return false;
}

void CQVTab::RestoreFocus() {
  if (CQVTabPage* p = physical(active_physical_)) SetFocusEnabled(p->qv_last_focus, ActivePage(), 0, -1);
}

void CQVTab::SetFocus() {
  CQVTabPage* p = physical(active_physical_);
  if (p == nullptr) return;
  if (forms::Control* c = p->control_at(p->qvctrlskip + 1)) c->SetFocus();
}

void CQVTab::ClearSavedFocus() {
  // -1 is no valid field, so a later RestoreFocus() starts at the first field of the page.
  for (int n = 1; n <= last_logical(); ++n)
    if (CQVTabPage* p = QvPagesPublic(n)) p->qv_last_focus = -1;
}

void CQVTab::Refresh() {
  for (int n = 1; n <= last_logical(); ++n)
    if (CQVTabPage* p = QvPagesPublic(n)) p->Refresh();
}

bool CQVTab::InitLevel(int level) {
  // Stops at the first page that fails, leaving later pages without the call.
  for (int n = 1; n <= last_logical(); ++n)
    if (CQVTabPage* p = QvPagesPublic(n); p != nullptr && !p->InitLevel(level)) return false;
  return true;
}
