/*
 * Turns a text into key strokes and feeds them to the focused widget from a timer, one stroke per
 * timer call. keyboard() parses the whole text, appends the strokes to a shared queue and
 * schedules a delivery; deliver_next() sends one press and release and schedules the next. A flag
 * keeps a second timer from starting while one is pending.
 */
#include "platform/desktop/keyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <string>

#include "platform/desktop/errors.h"
#include "platform/desktop/keys.h"

namespace desktop {
namespace {

std::deque<KeyStroke>& buffer() {
  static std::deque<KeyStroke> keys;
  return keys;
}

bool g_scheduled = false;

void deliver_next();

// While no window has the focus (one that is just opening, for one), keys wait.
constexpr int kRetryMs = 10;

void schedule(int delay_ms = 0) {
  // Without an application object the keys stay queued until a later keyboard() call finds one.
  if (g_scheduled || buffer().empty() || !QCoreApplication::instance()) return;
  g_scheduled = true;
  QTimer::singleShot(delay_ms, QCoreApplication::instance(), deliver_next);
}

// One key to the widget that has the focus now (the one before may have moved it).
void deliver_next() {
  g_scheduled = false;
  if (buffer().empty()) return;
  QWidget* target = QApplication::focusWidget();
  if (!target) target = QApplication::activeWindow();
  if (!target) {
    schedule(kRetryMs);
    return;
  }
  // The key is copied and taken out before it is sent, because a handler of the press may itself
  // call keyboard() or clear_keyboard() and change the queue.
  const KeyStroke k = buffer().front();
  buffer().pop_front();
  {
    QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, k.text);
    QCoreApplication::sendEvent(target, &press);
    QWidget* now = QApplication::focusWidget() ? QApplication::focusWidget() : target;
    QKeyEvent release(QEvent::KeyRelease, k.key, k.modifiers, k.text);
    // When the press moved the focus, the release is dropped, so the newly focused widget gets no
    // release for a key it did not see pressed.
    if (now == target) QCoreApplication::sendEvent(target, &release);
  }
  schedule();
}

}  // namespace

void keyboard(std::string_view keys, bool clear_first) {
  std::deque<KeyStroke> parsed;
  const QString text = QString::fromUtf8(keys.data(), static_cast<int>(keys.size()));
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == '{') {
      // Starting two places on lets a brace be a label itself: in "{{}" the search finds the brace
      // at 2 and the label is "{".
      const int close = text.indexOf('}', i + 2);
      const QString label = close < 0 ? QString() : text.mid(i + 1, close - i - 1);
      std::optional<KeyStroke> k = label.isEmpty() ? std::nullopt : key_stroke(label.toStdString());
      if (!k)
        raise(11,
              "Function argument value, type, or count is invalid: no key is named \"{" + label.toStdString() + "}\".");
      parsed.push_back(*k);
      i = close;
      continue;
    }
    KeyStroke k;
    k.text = QString(c);
    const char16_t u = c.unicode();
    if (u >= 'a' && u <= 'z') {
      k.key = static_cast<Qt::Key>(Qt::Key_A + (u - 'a'));
    } else if (u >= 'A' && u <= 'Z') {
      k.key = static_cast<Qt::Key>(Qt::Key_A + (u - 'A'));
      k.modifiers = Qt::ShiftModifier;
    } else if (u == ' ') {
      k.key = Qt::Key_Space;
    } else {
      k.key = static_cast<Qt::Key>(u);  // Qt numbers the other Latin-1 keys by their characters
    }
    parsed.push_back(k);
  }
  // The queue is touched only after the whole text has parsed, so a bad label leaves the waiting
  // keys alone even with clear_first.
  if (clear_first) buffer().clear();
  for (auto& k : parsed) buffer().push_back(std::move(k));
  schedule();
}

void clear_keyboard() { buffer().clear(); }

int keys_pending() { return static_cast<int>(buffer().size()); }

}  // namespace desktop
