/*
 * Edits plain text under a length limit and tells the user's changes from the program's.
 * textChanged fires for both, so SetValue and replace_selection raise programmatic_ around their
 * writes, and user_changed() runs for the rest. Typed keys are tested in keyPressEvent, while
 * pasted text comes in through insertFromMimeData or replace_selection, which both go through
 * insert_text and are cut there by fitting(). Losing the focus can bind Enter to a statement.
 */
#include "runtime/qvform/entry/cqveditbox.h"

#include <QKeyEvent>
#include <QMimeData>

#include "platform/desktop/key_labels.h"
#include "platform/forms/container.h"
#include "platform/forms/form.h"
#include "platform/forms/statement.h"
#include "runtime/qvform/form/qvform.h"

namespace {

constexpr int kCtrl = 2;
// Control codes of Ctrl+letter: the letter's place in the alphabet, X being the 24th.
constexpr int kCtrlX = 24;
constexpr int kCtrlC = 3;
constexpr int kCtrlV = 22;

QColor colour(int number) { return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF); }

}  // namespace

CQVEditBox::CQVEditBox(forms::Container* parent)
    : QPlainTextEdit(parent->container_widget()), CQVDataControl(this, parent, "Editbox") {
  forms::Properties& p = properties();
  p.bind("qv_on_key_enter", qv_on_key_enter);
  p.bind("MaxLength", MaxLength);
  p.bind("ForeColor", ForeColor);
  p.bind("BackColor", BackColor);
  p.bind("DisabledForeColor", DisabledForeColor);
  p.bind("DisabledBackColor", DisabledBackColor);
  p.declare(
      "Value", [this] { return Value(); }, [this](const forms::Variant& v) { SetValue(v); });
  p.declare(
      "ReadOnly", [this] { return forms::Variant(isReadOnly()); },
      [this](const forms::Variant& v) { setReadOnly(forms::to_bool(v)); });
  QObject::connect(this, &QPlainTextEdit::textChanged, [this] {
    if (!programmatic_) user_changed();
  });
}

forms::Variant CQVEditBox::Value() const { return toPlainText().toStdString(); }

void CQVEditBox::SetValue(const forms::Variant& value) {
  programmatic_ = true;
  setPlainText(QString::fromStdString(std::holds_alternative<std::monostate>(value) ? "" : forms::to_text(value)));
  programmatic_ = false;
}

void CQVEditBox::LoadObj(int kind) {
  (void)kind;
  if (toPlainText().isEmpty()) SetValue(std::string());
  LoadOld();
  if (QVForm* f = thisform()) f->qv_is_updated = false;
}

void CQVEditBox::KeyPress(int key_code, int shift) {
  QVForm* f = thisform();
  if (f != nullptr) f->qv_ctrreadkey = key_code;
  if (shift == kCtrl && key_code == kCtrlX) CutSelected();
  if (shift == kCtrl && (key_code == kCtrlC || key_code == kCtrlV)) {
    auto* active = f != nullptr ? dynamic_cast<CQVControl*>(f->ActiveControl()) : nullptr;
    // Without a form, or with an active control of another kind, the box serves itself.
    if (active == nullptr) active = this;
    if (key_code == kCtrlC) active->GetSelected();
    if (key_code == kCtrlV) {
      active->PutSelected();
      // The text is already in; the platform's own paste would insert it again.
      NoDefault();
    }
    return;
  }
  if (f != nullptr && f->qv_ctrlkeyexit > 0 && key_code == f->qv_ctrlkeyexit) {
    NoDefault();
    keystroke(Qt::Key_Tab, "\t");
  }
}

void CQVEditBox::LostFocus() {
  LoadLocalVar();
  if (!qv_on_key_enter.empty()) {
    QVForm* f = thisform();
    // Copied, so the binding keeps the statement as it stands now, whatever qv_on_key_enter
    // becomes later.
    const std::string command = qv_on_key_enter;
    desktop::on_key_label(
        "ENTER",
        [f, command] {
          if (f != nullptr) forms::run_statement(*f, command);
        },
        f, command);
  }
  QVLostFocus();
}

void CQVEditBox::InteractiveChange() {
  qv_field_saved = false;
  qv_ctrl_modif = true;
  if (QVForm* f = thisform()) f->qv_is_updated = true;
}

void CQVEditBox::PutSelected() {
  // insertPlainText() writes into a read-only box too, so this test has to come first.
  if (isReadOnly() || !isEnabled()) return;
  CQVDataControl::PutSelected();
}

void CQVEditBox::Refresh() {
  QPalette p = palette();
  p.setColor(QPalette::Text, colour(isReadOnly() ? DisabledForeColor : ForeColor));
  p.setColor(QPalette::Base, colour(isReadOnly() ? DisabledBackColor : BackColor));
  setPalette(p);
  update();
}

std::string CQVEditBox::selected_text() const {
  // QTextCursor separates paragraphs with U+2029; one newline for each keeps the length the same.
  return textCursor().selectedText().replace(QChar::ParagraphSeparator, '\n').toStdString();
}

void CQVEditBox::replace_selection(const std::string& text) {
  programmatic_ = true;
  insert_text(QString::fromStdString(text));
  programmatic_ = false;
}

QString CQVEditBox::fitting(const QString& text) const {
  if (MaxLength <= 0) return text;
  // Selected text is about to be replaced, so it counts as free room: a limit of 10 with 8
  // characters present and 3 of them selected leaves 10 - 5 = 5.
  const int kept = toPlainText().size() - textCursor().selectedText().size();
  return text.left(std::max(MaxLength - kept, 0));
}

void CQVEditBox::insert_text(const QString& text) {
  const QString fits = fitting(text);
  // With a selection, an empty text still goes in, which deletes the selected part.
  if (!fits.isEmpty() || textCursor().hasSelection()) insertPlainText(fits);
}

void CQVEditBox::keyPressEvent(QKeyEvent* event) {
  const QString typed = event->text();
  const bool types = !typed.isEmpty() && (typed.at(0).isPrint() || typed == "\r") &&
                     !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  // Swallows a character or Enter that has no room; cursor keys, Backspace and Ctrl combinations
  // still get through.
  if (types && !isReadOnly() && MaxLength > 0 && fitting(typed).isEmpty()) return;
  QPlainTextEdit::keyPressEvent(event);
}

void CQVEditBox::mousePressEvent(QMouseEvent* event) {
  forms::Form* f = form();
  // A refused focus move drops the click, so the cursor stays put.
  if (f != nullptr && f->ActiveControl() != this && !f->move_focus(this, Qt::MouseFocusReason)) return;
  QPlainTextEdit::mousePressEvent(event);
}

void CQVEditBox::insertFromMimeData(const QMimeData* source) {
  if (isReadOnly() || source == nullptr || !source->hasText()) return;
  // programmatic_ stays false here, so this paste counts as the user's edit.
  insert_text(source->text());
}
