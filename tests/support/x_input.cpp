#include "tests/support/x_input.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QWidget>
#include <cstdlib>

namespace x_input {
namespace {

constexpr int kXdotoolMs = 10000;
// What xdotool sent reaches the application through the X server a moment later.
constexpr int kSettleMs = 150;

QString number(int n) { return QString::number(n); }

}  // namespace

bool on_x_server() { return QGuiApplication::platformName() == "xcb"; }

bool xdotool(const QStringList& args) {
  QProcess p;
  p.start("xdotool", args);
  if (!p.waitForStarted(5000)) {
    ADD_FAILURE() << "xdotool does not start (is it installed?)";
    return false;
  }
  // Waits by the process's state, not by waitForFinished's answer: a modal window opened
  // by the input runs its own loop meanwhile and may see the process end first.
  const QDeadlineTimer deadline(kXdotoolMs);
  while (p.state() != QProcess::NotRunning && !deadline.hasExpired()) {
    p.waitForFinished(10);
    QApplication::processEvents();
  }
  if (p.state() != QProcess::NotRunning) {
    p.kill();
    p.waitForFinished(1000);
    ADD_FAILURE() << "xdotool " << args.join(' ').toStdString() << " did not end within " << kXdotoolMs << " ms";
    return false;
  }
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    ADD_FAILURE() << "xdotool " << args.join(' ').toStdString() << ": " << p.readAllStandardError().toStdString();
    return false;
  }
  QTest::qWait(kSettleMs);
  return true;
}

bool key(const QString& name) { return xdotool({"key", "--clearmodifiers", name}); }

bool type(const QString& text) { return xdotool({"type", "--delay", "20", text}); }

bool mouse_to(QPoint global) { return xdotool({"mousemove", number(global.x()), number(global.y())}); }

bool click_at(QPoint global, int button) { return mouse_to(global) && xdotool({"click", number(button)}); }

bool click(QWidget* widget, int button, QPoint at) {
  return click_at(widget->mapToGlobal(at.x() < 0 ? widget->rect().center() : at), button);
}

void screenshot(const QString& name) {
  const char* dir = std::getenv("QV_SCREENSHOTS");
  if (!dir) return;
  QTest::qWait(200);  // what changed is drawn first
  QProcess p;
  p.start("import", {"-window", "root", QString(dir) + "/" + name + ".png"});
  if (!p.waitForFinished(10000)) p.kill();
}

}  // namespace x_input
