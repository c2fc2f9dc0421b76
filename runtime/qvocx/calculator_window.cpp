/*
 * Lays out the keys from a table and feeds both clicks and keystrokes as short key names into one
 * dispatcher, which drives the calculator and copies its text to the display. Accepting,
 * cancelling and closing all end in finish, which hides the window and reports the outcome a
 * single time. After that, further keys are ignored.
 */
#include "runtime/qvocx/calculator_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "startup/ground/localized.h"

namespace qvocx {
namespace {

const Localized kTitle{"Calculadora", "Calculadora", "Calcolatrice", "Calculator"};
const Localized kOk{"Aceptar", "OK", "OK", "OK"};
const Localized kCancel{"Cancelar", "Cancelar", "Annulla", "Cancel"};

// The keys as they stand: text, row, column, columns spanned.
struct Key {
  const char* text;
  int row, column, span;
};
// Each text is both the button's label and the name handed to press, so a changed label needs the
// matching branch there. Row 0 belongs to the display and row 6 to OK and Cancel; "0" spans
// columns 0 and 1, which puts the point in column 2.
constexpr Key kKeys[] = {
    {"C", 1, 0, 1}, {"\u00b1", 1, 1, 1}, {"%", 1, 2, 1}, {"/", 1, 3, 1}, {"7", 2, 0, 1}, {"8", 2, 1, 1}, {"9", 2, 2, 1},
    {"x", 2, 3, 1}, {"4", 3, 0, 1},      {"5", 3, 1, 1}, {"6", 3, 2, 1}, {"-", 3, 3, 1}, {"1", 4, 0, 1}, {"2", 4, 1, 1},
    {"3", 4, 2, 1}, {"+", 4, 3, 1},      {"0", 5, 0, 2}, {".", 5, 2, 1}, {"=", 5, 3, 1},
};

}  // namespace

CalculatorWindow::CalculatorWindow(const std::string& language, std::function<void(bool)> finished)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      finished_(std::move(finished)) {
  setObjectName("qvcalc");
  setWindowTitle(QString::fromStdString(in_language(kTitle, language)));
  setWindowModality(Qt::ApplicationModal);
  // Closing only hides the window, so its calculator can still be read afterwards.
  setAttribute(Qt::WA_DeleteOnClose, false);
  auto* grid = new QGridLayout(this);
  grid->setSpacing(4);
  // Holds the window at the layout's preferred size, so the user cannot resize it.
  grid->setSizeConstraint(QLayout::SetFixedSize);
  display_ = new QLabel("0");
  display_->setObjectName("display");
  display_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  display_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  display_->setMinimumHeight(34);
  QFont big = display_->font();
  big.setPointSize(big.pointSize() + 6);
  display_->setFont(big);
  grid->addWidget(display_, 0, 0, 1, 4);
  for (const Key& k : kKeys) {
    auto* b = new QPushButton(QString::fromUtf8(k.text));
    // Buttons refuse the focus so that keystrokes keep reaching the window's keyPressEvent, even
    // after a click.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    b->setMinimumSize(44, 32);
    const QString text = b->text();
    connect(b, &QPushButton::clicked, this, [this, text] { press(text); });
    grid->addWidget(b, k.row, k.column, 1, k.span);
  }
  auto* ok = new QPushButton(QString::fromStdString(in_language(kOk, language)));
  auto* cancel = new QPushButton(QString::fromStdString(in_language(kCancel, language)));
  ok->setObjectName("OK");
  cancel->setObjectName("Cancel");
  for (QPushButton* b : {ok, cancel}) {
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
  }
  // Passes the fixed name, not the label, because the label changes with the language.
  connect(ok, &QPushButton::clicked, this, [this] { press("OK"); });
  connect(cancel, &QPushButton::clicked, this, [this] { finish(false); });
  grid->addWidget(ok, 6, 0, 1, 2);
  grid->addWidget(cancel, 6, 2, 1, 2);
  setFocusPolicy(Qt::StrongFocus);
}

QPushButton* CalculatorWindow::button(const QString& text) const {
  // The object name also matches, so "OK" and "Cancel" are found in every language; other keys
  // match by their label. The result is nullptr when neither fits.
  for (QPushButton* b : findChildren<QPushButton*>())
    if (b->text() == text || b->objectName() == text) return b;
  return nullptr;
}

void CalculatorWindow::press(const QString& key) {
  if (done_) return;
  if (key.size() == 1 && key[0].isDigit())
    calc_.digit(key[0].digitValue());
  else if (key == "." || key == ",")
    calc_.point();
  else if (key == "+")
    calc_.op(Calculator::Op::add);
  else if (key == "-")
    calc_.op(Calculator::Op::subtract);
  else if (key == "x" || key == "*")
    calc_.op(Calculator::Op::multiply);
  else if (key == "/")
    calc_.op(Calculator::Op::divide);
  else if (key == "%")
    calc_.percent();
  else if (key == "=")
    calc_.equals();
  else if (key == "\u00b1")
    calc_.change_sign();
  else if (key == "C")
    calc_.clear();
  else if (key == "back")
    calc_.backspace();
  else if (key == "OK") {
    // Completes what is pending first: 2 + 3 OK accepts 5. If that ends in an error, the window
    // stays open and shows it.
    calc_.equals();
    if (!calc_.error()) {
      display_->setText(QString::fromStdString(calc_.display()));
      finish(true);
      return;
    }
  }
  display_->setText(QString::fromStdString(calc_.display()));
}

void CalculatorWindow::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: press("OK"); return;
    case Qt::Key_Escape: finish(false); return;
    case Qt::Key_Backspace: press("back"); return;
    case Qt::Key_Delete: press("C"); return;
    case Qt::Key_F9: press("\u00b1"); return;
    default: break;
  }
  const QString text = event->text();
  // Only single listed characters count as keys; anything else goes on to QWidget. Upper-case X
  // and lower-case c are mapped because press compares names exactly.
  if (text.size() == 1 && QString("0123456789.,+-*xX/%=cC").contains(text[0])) {
    press(text[0] == 'X' ? "x" : text[0] == 'c' ? "C" : text);
    return;
  }
  QWidget::keyPressEvent(event);
}

void CalculatorWindow::closeEvent(QCloseEvent* event) {
  // Does nothing if OK or Cancel has already finished the window.
  finish(false);
  event->accept();
}

void CalculatorWindow::finish(bool accepted) {
  if (done_) return;
  // Set before hiding and calling back, so a callback that closes the window cannot report a
  // second time.
  done_ = true;
  hide();
  if (finished_) finished_(accepted);
}

}  // namespace qvocx
