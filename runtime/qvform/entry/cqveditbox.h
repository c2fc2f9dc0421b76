// CQVEditBox: a multi-line text field. It takes part in the control protocol as a text box
// does, except that every edit marks it modified, its empty value is the empty text, and
// it can bind the Enter key to a command of the runtime when it loses the focus.
//
// MaxLength (0: no limit) bounds the text in characters: typing and pasting stop there,
// a longer paste keeps what fits. A read-only or disabled box takes no paste.
#pragma once

#include <QPlainTextEdit>
#include <string>

#include "runtime/qvform/controls/cqvdatacontrol.h"

class CQVEditBox : public QPlainTextEdit, public CQVDataControl {
 public:
  explicit CQVEditBox(forms::Container* parent);

  // The statement the Enter key runs once the box has lost the focus; empty: no binding.
  std::string qv_on_key_enter;
  int MaxLength = 0;
  // Colours as the platform numbers them: red + 256 * green + 65536 * blue.
  int ForeColor = 0;
  int BackColor = 0xFFFFFF;
  int DisabledForeColor = 0x6D6D6D;
  int DisabledBackColor = 0xF0F0F0;

  bool HasValue() const override { return true; }
  forms::Variant Value() const override;
  // Sets the text as a program does: no InteractiveChange.
  void SetValue(const forms::Variant& value) override;
  bool HasReadOnly() const override { return true; }
  bool ReadOnly() const override { return isReadOnly(); }
  void SetReadOnly(bool on) { setReadOnly(on); }

  // An empty Value becomes the empty text; then LoadOld() and the form's qv_is_updated false.
  void LoadObj(int kind) override;
  // qv_ctrreadkey; Ctrl+X cuts here, Ctrl+C and Ctrl+V copy from and paste into the form's
  // active control; the form's qv_ctrlkeyexit acts as Tab.
  void KeyPress(int key_code, int shift) override;
  // LoadLocalVar(); binds Enter to qv_on_key_enter when it is set; QVLostFocus().
  void LostFocus() override;
  // Every edit marks the box modified and the form updated.
  void InteractiveChange() override;
  void QVLostFocus() override {}
  void WriteObj(const std::string&) override {}
  void ProgrammaticChange() override {}
  void InitControl() override {}
  names::Value GetValue() override { return {}; }
  void LoadLocalVar() override {}
  void ClearLevel() override {}
  // Nothing in a read-only or disabled box; otherwise the standard paste.
  void PutSelected() override;
  // A read-only box shows the disabled colours; any other its own.
  void Refresh() override;

 protected:
  std::string selected_text() const override;
  void replace_selection(const std::string& text) override;
  void keyPressEvent(QKeyEvent* event) override;
  // A click goes through the form's focus gate, as on any other control.
  void mousePressEvent(QMouseEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  // The part of text that fits in the room MaxLength leaves beside the unselected text.
  QString fitting(const QString& text) const;
  void insert_text(const QString& text);
  bool programmatic_ = false;
};
