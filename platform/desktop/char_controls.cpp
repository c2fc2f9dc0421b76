/*
 * Builds the input fields and buttons of a read as Qt widgets in a character window's client area
 * and turns the user's actions into one result. Controls are added first; read() then sets the
 * focus and runs the event loop. Keys and clicks are passed through dispatch to finish(), which
 * stores the reason and ends the loop. The widgets belong to the window's client area, so they can
 * vanish before the read does; QPointers notice this, and last_values_ keeps the typed texts.
 */
#include "platform/desktop/char_controls.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <cmath>
#include <functional>

#include "platform/desktop/char_window.h"
#include "platform/desktop/errors.h"
#include "platform/desktop/event_loop.h"

namespace desktop {
namespace {

// Turns what is typed into capitals as it is typed.
class CapitalsValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& position) const override {
    input = input.toUpper();
    // Keeps the cursor inside the text in case the conversion changed its length.
    position = std::min(position, static_cast<int>(input.size()));
    return Acceptable;
  }
};

bool is_enter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

// The keys that the controls of a read share: Escape leaves the input from any of them,
// Enter in a field chooses the default button, Enter on a button chooses that button.
class CharRead::Keys : public QObject {
 public:
  explicit Keys(CharRead* read) : read_(read) {}

 protected:
  // Returning true stops the event here, so the control itself never sees the key; all other keys
  // go on to it.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Escape) {
      dispatch([this] { read_->finish(ReadResult::End::escape); });
      return true;
    }
    if (!is_enter(key)) return QObject::eventFilter(watched, event);
    if (auto* button = qobject_cast<QPushButton*>(watched)) {
      button->click();
      return true;
    }
    if (qobject_cast<QLineEdit*>(watched)) {
      dispatch([this] { read_->choose_default(); });
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  CharRead* read_;
};

// The window is looked up once by name. The connection uses keys_ as its context, so it ends when
// this object goes and cannot call a destroyed read.
CharRead::CharRead(const std::string& window) : window_(find_window(window)), keys_(std::make_unique<Keys>(this)) {
  if (!window_) raise(window_error::kNotDefined, "Window " + window + " has not been defined.");
  QObject::connect(window_.data(), &QObject::destroyed, keys_.get(),
                   [this] { dispatch([this] { finish(ReadResult::End::window_released); }); });
}

// Runs while keys_ is still alive. Controls that went with their window are null here, and
// deleting null does nothing.
CharRead::~CharRead() {
  for (const auto& f : fields_) delete f.data();
  for (const auto& b : buttons_) delete b.data();
}

// Converts cells to pixels, rounding to the nearest: column 2.5 at 7 pixels a column is 17.5, so
// 18. Every control passes through here to get the shared key filter.
void CharRead::place(QWidget* control, double row, double column, double height, double width) const {
  const QRectF r = window_->cell_rect(row, column, height, width);
  control->setGeometry(static_cast<int>(std::lround(r.x())), static_cast<int>(std::lround(r.y())),
                       static_cast<int>(std::lround(r.width())), static_cast<int>(std::lround(r.height())));
  control->setFont(qfont_of(window_->font()));
  control->installEventFilter(keys_.get());
  control->show();
}

int CharRead::add_field(const InputFieldDefinition& definition) {
  if (!window_) raise(window_error::kNotDefined, "The window of the input field has been released.");
  auto* edit = new QLineEdit(window_->client());
  const int index = static_cast<int>(fields_.size());
  edit->setObjectName(QStringLiteral("field%1").arg(index));
  edit->setFrame(false);  // input fields are drawn without borders
  // A field takes at least one character, even when the definition says 0 or less.
  edit->setMaxLength(std::max(1, definition.max_length));
  if (definition.capitals) edit->setValidator(new CapitalsValidator(edit));
  QString start = QString::fromStdString(definition.value);
  // Capitals come before the cut to the maximum length, because upper-casing can lengthen a text.
  if (definition.capitals) start = start.toUpper();
  edit->setText(start.left(edit->maxLength()));
  edit->setCursorPosition(0);
  place(edit, definition.row, definition.column, 1, definition.shown);
  fields_.emplace_back(edit);
  // The start text is stored by hand since textChanged is connected only afterwards. The position
  // in last_values_ must match the one in fields_, as index serves both.
  last_values_.push_back(edit->text().toStdString());
  QObject::connect(edit, &QLineEdit::textChanged, keys_.get(),
                   [this, index](const QString& text) { last_values_[index] = text.toStdString(); });
  return index;
}

int CharRead::add_button(const PushButtonDefinition& definition) {
  if (!window_) raise(window_error::kNotDefined, "The window of the push button has been released.");
  auto* button = new QPushButton(QString::fromStdString(definition.caption), window_->client());
  const int index = static_cast<int>(buttons_.size());
  button->setObjectName(QString::fromStdString(definition.caption));
  button->setAutoDefault(false);
  button->setDefault(definition.is_default);
  place(button, definition.row, definition.column, definition.height, definition.width);
  buttons_.emplace_back(button);
  // When several buttons are marked as default, the one added last is used.
  if (definition.is_default) default_button_ = index;
  QObject::connect(button, &QPushButton::clicked, keys_.get(),
                   [this, index] { dispatch([this, index] { finish(ReadResult::End::chosen, index); }); });
  return index;
}

ReadResult CharRead::read() {
  QWidget* focus = nullptr;
  if (!fields_.empty())
    focus = fields_.front();
  else if (button(default_button_))
    focus = button(default_button_);
  else if (!buttons_.empty())
    focus = buttons_.front();
  // A screen that waits for input is in front, with the keyboard focus.
  if (window_) window_->bring_to_front();
  if (focus) focus->setFocus();

  // The fresh result says loop_ended, which stays unless finish() replaces it, so an event loop
  // ended from elsewhere is told apart.
  result_ = ReadResult{};
  if (!window_) {
    result_.end = ReadResult::End::window_released;
    return result_;
  }
  reading_ = true;
  // Resets reading_ even when an exception leaves read_events().
  struct Done {
    bool& reading;
    ~Done() { reading = false; }
  } done{reading_};
  read_events();
  return result_;
}

// The first call wins: it clears reading_, so later calls, or calls outside a wait, change
// nothing. The result must be set before clear_events() lets read() return.
void CharRead::finish(ReadResult::End end, int button) {
  if (!reading_) return;
  reading_ = false;
  result_.end = end;
  result_.button = button;
  clear_events();
}

// Clicks the button instead of calling finish(), so Enter takes the same path as the mouse.
// Without a default button nothing happens.
void CharRead::choose_default() {
  if (QPushButton* b = button(default_button_)) b->click();
}

// Reads the stored copy, not the widget, so it also answers after the window is gone.
std::string CharRead::value(int index) const {
  if (index < 0 || index >= static_cast<int>(last_values_.size())) return {};
  return last_values_[index];
}

QLineEdit* CharRead::field(int index) const {
  return index >= 0 && index < static_cast<int>(fields_.size()) ? fields_[index].data() : nullptr;
}

QPushButton* CharRead::button(int index) const {
  return index >= 0 && index < static_cast<int>(buttons_.size()) ? buttons_[index].data() : nullptr;
}

}  // namespace desktop
