/*
 * Implements character windows as Qt widgets, and the free functions that define, activate,
 * release and write to them by name. A registry holds the defined windows and a stack of activated
 * ones. Output goes to the window on top of that stack, or to the screen's own surface when the
 * stack is empty; the surface is changed first and a repaint of its widget requested after.
 * Windows must be defined before they are activated. An inner window is a child of its parent's
 * client area, so the widget tree itself records the nesting.
 */
#include "platform/desktop/char_window.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QSizeGrip>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/desktop/errors.h"
#include "platform/values/text.h"

namespace desktop {

QFont qfont_of(const CharFont& font) {
  QFont f(QString::fromStdString(font.name));
  // Qt does not accept point sizes of 0 or less, so those become 9.
  f.setPointSize(font.size > 0 ? font.size : 9);
  f.setBold(font.bold);
  return f;
}

namespace {

QColor qcolor_of(const Rgb& c) { return QColor(c.red, c.green, c.blue); }

// The top of the main window's character grid: below its menu bar.
int screen_top() {
  // A central widget already starts below the menu, so its y is taken. Without one the menu's
  // preferred height is used, or 0 when there is no menu or it is hidden.
  const QMainWindow& main = main_window();
  if (const QWidget* central = main.centralWidget()) return central->y();
  const QWidget* menu = main.menuWidget();
  return menu && !menu->isHidden() ? menu->sizeHint().height() : 0;
}

// Paints a surface: filled boxes first, then the texts, then lines and outlines on top.
void paint_surface(QPainter& painter, const CharSurface& surface, bool opaque_texts) {
  // Positions are measured in cells of the surface's font, also for texts written in another font.
  // Only the size of a text's own area comes from the text's font.
  const FontMetrics cell = cell_metrics(surface.font());
  const auto at = [&](double row, double column) { return QPointF(column * cell.average_width, row * cell.height); };
  const auto pen_of = [](const Pen& pen) { return QPen(qcolor_of(pen.colours.foreground), std::max(1, pen.width)); };
  // The corners are normalised so that a box given bottom first or right first still paints.
  for (const BoxItem& b : surface.boxes())
    if (b.fill) painter.fillRect(QRectF(at(b.top, b.left), at(b.bottom, b.right)).normalized(), qcolor_of(*b.fill));
  for (const TextItem& t : surface.texts()) {
    const QFont font = qfont_of(t.font);
    const QFontMetrics metrics(font);
    const QString text = QString::fromStdString(t.text);
    const QRectF area(at(t.row, t.column), QSizeF(metrics.horizontalAdvance(text), metrics.height()));
    // In a window a text wipes out what lies beneath it, including box fills and earlier texts; on
    // the screen canvas the background shows through.
    if (opaque_texts) painter.fillRect(area, qcolor_of(surface.colours().background));
    painter.setFont(font);
    painter.setPen(qcolor_of(surface.colours().foreground));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
  }
  painter.setBrush(Qt::NoBrush);
  for (const BoxItem& b : surface.boxes()) {
    painter.setPen(pen_of(b.pen));
    painter.drawRect(QRectF(at(b.top, b.left), at(b.bottom, b.right)).normalized());
  }
  for (const LineItem& l : surface.lines()) {
    painter.setPen(pen_of(l.pen));
    painter.drawLine(at(l.from_row, l.from_column), at(l.to_row, l.to_column));
  }
}

// The client area of a character window.
class CharArea : public QWidget {
 public:
  explicit CharArea(CharWindow* owner) : QWidget(owner), owner_(owner) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), qcolor_of(owner_->surface().colours().background));
    paint_surface(painter, owner_->surface(), true);
  }

 private:
  CharWindow* owner_;
};

// The title bar; drags its window when the window is movable.
class TitleBar : public QWidget {
 public:
  TitleBar(QWidget* window, bool movable) : QWidget(window), window_(window), movable_(movable) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Highlight);
    setForegroundRole(QPalette::HighlightedText);
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (movable_ && event->button() == Qt::LeftButton) {
      // Remembers the distance from the mouse to the window's position. Pressed at (210, 105) with
      // the window at (200, 100), grab_ is (10, 5); moving to (260, 125) puts the window at (250,
      // 120). The difference also works for an inner window, whose position counts from its
      // parent.
      grab_ = event->globalPosition().toPoint() - window_->pos();
      dragging_ = true;
    }
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (dragging_) window_->move(event->globalPosition().toPoint() - grab_);
  }
  void mouseReleaseEvent(QMouseEvent*) override { dragging_ = false; }

 private:
  QWidget* window_;
  bool movable_;
  bool dragging_ = false;
  QPoint grab_;
};

// Paints the screen's own surface over the main window, beneath everything else there.
class ScreenCanvas : public QWidget {
 public:
  // Watches the main window for size changes and goes beneath its other children. Mouse events
  // pass through it, so it does not block what it covers.
  explicit ScreenCanvas(QWidget* main) : QWidget(main) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    main->installEventFilter(this);
    follow();
    lower();
    show();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) follow();
    return QWidget::eventFilter(watched, event);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    paint_surface(painter, screen_surface(), false);
  }

 private:
  void follow() {
    const int top = screen_top();
    setGeometry(0, top, parentWidget()->width(), std::max(0, parentWidget()->height() - top));
  }
};

// Keeps the windows of their own in the main window where they belong on it.
class MainWindowFollower : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// The state shared by the functions here. The pointers turn null when Qt deletes a window, for
// instance together with its parent, so entries must be checked or pruned before use.
struct Registry {
  std::vector<QPointer<CharWindow>> defined;  // in the order of definition
  std::vector<QPointer<CharWindow>> stack;    // activated windows; the one on top last
  std::optional<CharSurface> screen;
  QPointer<ScreenCanvas> canvas;
};

Registry& registry() {
  static Registry r;
  return r;
}

// Inner windows are skipped because they move with their parent widget. Windows of their own have
// global positions, which must be worked out again each time the main window moves.
bool MainWindowFollower::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
    for (const auto& w : registry().defined)
      if (w && w->isWindow()) w->place();
  }
  return QObject::eventFilter(watched, event);
}

// Removes the entries of windows that are already destroyed; top_window() and find_window() call
// it before they dereference an entry.
void prune() {
  auto gone = [](const QPointer<CharWindow>& w) { return w.isNull(); };
  std::erase_if(registry().defined, gone);
  std::erase_if(registry().stack, gone);
}

// The character window whose client area holds w, or nullptr for the main window.
CharWindow* parent_of(const CharWindow* w) {
  // The parent is two steps up: the client area, then its window. For a window placed directly in
  // the main window, the second step finds no character window.
  const QWidget* area = w->parentWidget();
  return area ? qobject_cast<CharWindow*>(area->parentWidget()) : nullptr;
}

void unstack(CharWindow* w) {
  std::erase_if(registry().stack, [w](const QPointer<CharWindow>& s) { return s.data() == w; });
}

// Releases inner windows before their parent. The children are collected first because each
// recursive call erases from the list being searched.
void release_tree(CharWindow* w) {
  std::vector<CharWindow*> children;
  for (const auto& d : registry().defined)
    if (d && parent_of(d) == w) children.push_back(d);
  for (CharWindow* child : children) release_tree(child);
  unstack(w);
  std::erase_if(registry().defined, [w](const QPointer<CharWindow>& d) { return d.data() == w; });
  w->hide();
  // Deletion waits for the event loop, since the call may come from the window's own close button,
  // whose click is still being handled. The registry entries are gone at once, so the name is free
  // immediately.
  w->deleteLater();
}

// Creates the screen surface at first use and brings its size and font up to date at every call.
// Texts already on it keep the font they were written in.
CharSurface& screen() {
  Registry& r = registry();
  const CharFont font = screen_font();
  const double rows = main_window().rows(), columns = main_window().columns();
  if (!r.screen) r.screen.emplace(rows, columns, font, ColourPair{});
  r.screen->set_font(font);
  r.screen->resize(rows, columns);
  return *r.screen;
}

CharWindow* top_window() {
  prune();
  return registry().stack.empty() ? nullptr : registry().stack.back().data();
}

// Runs change on the output window's surface and has it painted again.
template <class F>
void change_output(F&& change) {
  // The top window receives the output even when it was activated without being shown.
  if (CharWindow* w = top_window()) {
    change(w->surface());
    w->repaint_contents();
    return;
  }
  change(screen());
  Registry& r = registry();
  // The canvas is made at the first output to the screen. It belongs to the main window, and the
  // null check makes a new one if it was destroyed.
  if (!r.canvas) r.canvas = new ScreenCanvas(&main_window());
  r.canvas->update();
}

}  // namespace

FontMetrics cell_metrics(const CharFont& font) {
  // Font metrics need a running Qt application, so one is ensured before measuring.
  ensure_application();
  const QFontMetrics metrics(qfont_of(font));
  return {column_width(qfont_of(font)), metrics.height()};
}

// Gives the width in columns of the font: a text 45 pixels wide at 6 pixels a column is 7.5.
// Returns 0 when the font reports no column width.
double text_width(const std::string& text, const CharFont& font) {
  ensure_application();
  const QFontMetrics metrics(qfont_of(font));
  const int average = column_width(qfont_of(font));
  return average > 0 ? static_cast<double>(metrics.horizontalAdvance(QString::fromStdString(text))) / average : 0;
}

CharFont screen_font() {
  const MainWindow& main = main_window();
  return {main.font_name(), main.font_size(), false};
}

// The strict form of parse_colour_pair: a text that does not parse raises an error.
ColourPair colour_pair(std::string_view text) {
  if (const auto pair = parse_colour_pair(text)) return *pair;
  raise(window_error::kBadColour, "\"" + std::string(text) + "\" is not a colour pair of the form RGB(r,g,b,r,g,b).");
}

CharWindow::CharWindow(const WindowDefinition& definition, const CharFont& font, QWidget* parent)
    : QFrame(parent),
      definition_(definition),
      surface_(definition.height, definition.width, font, definition.colours.value_or(ColourPair{})) {
  client_ = new CharArea(this);
  setObjectName(QString::fromStdString(definition.name));
  take_parent(parent);
  // The title bar must exist before place(), which adds its height. The window stays hidden until
  // it is activated with show.
  build_title_bar();
  QFrame::hide();
  place();
}

QRectF CharWindow::cell_rect(double row, double column, double height, double width) const {
  const FontMetrics cell = cell_metrics(font());
  return {column * cell.average_width, row * cell.height, width * cell.average_width, height * cell.height};
}

// Reuses the widget, so inner windows in its client area survive, while the surface starts empty.
// The client area is shown again because the window may have been folded.
void CharWindow::redefine(const WindowDefinition& definition, const CharFont& font, QWidget* parent) {
  definition_ = definition;
  surface_ = CharSurface(definition.height, definition.width, font, definition.colours.value_or(ColourPair{}));
  shown_ = false;
  folded_ = false;
  // Re-parenting is needed when the parent differs, or when the window is not of the kind that its
  // parent calls for.
  if (parent != parentWidget() || isWindow() != (parent == &main_window())) take_parent(parent);
  delete title_bar_;
  title_bar_ = nullptr;
  client_->show();
  build_title_bar();
  QFrame::hide();
  place();
  repaint_contents();
}

// The offscreen platform of unattended runs stacks no windows (and says so on every
// raise, which showing a tool window does).
static bool offscreen_platform() {
  // Read once and kept, so the first call must come after the application exists; before that the
  // platform name is empty.
  static const bool offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
  return offscreen;
}

void CharWindow::take_parent(QWidget* parent) {
  if (parent == &main_window() && !offscreen_platform()) {
    // A window in the main window is a window of its own over it, so that it is drawn above
    // the forms that stand over the main window too; it follows the main window's moves.
    setParent(parent, Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_ShowWithoutActivating);  // only a window that waits for input takes the focus
    follow_main_window();
  } else {
    setParent(parent, Qt::SubWindow);  // the size grip resizes this window, not the main window
  }
}

// Raises w among its siblings; a window of its own only where a window system stacks
// windows.
static void raise_widget(QWidget* w) {
  if (!w->isWindow() || !offscreen_platform()) w->raise();
}

void CharWindow::bring_to_front() {
  // For an inner window this is the enclosing window of its own, because activation applies to
  // top-level windows.
  QWidget* own = window();
  raise_widget(own);
  own->activateWindow();
}

void CharWindow::set_shown(bool shown) {
  shown_ = shown;
  setVisible(shown);
  if (shown) raise_widget(this);
}

void CharWindow::build_title_bar() {
  const WindowFlags& flags = definition_.flags;
  setWindowTitle(QString::fromStdString(definition_.title));
  // A title, a close box or a minimise button each bring a title bar. A window that is only
  // resizable gets the frame without the bar.
  const bool decorated = !definition_.title.empty() || flags.close_box || flags.minimise;
  setFrameStyle(decorated || flags.resizable ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
  setLineWidth(1);
  if (decorated) {
    auto* bar = new TitleBar(this, flags.movable);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(4, 1, 1, 1);
    layout->setSpacing(1);
    auto* title = new QLabel(QString::fromStdString(definition_.title), bar);
    title->setObjectName("title");
    layout->addWidget(title, 1);
    if (flags.minimise) {
      auto* fold = new QToolButton(bar);
      fold->setObjectName("minimise");
      fold->setText("_");
      fold->setAutoRaise(true);
      connect(fold, &QToolButton::clicked, this, [this] { toggle_folded(); });
      layout->addWidget(fold);
    }
    if (flags.close_box) {
      auto* close = new QToolButton(bar);
      close->setObjectName("close");
      close->setText(QStringLiteral("\u00D7"));
      close->setAutoRaise(true);
      // The handler keeps its own copy of the name and looks the window up again when clicked.
      const std::string name = definition_.name;
      connect(close, &QToolButton::clicked, this, [name] { release_window(name); });
      layout->addWidget(close);
    }
    title_bar_ = bar;
    title_bar_->show();
  }
  // A redefined window may still have its old grip, so it is reused or removed to suit the new
  // flags. Searching direct children only leaves the grips of inner windows alone.
  auto* grip = findChild<QSizeGrip*>(QString(), Qt::FindDirectChildrenOnly);
  if (flags.resizable && !grip) {
    grip = new QSizeGrip(this);
    grip->show();
  }
  if (!flags.resizable && grip) delete grip;
}

// Hiding the client area hides the inner windows with it; place() then shrinks the window to its
// title bar and frame.
void CharWindow::toggle_folded() {
  folded_ = !folded_;
  client_->setVisible(!folded_);
  place();
}

// The position counts in cells of the parent's font, or the screen's, but the size in cells of the
// window's own font. With the grid starting at pixel 20 and outer rows 16 pixels high, row 2.5 is
// 20 + 40 = 60. Frame and title bar are added outside the client area, so they take no rows from
// it.
void CharWindow::place() {
  placing_ = true;
  const CharWindow* owner = parent_of(this);
  const FontMetrics outer = cell_metrics(owner ? owner->font() : screen_font());
  const int top = owner ? 0 : screen_top();
  const FontMetrics cell = cell_metrics(font());
  const int frame = frameWidth();
  const int bar = title_bar_ ? title_bar_->sizeHint().height() : 0;
  const int width = static_cast<int>(std::lround(surface_.columns() * cell.average_width));
  const int height = static_cast<int>(std::lround(surface_.rows() * cell.height));
  QPoint at(static_cast<int>(std::lround(definition_.column * outer.average_width)),
            top + static_cast<int>(std::lround(definition_.row * outer.height)));
  // A window of its own is positioned in global coordinates, an inner one in those of its parent.
  if (isWindow()) at = main_window().mapToGlobal(at);
  setGeometry(at.x(), at.y(), width + 2 * frame, (folded_ ? 0 : height) + bar + 2 * frame);
  if (title_bar_) title_bar_->setGeometry(frame, frame, width, bar);
  client_->setGeometry(frame, frame + bar, width, height);
  if (auto* grip = findChild<QSizeGrip*>(QString(), Qt::FindDirectChildrenOnly)) {
    const QSize size = grip->sizeHint();
    grip->setGeometry(this->width() - size.width(), this->height() - size.height(), size.width(), size.height());
    grip->raise();
  }
  placing_ = false;
}

void CharWindow::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  // Size changes made by place() come back here as events; placing_ keeps them from being taken
  // for the user's and from calling place() again. A folded window's height says nothing about its
  // rows.
  if (placing_ || folded_ || !definition_.flags.resizable) return;
  // The user resized the window: it now has as many rows and columns as fit.
  const FontMetrics cell = cell_metrics(font());
  const int frame = frameWidth();
  const int bar = title_bar_ ? title_bar_->sizeHint().height() : 0;
  const int width = std::max(0, event->size().width() - 2 * frame);
  const int height = std::max(0, event->size().height() - 2 * frame - bar);
  if (cell.average_width > 0 && cell.height > 0) {
    // Partial cells are kept: 292 pixels inside the frame at 8 pixels a column make 36.5 columns.
    definition_.width = static_cast<double>(width) / cell.average_width;
    definition_.height = static_cast<double>(height) / cell.height;
    surface_.resize(definition_.height, definition_.width);
  }
  place();
}

void CharWindow::repaint_contents() { client_->update(); }

// One follower serves all windows, since it goes through the registry. It belongs to the main
// window, and the pointer turns null with it, so a later call installs a new one.
void CharWindow::follow_main_window() {
  static QPointer<MainWindowFollower> follower;
  if (follower) return;
  follower = new MainWindowFollower(&main_window());
  main_window().installEventFilter(follower);
}

// All checks come before any change, so a refused definition leaves an existing window of that
// name as it was.
void define_window(const WindowDefinition& definition) {
  ensure_application();
  if (values::blank(definition.name)) raise(window_error::kBadDefinition, "A window cannot be defined without a name.");
  if (definition.height < 0 || definition.width < 0)
    raise(window_error::kBadDefinition, "Window " + definition.name + " cannot have a negative size.");
  CharWindow* existing = find_window(definition.name);
  QWidget* parent = &main_window();
  // The font is the definition's own, else the parent window's, else the screen's.
  CharFont font = definition.font.value_or(screen_font());
  if (!values::blank(definition.parent)) {
    CharWindow* outer = find_window(definition.parent);
    if (!outer) raise(window_error::kNotDefined, "Window " + definition.parent + " has not been defined.");
    // Walks outwards from the intended parent. If B lies in A, redefining A inside B meets A on
    // the way and is refused; otherwise the two would contain each other. For a new name existing
    // is null and nothing matches.
    for (const CharWindow* a = outer; a; a = parent_of(a))
      if (a == existing)
        raise(window_error::kBadDefinition, "Window " + definition.name + " cannot be defined inside itself.");
    parent = outer->client();
    if (!definition.font) font = outer->font();
  }
  if (existing) {
    // A redefined window is no longer active and receives no output until it is activated again.
    unstack(existing);
    existing->redefine(definition, font, parent);
  } else {
    registry().defined.push_back(new CharWindow(definition, font, parent));
  }
}

CharWindow* find_window(const std::string& name) {
  // Pruning first means that no entry is null in the loop. Names are compared without regard to
  // case.
  prune();
  for (const auto& w : registry().defined)
    if (values::iequals(w->definition().name, name)) return w.data();
  return nullptr;
}

bool window_exists(const std::string& name) { return find_window(name) != nullptr; }

bool activate_window(const std::string& name, Activation how) {
  if (values::blank(name)) return false;
  if (CharWindow* w = find_window(name)) {
    // Taking the window out before adding it keeps one entry per window, so activating it again
    // just moves it to the top.
    unstack(w);
    registry().stack.push_back(w);
    if (how == Activation::show) w->set_shown(true);
    return true;
  }
  // Character windows come before forms of the same name. A form is shown and raised but does not
  // join the stack, so output does not go to it.
  if (QWidget* form = find_form(name)) {
    form->show();
    form->raise();
    form->activateWindow();
    return true;
  }
  return false;
}

bool release_window(const std::string& name) {
  CharWindow* w = find_window(name);
  if (!w) return false;
  release_tree(w);
  return true;
}

void release_all_windows() {
  // Starts over from the front each time, because releasing one window also removes its inner
  // windows from the list.
  prune();
  while (!registry().defined.empty()) release_tree(registry().defined.front().data());
}

std::string window_on_top() {
  if (const CharWindow* w = top_window()) return w->definition().name;
  // Without an application there can be no active form, so the answer is an empty name.
  if (!QCoreApplication::instance()) return {};
  QWidget* active = QApplication::activeWindow();
  if (active && active != &main_window()) {
    const std::string name = active->objectName().toStdString();
    // The active widget counts only if its object name leads back to that same form.
    if (!name.empty() && find_form(name) == active) return name;
  }
  return {};
}

// Returns 0 when no such window is defined, the same value as for a window defined with no height.
double window_rows(const std::string& name) {
  const CharWindow* w = find_window(name);
  return w ? w->surface().rows() : 0;
}

double window_columns(const std::string& name) {
  const CharWindow* w = find_window(name);
  return w ? w->surface().columns() : 0;
}

// The reference points into the live surface, so later output changes what it shows, and it must
// not be kept past the window's release.
const CharSurface& output_surface() {
  if (const CharWindow* w = top_window()) return w->surface();
  return screen();
}

double output_rows() { return output_surface().rows(); }
double output_columns() { return output_surface().columns(); }
CharFont output_font() { return output_surface().font(); }

void clear_output() {
  change_output([](CharSurface& s) { s.clear(); });
}

void write_at(double row, double column, const std::string& text, const std::optional<CharFont>& font) {
  // Without a font the text takes that of the surface it lands on, which is known only once the
  // output window has been chosen.
  change_output([&](CharSurface& s) { s.write_at(row, column, text, font.value_or(s.font())); });
}

void write_line(const std::string& text) {
  change_output([&](CharSurface& s) { s.write_line(text); });
}

void draw_line(double from_row, double from_column, double to_row, double to_column, const Pen& pen) {
  change_output([&](CharSurface& s) { s.line(from_row, from_column, to_row, to_column, pen); });
}

void draw_box(double top, double left, double bottom, double right, const Pen& pen, std::optional<Rgb> fill) {
  change_output([&](CharSurface& s) { s.box(top, left, bottom, right, pen, fill); });
}

const CharSurface& screen_surface() { return screen(); }

}  // namespace desktop
