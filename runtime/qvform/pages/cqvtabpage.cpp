/*
 * Links one page to its frame. The constructor hands the page to the frame, and from then on its
 * order, its caption on the strip and its focus moves go through that frame by logical page
 * number. When the page becomes active, Activate reloads grids if a refresh is due, runs the
 * frame's focus walk and only then updates the frame's marks. qv_last_focus, written by SaveFocus,
 * lets a move back to the page resume where the user left it.
 */
#include "runtime/qvform/pages/cqvtabpage.h"

#include "platform/values/text.h"
#include "runtime/qvform/form/qvform.h"
#include "runtime/qvform/pages/cqvtab.h"
#include "runtime/qvform/pages/tab_strip.h"

namespace {

constexpr int kCtrlTab = 148;
constexpr int kCtrlShift = 2;

bool is_grid(const forms::Control& c) { return values::upper(c.BaseClass()) == "GRID"; }

// A colour as the platform gives it: red + 256 green + 65536 blue.
int platform_colour(const QColor& c) { return c.red() + 256 * c.green() + 65536 * c.blue(); }

}  // namespace

CQVTabPage::CQVTabPage(CQVTab* frame)
    : QWidget(frame->container_widget()), CQVControl(this, frame, "Page", 0), forms::Container(this), frame_(frame) {
  SetTabStop(false);
  setFocusPolicy(Qt::NoFocus);
  QFont f = font();
  f.setPointSize(8);
  setFont(f);
  properties().bind("qv_last_focus", qv_last_focus);
  properties().bind("qvctrlskip", qvctrlskip);
  properties().declare(
      "Caption", [this] { return forms::Variant(Caption()); },
      [this](const forms::Variant& v) { SetCaption(forms::to_text(v)); });
  properties().declare(
      "PageOrder", [this] { return forms::Variant(double(PageOrder())); }, nullptr);
  // Comes last, so the frame receives a page whose font and properties are already set up.
  frame->page_made(this);
}

// The controls go here, while the Container base still exists; QWidget's destructor, which deletes
// child widgets, runs after that base is gone.
CQVTabPage::~CQVTabPage() { delete_controls(); }

int CQVTabPage::PageOrder() const { return frame_->logical_of(this); }

std::string CQVTabPage::Caption() const { return windowTitle().toStdString(); }

void CQVTabPage::SetCaption(const std::string& caption) {
  setWindowTitle(QString::fromStdString(caption));
  frame_->set_caption(this, caption);
}

void CQVTabPage::Init() {
  const int fore = platform_colour(palette().color(QPalette::WindowText));
  const int back = platform_colour(palette().color(QPalette::Window));
  for (forms::Control* c : Controls())
    if (auto* q = dynamic_cast<CQVControl*>(c); q != nullptr && is_grid(*c)) q->QVSfBorder(fore, back);
}

void CQVTabPage::GotFocus() {
  if (ThereAreActiveControls() && frame_->SetFocusEnabled(1, PageOrder(), 0, 1)) NoDefault();
}

bool CQVTabPage::ThereAreActiveControls() {
  for (int p = 1; p <= ControlCount(); ++p)
    if (CQVControl* c = qv_control(*this, p); c != nullptr && c->IsActive()) return true;
  return false;
}

void CQVTabPage::KeyPress(int key_code, int shift) {
  if (key_code != kCtrlTab || shift != kCtrlShift) return;
  int next = 0;
  // Searches upward from this page, then from 1. With pages 1 to 4 and 3 removed, page 2 leads to
  // 4 and page 4 to 1. QvPagesPublic is needed here, since QvPages would answer a removed number
  // with the first physical page.
  for (int n = PageOrder() + 1; n <= frame_->last_logical() && next == 0; ++n)
    if (frame_->QvPagesPublic(n)) next = n;
  for (int n = 1; n <= frame_->last_logical() && next == 0; ++n)
    if (frame_->QvPagesPublic(n)) next = n;
  if (next != 0) frame_->SetActivePage(next);
  NoDefault();
}

void CQVTabPage::Activate() {
  QVForm* f = thisform();
  if (f != nullptr) f->SetLockScreen(false);
  const int order = PageOrder();
  const int active = frame_->ActivePage();
  if (f != nullptr && !f->qv_init_activate && frame_->qvoldpage != active && !frame_->qv_tab_init) {
    RefreshPageGrids(order);
    if (ThereAreActiveControls()) {
      // Coming back from a later page, say from 3 to 2, the walk starts at the control last used
      // and runs backward. Moving forward, inserting, or having no valid saved position starts it
      // at field 1.
      if (qv_last_focus >= 1 && qv_last_focus <= ControlCount() && frame_->qvoldpage > active && !f->qv_insert)
        frame_->SetFocusEnabled(qv_last_focus, order, 0, -1);
      else
        frame_->SetFocusEnabled(1, order, 0, 1);
      // A field of an earlier page failed on the way in and took its page back: that
      // page's activation stands.
      if (frame_->ActivePage() != active) return;
    }
  }
  // Set after the walk, because the tests above need the page that was left. During the form's
  // initial activation it stays unchanged.
  if (f != nullptr && !f->qv_init_activate) frame_->qvoldpage = active;
  frame_->qv_lastpgvld = active - 1;
  frame_->set_caption_bold(this, true);
}

void CQVTabPage::Deactivate() { frame_->set_caption_bold(this, false); }

void CQVTabPage::ActivateFirstGrid(int page) {
  CQVTabPage* p = page != 0 ? frame_->QvPagesPublic(page) : nullptr;
  if (p == nullptr) return;
  for (int pos = 1; pos <= p->ControlCount(); ++pos) {
    CQVControl* c = qv_control(*p, pos);
    if (c == nullptr || !c->IsActive()) continue;
    if (is_grid(*c) && c->properties().has("qv_focusingrid")) c->set_property("qv_focusingrid", true);
    // The first active control decides: if it is no grid, later grids on the page are not marked.
    return;
  }
}

void CQVTabPage::RefreshPageGrids(int page) {
  QVForm* f = thisform();
  if (f == nullptr || f->qv_refresh == 0 || page == 0) return;
  CQVTabPage* p = frame_->QvPagesPublic(page);
  if (p == nullptr) return;
  // Cleared before the reload, so one request serves one page and a nested call finds nothing to
  // do.
  f->qv_refresh = 0;
  for (forms::Control* c : p->Controls()) {
    if (!is_grid(*c) || !c->methods().has("QVRefreshSf")) continue;
    const std::string mode = f->qv_mode;
    // QVRefreshSf runs with the form in mode "UPD"; the real mode is put back after each grid.
    f->qv_mode = "UPD";
    c->methods().call("QVRefreshSf");
    f->qv_mode = mode;
  }
}

void CQVTabPage::SaveFocus(int tab_index) {
  qv_last_focus = tab_index;
  // The frame records the page's own tab index, not that of the control.
  frame_->SaveFocus(TabIndex());
}

bool CQVTabPage::InitLevel(int level) {
  for (int p = 1; p <= ControlCount(); ++p)
    if (CQVControl* c = qv_control(*this, p); c != nullptr && !c->InitLevel(level)) return false;
  return true;
}

void CQVTabPage::Refresh() {
  for (forms::Control* c : Controls()) c->Refresh();
}
