/*
 * Pairs a drop-down list with the stored values in qv_data, where item i, counted from 1, belongs
 * to qv_data[i - 1]; index 0 means no selection. When() brings the box into its searching or plain
 * style as the field is entered. A pick or a keystroke then reaches InteractiveChange, which runs
 * SearchData for a searching box and marks the field and the form changed if the value differs
 * from the one LoadOld or LoadObj kept. Loops over both lists stop at the shorter one, since the
 * two can differ in length.
 */
#include "runtime/qvform/entry/cqvcombobox.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <algorithm>

#include "platform/forms/container.h"
#include "platform/values/text.h"
#include "runtime/qvform/core/empty_values.h"
#include "runtime/qvform/entry/list_table.h"
#include "runtime/qvform/form/qvform.h"

namespace {

names::Value from_values(const values::Value& value) {
  return std::visit([](const auto& v) { return names::Value(v); }, value);
}

int trimmed_length(const std::string& text) { return QString::fromStdString(values::alltrim(text)).size(); }

}  // namespace

CQvComboBox::CQvComboBox(forms::Container* parent)
    : QComboBox(parent->container_widget()), CQVDataControl(this, parent, "Combobox") {
  setInsertPolicy(QComboBox::NoInsert);
  forms::Properties& p = properties();
  p.bind("qv_data_items", qv_data_items);
  p.bind("qv_val_desc", qv_val_desc);
  p.bind("qvincrementalsearch", qvincrementalsearch);
  p.bind("Style", Style);
  QObject::connect(this, &QComboBox::activated, [this] { user_changed(); });
}

int CQvComboBox::ListCount() const { return count(); }
int CQvComboBox::ListIndex() const { return currentIndex() + 1; }

void CQvComboBox::SetListIndex(int index) {
  // An index outside 1..count() clears the selection. The edit text is written too, so that typed
  // characters give way to the item's text even when the index stays the same.
  const int at = index >= 1 && index <= count() ? index - 1 : -1;
  setCurrentIndex(at);
  if (isEditable()) lineEdit()->setText(at >= 0 ? itemText(at) : QString());
}

std::string CQvComboBox::List(int i) const { return i >= 1 && i <= count() ? itemText(i - 1).toStdString() : ""; }
std::string CQvComboBox::Text() const { return currentText().toStdString(); }

void CQvComboBox::AddItem(const std::string& text, int index) {
  // Qt selects the first item added to an empty box; here a box has no selection until one is made.
  const bool none = currentIndex() < 0;
  insertItem(index >= 1 && index <= count() ? index - 1 : count(), QString::fromStdString(text));
  if (none) SetListIndex(0);
}

void CQvComboBox::RemoveItem(int i) {
  if (i >= 1 && i <= count()) removeItem(i - 1);
}

void CQvComboBox::ClearItems() { clear(); }

int CQvComboBox::SelStart() const {
  if (!isEditable()) return 0;
  return lineEdit()->hasSelectedText() ? lineEdit()->selectionStart() : lineEdit()->cursorPosition();
}

void CQvComboBox::SetSelStart(int start) {
  if (isEditable()) lineEdit()->setCursorPosition(std::clamp<int>(start, 0, lineEdit()->text().size()));
}

int CQvComboBox::SelLength() const { return isEditable() ? lineEdit()->selectedText().size() : 0; }

void CQvComboBox::SetSelLength(int length) {
  if (!isEditable()) return;
  // With nothing selected the selection starts at the cursor, so callers set SelStart first. The
  // length is cut to what remains: start 2 in a text of 5 allows at most 3.
  const int start = SelStart();
  lineEdit()->setSelection(start, std::clamp<int>(length, 0, lineEdit()->text().size() - start));
}

std::string CQvComboBox::SelText() const {
  return isEditable() ? lineEdit()->selectedText().toStdString() : currentText().toStdString();
}

forms::Variant CQvComboBox::Value() const { return Text(); }

void CQvComboBox::apply_style() {
  Style = qvincrementalsearch ? 0 : 2;
  const bool editable = Style == 0;
  // Returning when nothing changes also keeps textEdited from being connected twice to the same
  // line edit.
  if (editable == isEditable()) return;
  const QString text = currentText();
  setEditable(editable);
  if (!editable) return;
  // Qt's completer would fill in text beside SearchData. textEdited, unlike textChanged, stays
  // silent on setText(), so the text SearchData writes does not start another search.
  setCompleter(nullptr);
  lineEdit()->setText(text);
  QObject::connect(lineEdit(), &QLineEdit::textEdited, [this] { user_changed(); });
}

bool CQvComboBox::When() {
  apply_style();
  SetSelStart(0);
  SetSelLength(trimmed_length(Text()));
  return true;
}

// Typing "al" with the cursor at 2 finds "Alpha" whatever the case, puts it in the box and selects
// the last 3 characters, so that the next key overwrites them. An empty text is a prefix of every
// item and takes the first.
bool CQvComboBox::SearchData(const std::string& typed) {
  const int kept_index = ListIndex();
  const int kept_start = SelStart();
  const QString t = QString::fromStdString(values::alltrim(typed));
  for (int i = 1; i <= ListCount(); ++i) {
    if (QString::fromStdString(List(i)).left(t.size()).compare(t, Qt::CaseInsensitive) != 0) continue;
    SetListIndex(i);
    SetSelStart(kept_start);
    const int rest = trimmed_length(Text()) - kept_start;
    SetSelLength(rest < 0 ? trimmed_length(Text()) : rest);
    return true;
  }
  // No match: the item selected before comes back and the cursor steps back over the rejected
  // character. With "Abc" selected, typing "Abx" leaves the cursor at 2 and "c" selected.
  SetListIndex(kept_index);
  SetSelStart(std::max(kept_start - 1, 0));
  SetSelLength(trimmed_length(Text()));
  return false;
}

void CQvComboBox::Init() { CQVControl::Init(); }

void CQvComboBox::InteractiveChange() {
  if (qvincrementalsearch) SearchData(Text());
  if (ListIndex() == 0) SetValue(qv_selected);
  LoadLocalVar();
  // A difference in type does not count as a change, which is why LoadObj gives the old value the
  // type of the stored values.
  if (qv_selected.index() == qv_oldvalue_.index() && qv_selected != qv_oldvalue_) {
    qv_field_saved = false;
    qv_ctrl_modif = true;
    if (QVForm* f = thisform()) f->qv_is_updated = true;
  }
  if (!qvincrementalsearch) update();
}

void CQvComboBox::KeyPress(int key_code, int shift) {
  (void)shift;
  QVForm* f = thisform();
  if (f == nullptr) return;
  f->qv_ctrreadkey = key_code;
  if (f->qv_ctrlkeyexit > 0 && key_code == f->qv_ctrlkeyexit) {
    NoDefault();
    keystroke(Qt::Key_Tab, "\t");
  }
}

void CQvComboBox::LoadOld() {
  const int index = ListIndex();
  if (index >= 1 && index <= static_cast<int>(qv_data.size())) qv_oldvalue_ = qv_data[index - 1];
}

void CQvComboBox::LoadObj(int kind) {
  (void)kind;
  if (ListIndex() != 0) {
    LoadOld();
    if (QVForm* f = thisform()) f->qv_is_updated = false;
    return;
  }
  // The last stored value serves as the model for the type; an empty string as old value would
  // hide the pick of a number from InteractiveChange. qv_data must hold at least qv_data_items
  // entries.
  const names::Value& model = qv_data_items > 0 ? qv_data[qv_data_items - 1] : qv_selected;
  qv_oldvalue_ = from_values(NullFromTypeCode(names::type_letter(model)));
}

void CQvComboBox::InitControl() {
  if (ListCount() > 0) SetListIndex(1);
}

bool CQvComboBox::SetValue(const names::Value& value) { return ISetValue(value, *this, true); }

names::Value CQvComboBox::SetValidValue(const names::Value& value, const std::string& message) {
  return ISetValidValue(value, message, *this);
}

names::Value CQvComboBox::GetValue() { return IGetValue(*this); }

void CQvComboBox::GetSelected() { QApplication::clipboard()->setText(QString::fromStdString(SelText())); }

std::string CQvComboBox::GetText(int i) { return IGetText(i, *this); }

names::Value CQvComboBox::GetNValue(int i) const {
  if (i < 1 || i > ListCount() || i > static_cast<int>(qv_data.size())) return 0.0;
  return qv_data[i - 1];
}

names::Value CQvComboBox::TextToVal(const std::string& text, const std::string& type_name, int length) const {
  const std::string wanted = values::rtrim(text);
  for (int i = 1; i <= std::min<int>(ListCount(), qv_data.size()); ++i)
    if (values::rtrim(List(i)) == wanted) return qv_data[i - 1];
  return from_values(NullFromQvType(type_name, length));
}

std::string CQvComboBox::ValToText(const names::Value& value) const {
  for (int i = 1; i <= std::min<int>(ListCount(), qv_data.size()); ++i)
    if (same_list_value(qv_data[i - 1], value)) return List(i);
  return {};
}

void CQvComboBox::AddDynData(const std::string& code, const std::string& description, const std::string& table,
                             const std::string& sort, bool empty_item) {
  IAddDynData(code, description, table, sort, empty_item, *this);
}
