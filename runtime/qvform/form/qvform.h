// QVForm: the base class of every generated form. It keeps the form's mode and shows it
// in the status toolbar, its level tree, the validation of controls in order as the
// focus moves, the relay of datastore errors to the form's own error event, and the
// form's pads on the system menu bar. The generated subclass supplies the level tree
// (properties SubLvl<n>_n, SubLvl<n>_<i>, SubLvl_s<n>), nextinstructure, formrefresh,
// the menu matrices, its event methods and the overrides of the empty methods.
//
// Properties are plain members under their own names, and are also reachable by name
// (properties()), as generated code and SetProperty reach them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/menu_bar.h"
#include "platform/forms/form.h"
#include "platform/names/value.h"
#include "runtime/qvform/form/menu_matrix.h"

class CQVControl;

class QVForm : public forms::Form {
 public:
  explicit QVForm(QWidget* parent = nullptr);
  ~QVForm() override;

  std::string qv_mode = "UPD";
  bool qv_mode_not_set = true;
  std::string qv_atrn_mode = "UPD";
  int qv_refresh = 0;
  std::string qv_currentevent;
  bool qv_in_event = false;
  int qv_curr_level = 0;
  int qv_top_level = 0;
  std::string qv_cursor;
  int qvctrlskip = 0;
  bool qv_load_key = true;
  bool qv_on_button = false;
  bool qv_force_grid_vld = false;
  int qv_last_focus = 0;
  int qv_last_fld_lvl = 0;
  int qv_after_trn = 0;
  bool amode = true;
  bool qv_insert = false;
  bool qv_init_activate = true;
  std::string i;
  bool qv_is_updated = true;
  int qv_cupos = 0;
  bool qv_cf_load_enabled = true;
  bool qv_setfocus_allowed = true;
  bool qv_exit_gotfocus = false;
  bool qv_allow_calc = true;
  bool qv_allow_calendar = true;
  bool qv_over_ok = false;
  bool qv_force_refresh = false;
  int qv_vld_level = -1;
  int qv_end_level_focus = 0;
  bool qv_usercancel = false;
  bool qv_1_accepted = false;
  int qv_frmreadkey = 0;
  int qv_ctrreadkey = 0;
  int qv_ctrlkeyexit = -1;
  bool qv_refresh_grid_att = true;
  bool qv_manual_setfocus = false;
  int qv_newlastvld = -1;
  // LockScreen: SetLockScreen()/LockScreen() below.
  bool ShowTips = true;
  int qv_lastvld = 0;
  double qv_err = 0;
  double qv_dbe = 0;
  std::string qv_dbt;
  std::string qv_ope;
  std::string qv_etb;
  double qv_eop = 0;
  bool qv_refkeep = false;
  int ulk_opcion = 0;
  std::string menuextrainfo;

  // The menu matrices of SetMenu: one column per pad; row 1 the pad's prompt, row r the
  // prompt of bar r - 1 (empty: no bar); for each bar the level it may be chosen at (-1
  // any) and the statement it runs.
  MenuMatrix<std::string> qv_mb_txt;
  MenuMatrix<int> qv_mb_lvl;
  MenuMatrix<std::string> qv_mb_act;

  bool KeyPreview() const override { return key_preview_; }
  void SetKeyPreview(bool on) { key_preview_ = on; }
  bool LockScreen() const;
  void SetLockScreen(bool on);

  // Life cycle, properties, modes and menus.
  void ShowNow();
  // ulk_opcion of the calling program's scope (0 when it has none), and the same to set.
  int getAction();
  virtual void actionPerformed() {}
  void setAction(int option);
  virtual void activated() {}
  virtual void refreshNow() {}
  void disableRefresh();
  void Init() override;
  virtual void AddProps() {}
  void QVSetFocus();
  void Activate() override;
  void DoShutDown();
  void QVHide();
  void Resize() override;
  void Destroy() override;
  void SetMode(const std::string& kind, const std::string& level);
  void SaveMode(const std::string& mode, const std::string& kind);
  void SetMenu();
  void MenuChoice(const std::string& prompt, const std::string& popup, int bar);
  virtual void SetFKeys() {}
  virtual void ResetFKeys() {}
  void SetEvent(const std::string& event);
  void EndEvent();
  void QueryUnload() override;
  void SetProperty(const std::string& base_class, const std::string& property, const std::string& value);
  void ReleaseAll();
  virtual void ClearFrmTBar() {}
  // Releases the form toolbar held in qv_frmtbar (qv_frmtbar.h), when there is one: it
  // leaves the main window at once, and qv_frmtbar holds nothing afterwards.
  void DestroyFrmTBar();
  void Prompt() { DoPrompt(); }
  virtual void DoPrompt() {}
  void ReloadAll();
  void ErrorHandler(const std::string& event);
  bool InRoutine(const std::string& routine) const;
  virtual void DoFirst() {}
  virtual void DoPrevious() {}
  virtual void DoNext() {}
  virtual void DoLast() {}
  virtual void DoRefresh() {}
  virtual void DoDelete() {}
  virtual void LoadMenuBar() {}
  // Calls formrefresh(false, false) of the generated subclass.
  virtual void formrefresh(bool, bool) {}

  // Level tree, loading and validation chain.
  bool InitLevels(int level);
  void LoadObj(int kind);
  void LevelsToLoad(int level, std::vector<int>& levels);
  int ValidObj2(int last, int target, int inner);
  int ValidContainer(int position, int first, int inner, int target);
  bool CanExitRec(int level, const std::string& question, bool force);
  void UpdForm();
  bool CheckTables();
  int Check1Tbl(const std::string& alias);
  virtual bool AfterAllLevels(int level) {
    (void)level;
    return true;
  }
  bool AfterLevel1(int from, int to);
  bool AfterLevel2(int from, int to);
  int InBranch(int level, int wanted);
  int LvlSup(int level);
  void RFlush(const std::string& alias);
  // The level that follows level in the form's structure order, 0 after the last.
  virtual int nextinstructure(int level) {
    (void)level;
    return 0;
  }

  // Focus navigation.
  void RestoreFocus(const std::string& origin = "");
  void SaveFocus(int tab_index) { qv_last_focus = tab_index; }
  void SetFocus() override;
  bool SetFocusEnabled(int tab_index, int offset, int step, bool validate, bool wrap, bool same_level = false);
  bool PreviousTab(int position);

  // The protocol control at position (from 1), nullptr outside the list.
  CQVControl* control(int position) const;
  // The direct sub-levels of level, from SubLvl<n>_n and SubLvl<n>_<i>.
  std::vector<int> sub_levels(int level) const;

 private:
  // Asks the record-exit question once over the controls of the levels.
  bool exit_levels(const std::vector<int>& levels, const std::string& question, bool force);
  bool key_preview_ = true;
  bool menu_saved_ = false;
  std::vector<desktop::MenuPad> saved_menu_;
};

// The form's properties as the names of an expression: "thisform.qv_mode" or "qv_mode";
// nothing for a name the form does not declare.
std::optional<names::Value> form_property_value(const QVForm& form, std::string_view name);
