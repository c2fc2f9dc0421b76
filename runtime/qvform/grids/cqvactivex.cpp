/*
 * Lets an arbitrary Qt widget act as a data field by working through Qt's property system instead
 * of a known widget class. SetObject installs the widget, filters its events and connects the
 * notify signal of its value property; reads and writes look that property up again and convert
 * between QVariant and the form's Variant. User changes come back through object_changed to
 * Change, while writes by the form are masked by writing_.
 */
#include "runtime/qvform/grids/cqvactivex.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMetaProperty>
#include <QVBoxLayout>
#include <cmath>

#include "platform/forms/form.h"
#include "runtime/qvform/form/qvform.h"

namespace {

bool is_whole_number(int type) {
  switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return true;
    default: return false;
  }
}

// Numbers of every listed kind become double. They are tested before the text case because
// QVariant can turn numbers into QString too. A value that fits no case gives an empty Variant.
forms::Variant from_qt(const QVariant& value) {
  const int type = value.typeId();
  if (type == QMetaType::Bool) return value.toBool();
  if (is_whole_number(type) || type == QMetaType::Double || type == QMetaType::Float) return value.toDouble();
  if (value.canConvert<QString>()) return value.toString().toStdString();
  return {};
}

QVariant to_qt(const forms::Variant& value, QMetaType type) {
  const int id = type.id();
  if (id == QMetaType::Bool) return forms::to_bool(value);
  if (id == QMetaType::Double || id == QMetaType::Float) return forms::to_number(value);
  QVariant result;
  // Rounds to the nearest whole number, halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
  // The convert below then narrows it to the property's own type.
  if (is_whole_number(id))
    result = QVariant::fromValue<qlonglong>(std::llround(forms::to_number(value)));
  else
    result = QString::fromStdString(forms::to_text(value));
  if (result.metaType() != type) result.convert(type);
  return result;
}

}  // namespace

CQVActiveX::CQVActiveX(forms::Container* parent)
    : QWidget(parent->container_widget()), CQVDataControl(this, parent, "Olecontrol") {
  setFocusPolicy(Qt::TabFocus);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
}

// Deletes the object hosted before, so the same object must not be passed again. The old
// connection goes first, so that nothing the old object does on its way out counts as a change.
void CQVActiveX::SetObject(QWidget* object) {
  disconnect(change_);
  if (object_) {
    setFocusProxy(nullptr);
    delete object_.data();
  }
  object_ = object;
  if (object == nullptr) return;
  layout()->addWidget(object);
  setFocusProxy(object);
  watch(object);
  const Source s = source();
  if (s.holder == nullptr) return;
  const QMetaProperty property = s.holder->metaObject()->property(s.property);
  // Without a notify signal the object is still hosted, read and written, but its changes do not
  // reach Change().
  if (!property.hasNotifySignal()) return;
  // The property is known only at run time, so the connection is made from QMetaMethod objects,
  // which needs the slot looked up by its signature.
  const int slot = staticMetaObject.indexOfSlot("object_changed()");
  change_ = connect(s.holder, property.notifySignal(), this, staticMetaObject.method(slot));
}

// Looks afresh on each call. A QSpinBox is held by its own value, a QLineEdit by its text; a
// child's value wins over the object's text.
CQVActiveX::Source CQVActiveX::source() const {
  if (!object_) return {};
  if (const int i = object_->metaObject()->indexOfProperty("value"); i >= 0) return {object_, i};
  for (QObject* child : object_->findChildren<QObject*>())
    if (const int i = child->metaObject()->indexOfProperty("value"); i >= 0) return {child, i};
  if (const int i = object_->metaObject()->indexOfProperty("text"); i >= 0) return {object_, i};
  return {};
}

bool CQVActiveX::PutValue(const forms::Variant& value) {
  const Source s = source();
  if (s.holder == nullptr) return false;
  const QMetaProperty property = s.holder->metaObject()->property(s.property);
  // The form writing the field is not a change by the user.
  writing_ = true;
  property.write(s.holder, to_qt(value, property.metaType()));
  writing_ = false;
  return true;
}

names::Value CQVActiveX::GetValue() { return field_value_of(Value()); }

forms::Variant CQVActiveX::Value() const {
  const Source s = source();
  if (s.holder == nullptr) return false;
  return from_qt(s.holder->metaObject()->property(s.property).read(s.holder));
}

bool CQVActiveX::HasReadOnly() const { return object_ && object_->metaObject()->indexOfProperty("readOnly") >= 0; }

bool CQVActiveX::ReadOnly() const { return HasReadOnly() && object_->property("readOnly").toBool(); }

// The false in qv_field_saved is what CanExitRec looks for before it asks about leaving the
// record.
void CQVActiveX::Change() {
  qv_field_saved = false;
  qv_ctrl_modif = true;
  if (QVForm* f = thisform()) f->qv_is_updated = true;
}

void CQVActiveX::object_changed() {
  if (writing_) return;
  raise_event([this] { Change(); });
}

// Removes click focus, so that Qt does not move the focus before eventFilter has asked the form.
// Widgets that take no focus keep that policy. Children added after this call are not watched.
void CQVActiveX::watch(QWidget* widget) {
  widget->installEventFilter(this);
  if (widget->focusPolicy() != Qt::NoFocus) widget->setFocusPolicy(Qt::TabFocus);
  for (QWidget* child : widget->findChildren<QWidget*>()) {
    child->installEventFilter(this);
    if (child->focusPolicy() != Qt::NoFocus) child->setFocusPolicy(Qt::TabFocus);
  }
}

bool CQVActiveX::eventFilter(QObject* watched, QEvent* event) {
  (void)watched;
  forms::Form* f = form();
  if (f == nullptr) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      if (f->ActiveControl() == this) return false;
      // A refused focus move swallows the click, so the object never sees it.
      return !f->move_focus(this, Qt::MouseFocusReason);
    case QEvent::KeyPress: {
      const auto& key = static_cast<const QKeyEvent&>(*event);
      // Ctrl+Tab stays with the object, for instance to change its pages.
      if (key.modifiers() & Qt::ControlModifier) return false;
      if (key.key() != Qt::Key_Tab && key.key() != Qt::Key_Backtab) return false;
      // Shift+Tab can arrive as Backtab or as Tab with Shift; both go backwards.
      f->tab_to_next(key.key() == Qt::Key_Tab && !(key.modifiers() & Qt::ShiftModifier));
      return true;
    }
    default: return false;
  }
}
