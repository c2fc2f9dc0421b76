// The form toolbar: picture buttons (qvtoolbutton) and gaps (QVSeparator) of a generated
// form, docked at the top of the main window. Every button click runs one handler
// procedure, named with the program that holds it, with the button's target text.
//
// Forms share a toolbar: a form calls AddStart with its program name, then Add and
// AddSeparator for its buttons in order, then AddEnd; the buttons are made again only
// when another program takes the toolbar over.
#pragma once

#include <QFrame>
#include <QPushButton>
#include <QToolBar>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/members.h"

class QHBoxLayout;

class QVFrmToolBar : public QToolBar {
 public:
  QVFrmToolBar();
  ~QVFrmToolBar() override;

  int qv_level = 0;
  bool qv_ctrl_modif = false;
  bool qv_field_saved = true;
  bool qv_noacc_cond = false;
  bool qv_container_ctrl = false;
  int qvobjorder = 0;
  std::string qv_b_prg;  // the program whose buttons the toolbar holds
  bool qv_load = true;   // whether Add and AddSeparator make buttons
  std::string qv_tbar_hndlr;
  std::string qv_tbar_prg;

  // The class name the toolbar answers to (subclasses give their own); ClearOtherToolBars
  // knows form toolbars by it.
  virtual std::string Class() const { return "QVFrmToolBar"; }
  std::string Name() const { return objectName().toStdString(); }
  void SetName(const std::string& name) { setObjectName(QString::fromStdString(name)); }

  // Keeps the handler's names, puts the mouse-out tracker on the main window when it has
  // none, and docks the toolbar at the top of the main window.
  void Init(const std::string& handler, const std::string& program);
  // Clear, then hides the toolbar.
  void Disable();
  void EnableButtons();
  void DisableButtons();
  // DisableButtons, then RemoveAll.
  void Clear();
  // Begins a form's buttons: when the trimmed program differs from qv_b_prg (trimmed),
  // the buttons go and the new program's are made; otherwise they stay as they are.
  void AddStart(const std::string& program);
  // Shows what the toolbar's buttons became since AddStart.
  void AddEnd();
  // Removes every member but one named "qv_invisible"; a member that remains is hidden
  // and named "qv_invisible".
  void RemoveAll();
  void Add(const std::string& name, const std::string& picture, const std::string& tooltip, bool enabled,
           const std::string& target);
  void AddSeparator(const std::string& name);
  // Hides the first other form toolbar of the main window (one whose name differs from
  // this one's, any case); only one per call.
  void ClearOtherToolBars();

  // The members, in order, and one by name (exact); nullptr when there is none.
  std::vector<std::string> member_names() const;
  QWidget* member(const std::string& name) const;

  forms::Properties& properties() { return properties_; }

 private:
  void adopt(const std::string& name, QWidget* widget);

  QWidget* strip_;
  QHBoxLayout* layout_;
  std::vector<std::pair<std::string, QWidget*>> members_;
  forms::Properties properties_;
};

// The gap between groups of buttons.
class QVSeparator : public QFrame {
 public:
  explicit QVSeparator(QWidget* parent = nullptr);
};

// A plain 22 by 22 command button of a toolbar, with the same click as a picture button:
// its toolbar's handler runs with qv_torun. It starts hidden; a disabled one runs nothing.
class QVToolBarButton : public QPushButton {
 public:
  explicit QVToolBarButton(QWidget* parent = nullptr);

  std::string qv_torun;

  void Init(const std::string& picture, const std::string& tooltip, bool enabled, const std::string& target);
  // Renames the button unless name is empty; picture and tooltip as given; no caption.
  void Set(const std::string& name, const std::string& picture, const std::string& tooltip, bool enabled,
           const std::string& target);
  void Click();
  void GetSelected() {}
  void CutSelected() {}
  void PutSelected() {}
  void SelectAll() {}
  void DelSelected() {}
};
