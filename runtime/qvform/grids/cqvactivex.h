// CQVActiveX: a data field of a generated form whose editor is any Qt widget, the hosted
// object. Its value goes through the first of three Qt properties the object offers: its
// own `value`, the `value` of a child (the inner object of a compound widget), its `text`;
// a change of that property (its notify signal) is the field's change event.
//
// The object takes the whole area of the field. A click on it goes through the form's
// focus gate and Tab moves on in the form's order, as on the runtime's own fields.
#pragma once

#include <QPointer>
#include <QWidget>

#include "runtime/qvform/controls/cqvdatacontrol.h"

class CQVActiveX : public QWidget, public CQVDataControl {
  Q_OBJECT

 public:
  explicit CQVActiveX(forms::Container* parent);

  // Hosts the object (the field takes it over); nullptr hosts none.
  void SetObject(QWidget* object);
  QWidget* Object() const { return object_; }

  // Writes the value into the first property of the three that the object has; true
  // when one existed, false (nothing changed) when none did. The write raises no Change.
  bool PutValue(const forms::Variant& value);
  // Reads the first of the same three properties; false when none exists.
  names::Value GetValue() override;

  // The platform's Value of the field is the hosted value.
  bool HasValue() const override { return true; }
  forms::Variant Value() const override;
  void SetValue(const forms::Variant& value) override { PutValue(value); }
  bool HasReadOnly() const override;
  bool ReadOnly() const override;

  // The change event of the object: the field is modified and the form updated.
  virtual void Change();

  // The object handles its own keys and clipboard; the field adds nothing to them.
  void KeyPress(int key_code, int shift) override { (void)key_code, (void)shift; }
  void InteractiveChange() override {}
  void GetSelected() override {}
  void CutSelected() override {}
  void PutSelected() override {}
  void SelectAll() override {}
  void DelSelected() override {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private Q_SLOTS:
  void object_changed();

 private:
  // The object and the property of the three that holds the value; nullptr when none.
  struct Source {
    QObject* holder = nullptr;
    int property = -1;
  };
  Source source() const;
  void watch(QWidget* widget);

  QPointer<QWidget> object_;
  QMetaObject::Connection change_;
  bool writing_ = false;
};
