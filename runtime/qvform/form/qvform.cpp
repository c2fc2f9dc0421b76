/*
 * Gives forms their shared behaviour: properties and methods reachable by name, mode switching, a
 * menu, error fields and closing. The constructor publishes the names that statement and
 * expression texts use later. SetMode chooses a mode from the selected table and SaveMode records
 * it in the form and its toolbar. SetMenu defines bars that come back through MenuChoice, and
 * Destroy restores the menu saved before. QueryUnload and DoShutDown both leave through
 * ReleaseAll.
 */
#include "runtime/qvform/form/qvform.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/desktop/errors.h"
#include "platform/desktop/event_loop.h"
#include "platform/desktop/key_labels.h"
#include "platform/desktop/main_window.h"
#include "platform/forms/main_form.h"
#include "platform/forms/statement.h"
#include "platform/names/expression.h"
#include "platform/names/variables.h"
#include "platform/tables/tables.h"
#include "platform/values/text.h"
#include "runtime/qvform/controls/cqvcontrol.h"
#include "runtime/qvform/form/qv_frmtbar.h"
#include "runtime/qvform/form/qvform_texts.h"
#include "runtime/qvform/qvtoolbar.h"
#include "startup/ground/shared.h"

namespace {

// Only the text is put in upper case, so the prefix must be given in upper case already.
bool begins_with(const std::string& text, std::string_view prefix) { return values::upper(text).rfind(prefix, 0) == 0; }

// "QVPad" / "QVpopup" followed by 1001 and the four digits of 1000 + column.
std::string menu_name(const char* prefix, int column) {
  char digits[16];
  // Column 3 gives 1000 + 3 = 1003, so the prefix "QVPad" makes "QVPad10011003".
  std::snprintf(digits, sizeof digits, "1001%04d", 1000 + column);
  return std::string(prefix) + digits;
}

// The shared qv_curr_main names the main program, and the running program's name
// contains it (both trimmed, any case).
bool curr_main_running() {
  const std::string main = values::upper(values::alltrim(shared().qv_curr_main));
  // An empty name would be found inside every program name, so it has to be ruled out before the
  // search.
  if (main.empty()) return false;
  return values::upper(values::alltrim(forms::running_program())).find(main) != std::string::npos;
}

forms::Variant to_variant(const names::Value& value) {
  if (const bool* b = std::get_if<bool>(&value)) return *b;
  if (const double* d = std::get_if<double>(&value)) return *d;
  if (const std::string* s = std::get_if<std::string>(&value)) return *s;
  if (std::holds_alternative<names::Null>(value)) return {};
  // Any other type, a date for instance, goes over as its text.
  return names::to_text(value);
}

}  // namespace

// The form's properties as the expression's names: "thisform.qv_mode" or "qv_mode".
std::optional<names::Value> form_property_value(const QVForm& form, std::string_view name) {
  std::string key = values::upper(values::alltrim(name));
  // Cuts the 9 characters of "THISFORM." so that both spellings reach the same key; a name that is
  // no property gives nullopt instead of an error.
  if (key.rfind("THISFORM.", 0) == 0) key = key.substr(9);
  const std::optional<forms::Variant> v = form.properties().get(key);
  if (!v) return std::nullopt;
  if (const bool* b = std::get_if<bool>(&*v)) return names::Value(*b);
  if (const double* d = std::get_if<double>(&*v)) return names::Value(*d);
  if (const std::string* s = std::get_if<std::string>(&*v)) return names::Value(*s);
  return names::Value(names::Null{});
}

QVForm::QVForm(QWidget* parent) : forms::Form(parent) {
  forms::Properties& p = properties();
  p.bind("qv_mode", qv_mode);
  p.bind("qv_mode_not_set", qv_mode_not_set);
  p.bind("qv_atrn_mode", qv_atrn_mode);
  p.bind("qv_refresh", qv_refresh);
  p.bind("qv_currentevent", qv_currentevent);
  p.bind("qv_in_event", qv_in_event);
  p.bind("qv_curr_level", qv_curr_level);
  p.bind("qv_top_level", qv_top_level);
  p.bind("qv_cursor", qv_cursor);
  p.bind("qvctrlskip", qvctrlskip);
  p.bind("qv_load_key", qv_load_key);
  p.bind("qv_on_button", qv_on_button);
  p.bind("qv_force_grid_vld", qv_force_grid_vld);
  p.bind("qv_last_focus", qv_last_focus);
  p.bind("qv_last_fld_lvl", qv_last_fld_lvl);
  p.bind("qv_after_trn", qv_after_trn);
  p.bind("amode", amode);
  p.bind("qv_insert", qv_insert);
  p.bind("qv_init_activate", qv_init_activate);
  p.bind("i", i);
  p.bind("qv_is_updated", qv_is_updated);
  p.bind("qv_cupos", qv_cupos);
  p.bind("qv_cf_load_enabled", qv_cf_load_enabled);
  p.bind("qv_setfocus_allowed", qv_setfocus_allowed);
  p.bind("qv_exit_gotfocus", qv_exit_gotfocus);
  p.bind("qv_allow_calc", qv_allow_calc);
  p.bind("qv_allow_calendar", qv_allow_calendar);
  p.bind("qv_over_ok", qv_over_ok);
  p.bind("qv_force_refresh", qv_force_refresh);
  p.bind("qv_vld_level", qv_vld_level);
  p.bind("qv_end_level_focus", qv_end_level_focus);
  p.bind("qv_usercancel", qv_usercancel);
  p.bind("qv_1_accepted", qv_1_accepted);
  p.bind("qv_frmreadkey", qv_frmreadkey);
  p.bind("qv_ctrreadkey", qv_ctrreadkey);
  p.bind("qv_ctrlkeyexit", qv_ctrlkeyexit);
  p.bind("qv_refresh_grid_att", qv_refresh_grid_att);
  p.bind("qv_manual_setfocus", qv_manual_setfocus);
  p.bind("qv_newlastvld", qv_newlastvld);
  // No member stands behind LockScreen: reading and writing go through the two methods, which use
  // the widget's own state.
  p.declare(
      "LockScreen", [this] { return forms::Variant(LockScreen()); },
      [this](const forms::Variant& v) { SetLockScreen(forms::to_bool(v)); });
  p.declare(
      "KeyPreview", [this] { return forms::Variant(key_preview_); },
      [this](const forms::Variant& v) { key_preview_ = forms::to_bool(v); });
  p.bind("ShowTips", ShowTips);
  p.bind("qv_lastvld", qv_lastvld);
  p.bind("qv_err", qv_err);
  p.bind("qv_dbe", qv_dbe);
  p.bind("qv_dbt", qv_dbt);
  p.bind("qv_ope", qv_ope);
  p.bind("qv_etb", qv_etb);
  p.bind("qv_eop", qv_eop);
  p.bind("qv_refkeep", qv_refkeep);
  p.bind("ulk_opcion", ulk_opcion);
  p.bind("menuextrainfo", menuextrainfo);

  forms::Methods& m = methods();
  // Wraps a call without a result so that it answers an empty Variant.
  auto none = [](auto f) {
    return [f](const std::vector<forms::Variant>& args) {
      f(args);
      return forms::Variant{};
    };
  };
  m.declare("DoFirst", none([this](auto&) { DoFirst(); }));
  m.declare("DoPrevious", none([this](auto&) { DoPrevious(); }));
  m.declare("DoNext", none([this](auto&) { DoNext(); }));
  m.declare("DoLast", none([this](auto&) { DoLast(); }));
  m.declare("DoRefresh", none([this](auto&) { DoRefresh(); }));
  m.declare("DoDelete", none([this](auto&) { DoDelete(); }));
  m.declare("Prompt", none([this](auto&) { Prompt(); }));
  m.declare("ReleaseAll", none([this](auto&) { ReleaseAll(); }));
  m.declare("DoShutDown", none([this](auto&) { DoShutDown(); }));
  m.declare("ReloadAll", none([this](auto&) { ReloadAll(); }));
  m.declare("ShowNow", none([this](auto&) { ShowNow(); }));
  m.declare("SetMode",
            none([this](auto& a) { SetMode(forms::to_text(forms::arg(a, 0)), forms::to_text(forms::arg(a, 1))); }));
  m.declare("SaveMode",
            none([this](auto& a) { SaveMode(forms::to_text(forms::arg(a, 0)), forms::to_text(forms::arg(a, 1))); }));
  // The statement that register_error_object builds from the hook text,
  // "thisform.ErrorHandler(...)", arrives here by name.
  m.declare("ErrorHandler", none([this](auto& a) { ErrorHandler(forms::to_text(forms::arg(a, 0))); }));
}

QVForm::~QVForm() = default;

// The lock is the inverse of Qt's updates-enabled flag, so code that changes that flag directly
// changes the lock too.
bool QVForm::LockScreen() const { return !updatesEnabled(); }
void QVForm::SetLockScreen(bool on) { setUpdatesEnabled(!on); }

void QVForm::ShowNow() { formrefresh(false, false); }

int QVForm::getAction() {
  // Reads the variable of this name, not the form's member ulk_opcion. A missing variable or one
  // that holds no number counts as 0; 2.6 is rounded to 3.
  const names::Variable* option = names::find_variable("ulk_opcion");
  const double* number = option != nullptr ? std::get_if<double>(&option->value) : nullptr;
  return number != nullptr ? static_cast<int>(std::lround(*number)) : 0;
}

void QVForm::setAction(int option) {
  // Does nothing when the variable does not exist; it is not created here.
  if (names::Variable* variable = names::find_variable("ulk_opcion")) variable->value = double(option);
}

// The event stays in force until EndEvent clears it.
void QVForm::disableRefresh() { SetEvent("REFRESH"); }

void QVForm::Init() {
  // This platform asks no overwrite confirmations, echoes no commands and is not
  // interrupted by Escape: there is nothing to switch off. The key bindings in force stay
  // as they are; those this form makes (with itself as their owner) go with it (Destroy).
  // The frames that the grids add join the list: walk the controls as they were.
  const std::vector<forms::Control*> controls = Controls();
  for (forms::Control* c : controls) {
    if (values::upper(c->BaseClass()) != "GRID") continue;
    if (auto* grid = dynamic_cast<CQVControl*>(c)) {
      const QPalette pal = palette();
      // The mask drops the alpha byte of Qt's colour value: 0xFF112233 becomes 0x112233.
      grid->QVSfBorder(static_cast<int>(pal.color(QPalette::WindowText).rgb() & 0xFFFFFF),
                       static_cast<int>(pal.color(QPalette::Window).rgb() & 0xFFFFFF));
    }
  }
}

void QVForm::QVSetFocus() { SetFocus(); }

void QVForm::Activate() { qv_init_activate = false; }

void QVForm::DoShutDown() {
  ReleaseAll();
  desktop::end_program(desktop::status::kDone);
}

// Moves the window away instead of hiding it, so Qt's visible state does not change.
void QVForm::QVHide() { move(-1000, -1000); }

void QVForm::Resize() { SetFocus(); }

void QVForm::Destroy() {
  // The key bindings this form made go; what they replaced comes back, and the bindings
  // of the forms still open stay.
  desktop::release_key_labels(this);
  // Set only by SetMenu, so a form that never made a menu leaves the bar alone. Clearing it below
  // keeps a second call from restoring the menu again.
  if (menu_saved_) {
    // The bar is emptied first, because defining the saved pads would not by itself take away the
    // pads this form added.
    desktop::empty_menu_bar();
    for (const desktop::MenuPad& pad : saved_menu_) desktop::define_pad(pad);
    menu_saved_ = false;
  }
}

void QVForm::SetMode(const std::string& kind, const std::string& level) {
  qv_mode_not_set = false;
  // "DSP" is kept: SaveMode then only brings the toolbar into line and ignores the kind.
  if (qv_mode == "DSP") {
    SaveMode(qv_mode, kind);
    return;
  }
  // With amode off, level "1" leaves the mode as it is, although qv_mode_not_set has already been
  // cleared.
  if (!amode && level == "1") return;
  const tables::Table* table = tables::current();
  const bool for_kind = begins_with(kind, "FOR");
  std::string mode = "UPD";
  // A table at its end has no record to change, so the mode becomes "INS". A kind beginning with
  // "FOR" forces "INS" on any record and is passed on as "EOF", which makes SaveMode leave that
  // record. Without a selected table the mode is "UPD", unless the kind forces otherwise.
  if ((table != nullptr && table->eof()) || for_kind) mode = "INS";
  SaveMode(mode, for_kind ? "EOF" : kind);
}

void QVForm::SaveMode(const std::string& mode, const std::string& kind) {
  QVToolBar* tb = qvtb();
  // The toolbar may be absent, so each use of it below is guarded; the form's own mode is recorded
  // either way.
  if (qv_mode == "DSP") {
    // While the form is in "DSP" the mode argument has no effect. Leaving "DSP" takes a direct
    // assignment to qv_mode, as ReloadAll does.
    if (tb != nullptr) {
      tb->qv_mode = "DSP";
      tb->RefreshMode();
    }
  } else {
    std::string previous;
    if (tb != nullptr) {
      // Holds back repainting until the mode is settled; the unlock at the end of the method is
      // the counterpart.
      tb->SetLockScreen(true);
      previous = tb->qv_mode;
      tb->qv_mode = mode;
    }
    qv_mode = mode;
    tables::Table* table = tables::current();
    if (kind == "EOF" && table != nullptr && !table->eof() && mode == "INS") {
      // The last record plus one step puts the table at its end, so that no existing record is
      // current in "INS" mode.
      table->go_bottom();
      table->skip(1);
    }
    // The toolbar is refreshed only when its mode really changed.
    if (tb != nullptr && tb->qv_mode != previous) tb->RefreshMode();
  }
  if (tb != nullptr) tb->SetLockScreen(false);
}

void QVForm::ReloadAll() {
  const std::string mode = qv_mode;
  const int level = qv_curr_level;
  // With "DSP" in force, a SetMode call made during the loading cannot change the mode. Loading
  // starts from the top level, and the real level and mode come back afterwards.
  qv_mode = "DSP";
  qv_curr_level = qv_top_level;
  LoadObj(0);
  qv_curr_level = level;
  qv_mode = mode;
  // Chooses the mode anew from where the table stands after loading: "INS" at its end, otherwise
  // "UPD". A form that was in "DSP" stays there.
  SetMode("", "");
}

void QVForm::SetMenu() {
  // Saved on the first call only; a later call would otherwise save this form's own pads as the
  // menu to restore.
  if (!menu_saved_) {
    saved_menu_ = desktop::menu_pads();
    menu_saved_ = true;
  }
  QPointer<QVForm> self(this);
  // Each column is one pad: row 1 holds its prompt and the rows from 2 on hold its bars.
  for (int c = 1; c <= qv_mb_txt.columns(); ++c) {
    desktop::MenuPad pad;
    pad.name = menu_name("QVPad", c);
    pad.prompt = qv_mb_txt(1, c);
    pad.popup = menu_name("QVpopup", c);
    for (int r = 2; r <= qv_mb_txt.rows(); ++r) {
      if (qv_mb_txt(r, c).empty()) continue;
      desktop::PopupBar bar;
      bar.prompt = qv_mb_txt(r, c);
      // The number comes from the row, not from the count of bars added: row 4 is bar 3 even when
      // row 3 is empty, so MenuChoice finds the right cell again.
      const int number = r - 1;
      // The bar runs the choice of the form that defined it, whichever form is active.
      bar.action = [self, prompt = bar.prompt, popup = pad.popup, number] {
        // The menu can outlast the form, so the pointer may be null by now, or the form released
        // but not yet destroyed.
        if (self && !self->Released()) self->MenuChoice(prompt, popup, number);
      };
      pad.bars.push_back(std::move(bar));
    }
    desktop::define_pad(std::move(pad));
  }
}

void QVForm::MenuChoice(const std::string& prompt, const std::string& popup, int bar) {
  (void)prompt;
  for (int c = 1; c <= qv_mb_txt.columns(); ++c) {
    // Finds the column by building each popup name again and comparing, as the name is all that
    // the bar passes on.
    if (values::upper(menu_name("QVpopup", c)) != values::upper(popup)) continue;
    // Bar 3 belongs to row 4, since row 1 is the pad. The matrix does not check its indexes, so
    // they are tested here first.
    if (bar + 1 > qv_mb_lvl.rows() || c > qv_mb_lvl.columns()) return;
    const int level = qv_mb_lvl(bar + 1, c);
    // Level -1 allows the choice at every level; any other number only while that level is the
    // current one.
    if (level == -1 || level == qv_curr_level) forms::run_statement(*this, qv_mb_act(bar + 1, c));
    return;
  }
}

void QVForm::SetEvent(const std::string& event) {
  // Name and flag are set together here and cleared together in EndEvent; InRoutine looks at the
  // name alone.
  qv_currentevent = event;
  qv_in_event = true;
}

void QVForm::EndEvent() {
  qv_currentevent.clear();
  qv_in_event = false;
}

void QVForm::SetProperty(const std::string& base_class, const std::string& property, const std::string& value) {
  for (forms::Control* c : Controls()) {
    if (values::upper(c->BaseClass()) != values::upper(values::alltrim(base_class))) continue;
    // The value is an expression, evaluated again for each matching control, with the form's
    // properties available as names. An error in it therefore shows only when a control of that
    // class exists.
    c->set_property(property, to_variant(names::evaluate(
                                  value, [this](std::string_view name) { return form_property_value(*this, name); })));
  }
}

void QVForm::ReleaseAll() {
  // Asked before Release(), while the form is still in place.
  const bool main = forms::is_main_form(*this);
  Release();
  // The main event loop ends only when both hold: this was the main form, and the program named in
  // qv_curr_main is running.
  if (main && curr_main_running()) forms::end_main_events();
}

QPointer<QToolBar>& qv_frmtbar() {
  // One pointer for the whole process; it turns null by itself when the toolbar is deleted
  // elsewhere.
  static QPointer<QToolBar> bar;
  return bar;
}

void QVForm::DestroyFrmTBar() {
  QPointer<QToolBar>& held = qv_frmtbar();
  if (held.isNull()) return;
  QToolBar* bar = held;
  // Cleared before the removal, so that code reached from it no longer finds a toolbar on its way
  // out.
  held = nullptr;
  // Off the main window at once; deleted once control is back in the event loop, since a
  // click on one of its own buttons may be what released it.
  desktop::main_window().removeToolBar(bar);
  // Without a parent the toolbar is no longer deleted along with the main window, which leaves its
  // deletion to deleteLater.
  bar->setParent(nullptr);
  bar->deleteLater();
}

void QVForm::ErrorHandler(const std::string& event) {
  SharedVars& v = shared();
  // The statement works on the form's own copies of the shared error values, so they are brought
  // up to date before it runs.
  qv_err = v.qv_err;
  qv_dbe = v.qv_dbe;
  qv_dbt = v.qv_dbt;
  qv_ope = v.qv_ope;
  qv_etb = v.qv_etb;
  qv_eop = v.qv_eop;
  forms::run_statement(*this, event);
  // What the statement left in the form's fields becomes the shared state, replacing anything
  // written to these six shared values in the meantime.
  v.qv_err = qv_err;
  v.qv_dbe = qv_dbe;
  v.qv_dbt = qv_dbt;
  v.qv_ope = qv_ope;
  v.qv_etb = qv_etb;
  v.qv_eop = qv_eop;
}

bool QVForm::InRoutine(const std::string& routine) const {
  const std::string name = values::upper(values::alltrim(routine));
  const std::string current = values::upper(qv_currentevent);
  // An empty name would pass the prefix test below for every event.
  if (name.empty()) return false;
  if (current.rfind(name, 0) == 0) return true;
  // The separator must stand before the name: for "refresh", the event "Grid1.Refresh" matches and
  // "Grid1.NoRefresh" does not.
  for (const char sep : {'.', '_'}) {
    const std::string tail = std::string(1, sep) + name;
    // The length is compared first, because the subtraction would wrap around for an event shorter
    // than the tail.
    if (current.size() >= tail.size() && current.compare(current.size() - tail.size(), tail.size(), tail) == 0)
      return true;
  }
  return false;
}

void QVForm::QueryUnload() {
  // Closing the window asks the record-exit question over the whole level tree first:
  // No keeps the form open with its input.
  std::vector<int> levels{qv_top_level};
  // The list already holds the top level; this call is given it to add the levels below.
  LevelsToLoad(qv_top_level, levels);
  if (!exit_levels(levels, unsaved_changes_question(), false)) {
    NoDefault();
    return;
  }
  // The platform's own closing is suppressed here as well, since ReleaseAll releases the form and
  // may also end the main event loop.
  NoDefault();
  ReleaseAll();
}

CQVControl* QVForm::control(int position) const { return qv_control(*this, position); }
