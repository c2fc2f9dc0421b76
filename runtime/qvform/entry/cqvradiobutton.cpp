/*
 * Runs a frame of radio buttons as one control whose value_ is the number of the checked button, 0
 * for none. The constructor makes the buttons, and AddData then gives the next free one a caption
 * and a stored value, so button i belongs to data_[i - 1]. Clicks, arrow keys and values set from
 * code all end in select(), which keeps at most one button checked. Changes by the user go on to
 * user_changed(). The frame holds the focus, and focused_button_ remembers where the arrow keys
 * start.
 */
#include "runtime/qvform/entry/cqvradiobutton.h"

#include <QButtonGroup>
#include <QEvent>
#include <QKeyEvent>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <cmath>

#include "platform/desktop/errors.h"
#include "platform/forms/container.h"
#include "platform/forms/text_measure.h"
#include "runtime/qvform/entry/stored_values.h"
#include "runtime/qvform/form/qvform.h"
#include "startup/ground/errmw.h"

namespace {

QColor platform_colour(int rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

}  // namespace

CQvRadioButton::CQvRadioButton(forms::Container* parent, int button_count)
    : QFrame(parent->container_widget()), CQVDataControl(this, parent, "Optiongroup"), group_(new QButtonGroup(this)) {
  // An exclusive group would not let select(0) uncheck the last button, so select() does the
  // excluding itself.
  group_->setExclusive(false);
  for (int i = 1; i <= button_count; ++i) {
    auto* button = new QRadioButton(this);
    button->setObjectName("Option" + QString::number(i));
    button->setFocusPolicy(Qt::NoFocus);  // the group holds the focus, through the form's gate
    button->installEventFilter(this);
    group_->addButton(button, i);
    buttons_.push_back(button);
  }
  QObject::connect(group_, &QButtonGroup::idClicked, [this](int id) {
    // Outside an exclusive group a second click unchecks a button; select() checks it again.
    select(id);
    user_changed();
  });
  properties().bind("qvtitleinstance", qvtitleinstance);
  properties().bind("qvfontname", qvfontname);
  properties().bind("qvfontsize", qvfontsize);
  properties().bind("qvfontitalic", qvfontitalic);
  properties().bind("qvfontbold", qvfontbold);
  properties().bind("qvfontstrikethru", qvfontstrikethru);
  properties().bind("qvfontunderline", qvfontunderline);
  properties().bind("qv_current_option", qv_current_option);
  properties().declare(
      "ButtonCount", [this] { return forms::Variant(static_cast<double>(ButtonCount())); }, nullptr);
  properties().declare(
      "Value", [this] { return Value(); }, [this](const forms::Variant& v) { SetValue(v); });
  properties().declare(
      "Visible", [this] { return forms::Variant(Visible()); },
      [this](const forms::Variant& v) { Visible_ASSIGN(forms::to_bool(v)); });
}

void CQvRadioButton::select(int button) {
  value_ = button >= 1 && button <= ButtonCount() ? button : 0;
  for (int i = 1; i <= ButtonCount(); ++i) Buttons(i)->setChecked(i == value_);
}

void CQvRadioButton::SetValue(const forms::Variant& value) {
  select(forms::to_int(value));
  raise_event([this] { ProgrammaticChange(); });
}

void CQvRadioButton::Visible_ASSIGN(bool visible) { setVisible(visible); }

// Overrides the Qt method, so show() and hide() carry the title control along as well.
void CQvRadioButton::setVisible(bool visible) {
  QFrame::setVisible(visible);
  if (qvtitleinstance.empty()) return;
  if (QVForm* f = thisform())
    if (forms::Control* title = f->member_path(qvtitleinstance)) title->SetVisible(visible);
}

void CQvRadioButton::LoadOld() { old_ = stored_value_at(data_, value_); }

void CQvRadioButton::LoadObj(int kind) {
  (void)kind;
  // With no button checked, the old value and the form's flag stay as they were.
  if (value_ == 0) return;
  LoadOld();
  if (QVForm* f = thisform()) f->qv_is_updated = false;
}

void CQvRadioButton::InteractiveChange() {
  LoadLocalVar();
  if (qv_selected == old_) return;
  qv_field_saved = false;
  qv_ctrl_modif = true;
  if (QVForm* f = thisform()) f->qv_is_updated = true;
}

void CQvRadioButton::InitControl() {
  // select() raises no ProgrammaticChange, unlike SetValue with a Variant.
  if (data_items_ > 0) select(1);
  if (ButtonCount() == 0) return;
  // Gives each button an equal band and puts its top 4 pixels above the band's middle: a height of
  // 80 and 4 buttons make bands of 20 and tops at 6, 26, 46 and 66.
  const double band = static_cast<double>(Height()) / ButtonCount();
  for (int i = 1; i <= ButtonCount(); ++i)
    Buttons(i)->move(Buttons(i)->x(), static_cast<int>(std::lround((i - 1) * band + band / 2 - 4)));
}

void CQvRadioButton::AddData(const names::Value& value, const std::string& caption) {
  const int n = data_items_ + 1;
  // Tested before data_items_ grows, so a value beyond the last button is not counted.
  if (n > ButtonCount())
    desktop::raise(desktop::error::kSubscriptOutOfRange, "Option group " + Name() + " has " +
                                                             std::to_string(ButtonCount()) + " buttons: no button " +
                                                             std::to_string(n) + " for a value.");
  data_items_ = n;
  QRadioButton* button = Buttons(n);
  button->setText(QString::fromStdString(caption));
  data_.resize(static_cast<std::size_t>(n));
  data_[static_cast<std::size_t>(n - 1)] = value;
  // The font goes first, because size_to_caption measures the caption with it.
  apply_look(button);
  size_to_caption(button);
  button->setAutoFillBackground(BackStyle == 1);
  button->move(10, button->y());
}

void CQvRadioButton::size_to_caption(QRadioButton* button) {
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  const QSize caption(forms::text_width(*button, button->text().toStdString()), forms::line_height(*button));
  // The style adds the room for the round indicator and its spacing to the caption's size.
  button->resize(button->style()->sizeFromContents(QStyle::CT_RadioButton, &option, caption, button));
}

void CQvRadioButton::RefreshProp() {
  for (QRadioButton* button : buttons_) apply_look(button);
}

// An empty font name or a size of 0 keeps the button's own, while the four style flags switch
// their attribute off for values other than 1. The colours go to all three palette groups, so that
// disabling a button does not change them.
void CQvRadioButton::apply_look(QRadioButton* button) const {
  QFont font = button->font();
  if (!qvfontname.empty()) font.setFamily(QString::fromStdString(qvfontname));
  if (qvfontsize != 0) font.setPointSize(qvfontsize);
  font.setItalic(qvfontitalic == 1);
  font.setBold(qvfontbold == 1);
  font.setStrikeOut(qvfontstrikethru == 1);
  font.setUnderline(qvfontunderline == 1);
  button->setFont(font);
  QPalette p = button->palette();
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    p.setColor(group, QPalette::WindowText, platform_colour(BorderColor));
    p.setColor(group, QPalette::Window, platform_colour(BackColor));
  }
  button->setPalette(p);
}

bool CQvRadioButton::SetValue(const names::Value& value) {
  qv_selected = value;
  const int i = stored_value_position({data_.begin(), data_.begin() + data_items_}, value);
  if (i == 0) return false;
  select(i);
  return true;
}

names::Value CQvRadioButton::SetValidValue(const names::Value& value, const std::string& message) {
  if (SetValue(value)) return value;
  select(1);
  if (value_ == 0) qv_selected = stored_value_at(data_, 0);  // no button to fall back on
  if (!message.empty()) qv_errmw(message);
  // Reads button 1's value back into qv_selected, where SetValue left the rejected one.
  return StoredValue();
}

names::Value CQvRadioButton::StoredValue() {
  if (value_ > 0) qv_selected = stored_value_at(data_, value_);
  return qv_selected;
}

void CQvRadioButton::SetFocus() {
  // Arrow keys count from button 1 after this, whichever is checked: Down then goes to button 2.
  focused_button_ = 1;
  CQVDataControl::SetFocus();
}

void CQvRadioButton::keyPressEvent(QKeyEvent* event) {
  const int step = event->key() == Qt::Key_Down || event->key() == Qt::Key_Right ? 1
                   : event->key() == Qt::Key_Up || event->key() == Qt::Key_Left  ? -1
                                                                                 : 0;
  if (step == 0 || ButtonCount() == 0) return QFrame::keyPressEvent(event);
  // Wraps at both ends; adding ButtonCount() keeps the remainder from going negative. With 3
  // buttons, Down on 3 gives (3 - 1 + 1 + 3) % 3 + 1 = 1, and Up on 1 gives (1 - 1 - 1 + 3) % 3 +
  // 1 = 3.
  focused_button_ = (focused_button_ - 1 + step + ButtonCount()) % ButtonCount() + 1;
  select(focused_button_);
  user_changed();
}

bool CQvRadioButton::eventFilter(QObject* watched, QEvent* event) {
  // A click on a button goes through the form's focus gate first.
  if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick) return false;
  forms::Form* f = form();
  if (f == nullptr || f->ActiveControl() == this) return false;
  // Returning true swallows the press, so a refused focus move leaves the buttons unchanged.
  if (!f->move_focus(this, Qt::MouseFocusReason)) return true;
  // Noted after the move, since a SetFocus() on the way would set it back to 1.
  for (int i = 1; i <= ButtonCount(); ++i)
    if (Buttons(i) == watched) focused_button_ = i;
  return false;
}
