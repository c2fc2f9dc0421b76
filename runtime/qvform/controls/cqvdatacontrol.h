// The standard answers of the data controls (text boxes, edit boxes, combo boxes, option
// groups, check boxes, list and ActiveX fields), which their classes share apart from the
// departures of their own.
//
// A data control validates on entry (GotFocus), copies its value to its variable when it
// loses the focus, marks itself modified when the user changes its value away from the
// one it loaded, and answers the clipboard keys.
#pragma once

#include <QString>

#include "runtime/qvform/controls/cqvcontrol.h"

class CQVDataControl : public CQVControl {
 public:
  CQVDataControl(QWidget* widget, forms::Container* parent, std::string base_class);

  // GotFocusControl with the control and its form; true refuses the focus here.
  void GotFocus() override;
  // LoadLocalVar(), then QVLostFocus().
  void LostFocus() override;
  // The key goes to the form's qv_ctrreadkey; Ctrl+X, Ctrl+C and Ctrl+V cut, copy and
  // paste; the form's qv_ctrlkeyexit (when above 0) acts as Tab.
  void KeyPress(int key_code, int shift) override;
  // Marks the control modified and the form updated when Value differs from the loaded one.
  void InteractiveChange() override;
  // qv_oldvalue takes the current Value.
  void LoadOld() override;

  // Puts the selected characters on the clipboard.
  void GetSelected() override;
  // GetSelected(), then a Backspace keystroke.
  void CutSelected() override;
  // Replaces the selection by the clipboard text, then InteractiveChange().
  void PutSelected() override;
  // The keystrokes Home, Shift+End.
  void SelectAll() override;
  // The keystrokes Blank, Backspace.
  void DelSelected() override;

  const forms::Variant& qv_oldvalue() const { return oldvalue_; }

 protected:
  // The widget's selected text, and putting a text in place of the selection.
  virtual std::string selected_text() const { return {}; }
  virtual void replace_selection(const std::string& text) { (void)text; }
  // Sends a keystroke to the control's widget, as the keyboard would.
  void keystroke(int qt_key, const QString& text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

 private:
  forms::Variant oldvalue_;
};
