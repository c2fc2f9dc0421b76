/*
 * Creates the application object and the main window on first use and answers the program's
 * questions about windows, forms and fonts. ensure_application() settles the environment variables
 * before it constructs QApplication, because Qt reads them at that point, and then registers the
 * dialogs and the window system. main_window(), measure_font() and screen_width() call it
 * themselves, so callers need not do so first. Released forms live on until Qt deletes them, and
 * lookups pass over them by a property.
 */
#include "platform/desktop/main_window.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/desktop/errors.h"
#include "platform/desktop/event_loop.h"
#include "platform/desktop/menu_bar.h"
#include "platform/desktop/qt_dialogs.h"
#include "platform/desktop/window_system.h"
#include "platform/values/text.h"

namespace desktop {
namespace {

// Set as a dynamic property by release_form() and tested wherever a form that only awaits its
// deletion must not be found.
constexpr const char* kReleased = "qv_released";

class QtWindowSystem : public WindowSystem {
 public:
  std::string active_window_title() override;
  void restore_default_menu_bar() override { empty_menu_bar(); }
  void wait_events(std::chrono::milliseconds time) override { wait(time, QEventLoop::AllEvents); }
  // Qt holds back mouse and keyboard events under this flag and delivers them once events are
  // processed without it.
  void wait_drawing(std::chrono::milliseconds time) override { wait(time, QEventLoop::ExcludeUserInputEvents); }
  bool form_open(const std::string& name) override { return find_form(name) != nullptr; }

 private:
  // Runs a nested event loop until the timer ends it, so events are handled while the time passes.
  static void wait(std::chrono::milliseconds time, QEventLoop::ProcessEventsFlags flags) {
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec(flags);
  }
};

QtWindowSystem g_window_system;

QFont font_of(const std::string& name, int size) {
  QFont font(QString::fromStdString(name));
  // A size of zero or less falls back to 9 points, as Qt accepts only positive point sizes.
  font.setPointSize(size > 0 ? size : 9);
  return font;
}

}  // namespace

std::string make_runtime_directory() {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  std::string pattern = ((ec ? std::filesystem::path("/tmp") : base) / "qvreorg-runtime-XXXXXX").string();
  // mkdtemp() replaces the six X in place, so the string must be writable, and afterwards it holds
  // the path of the new directory.
  return mkdtemp(pattern.data()) ? pattern : std::string();
}

void ensure_application(bool unattended) {
  // The first call decides: once an application exists, unattended no longer has any effect.
  if (QCoreApplication::instance()) return;
  bool fallback = false;  // offscreen when the display cannot be opened
  // A platform set from outside is kept as it is, and the fallback message is then not printed
  // either.
  if (!std::getenv("QT_QPA_PLATFORM")) {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // An attended run with a display named goes past both branches and leaves the choice of
    // platform to Qt.
    if (!x11 && !wayland) {
      setenv("QT_QPA_PLATFORM", "offscreen", 1);
    } else if (unattended) {
      // Qt tries the platforms in turn; its own complaints about the display would only
      // precede ours.
      setenv("QT_QPA_PLATFORM", wayland ? (x11 ? "wayland;xcb;offscreen" : "wayland;offscreen") : "xcb;offscreen", 1);
      if (!std::getenv("QT_LOGGING_RULES")) setenv("QT_LOGGING_RULES", "qt.qpa.*.warning=false", 1);
      fallback = true;
    }
  }
  if (!std::getenv("XDG_RUNTIME_DIR")) {  // Qt wants one, and complains on every start without it
    // Static because the exit handler, which captures nothing, still reads it. It is constructed
    // before the handler is registered, so it is destroyed only after the handler has run.
    static const std::string dir = make_runtime_directory();
    if (!dir.empty()) {
      setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
      std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
      });
    }
  }
  // QApplication keeps references to argc and argv, so both must live as long as it does.
  static int argc = 1;
  static char name[] = "qvreorg";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);  // lives for the rest of the run
  // Only the platform's name tells which entry of the list Qt could open. One of the two variables
  // is set here, since fallback becomes true only then.
  if (fallback && QGuiApplication::platformName() == "offscreen") {
    const char* display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : std::getenv("WAYLAND_DISPLAY");
    std::fprintf(stderr, "qvreorg: the display %s cannot be opened; the run goes on without one\n", display);
  }
  set_platform_dialogs(&qt_dialogs());
  set_window_system(&g_window_system);
}

int column_width(const QFont& font) {
  static const QString kLetters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  const QFontMetricsF metrics(font);
  // A text 338 pixels wide over 52 letters gives 6.5, rounded to 7. The lower bound of 1 keeps a
  // column from having no width.
  return std::max(1, static_cast<int>(std::lround(metrics.horizontalAdvance(kLetters) / kLetters.size())));
}

FontMetrics measure_font(const std::string& name, int size) {
  ensure_application();
  const QFont font = font_of(name, size);
  return {column_width(font), QFontMetrics(font).height()};
}

int screen_width() {
  ensure_application();
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().width() : 1024;
}

MainWindow::MainWindow() {
  setObjectName("Screen");
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  // Nine tenths of the available area, centred: 1920 by 1080 gives a window of 1728 by 972.
  resize(area.width() * 9 / 10, area.height() * 9 / 10);
  move(area.center() - rect().center());
}

void MainWindow::set_caption(const std::string& caption) { setWindowTitle(QString::fromStdString(caption)); }
std::string MainWindow::caption() const { return windowTitle().toStdString(); }

void MainWindow::set_screen_font(const std::string& name, int size) {
  font_name_ = name;
  font_size_ = size;
  setFont(font_of(name, size));
}

int MainWindow::rows() const {
  const int h = measure_font(font_name_, font_size_).height;
  // Whole rows only: 610 pixels at 16 per row give 38.
  return h > 0 ? height() / h : 0;
}

int MainWindow::columns() const {
  const int w = measure_font(font_name_, font_size_).average_width;
  return w > 0 ? width() / w : 0;
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // The shutdown hook decides what closing means; without one the window just closes.
  bool hooked = false;
  // A true result makes the event ignored, which keeps the window open.
  dispatch([&] { hooked = run_shutdown_hook(); });
  if (hooked)
    event->ignore();
  else
    event->accept();
}

MainWindow& main_window() {
  ensure_application();
  static MainWindow* window = new MainWindow;  // lives for the rest of the run
  return *window;
}

std::string QtWindowSystem::active_window_title() {
  ensure_application();
  const QWidget* active = QApplication::activeWindow();
  // A character window without a title of its own shows the main window's.
  if (active && active->isVisible() && !active->property(kReleased).toBool() && !active->windowTitle().isEmpty())
    return active->windowTitle().toStdString();
  return main_window().caption();
}

QWidget* find_form(const std::string& name) {
  // A lookup does not create the application; without one there are no widgets to find.
  if (!QCoreApplication::instance()) return nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->property(kReleased).toBool()) continue;
    if (values::iequals(w->objectName().toStdString(), name)) return w;
  }
  return nullptr;
}

void release_form(QWidget* form) {
  if (!form) return;
  // The mark comes before hide(), whose events can run code that looks the form up by name and
  // must no longer find it.
  form->setProperty(kReleased, true);
  form->hide();
  // A form may be released from one of its own event handlers, so it has to outlive the current
  // call.
  form->deleteLater();
}

}  // namespace desktop
