// Real input for the tests that run on an X server (the programs labelled xvfb): xdotool
// sends the keys and clicks, and the application handles its events meanwhile, since what
// is sent may open a modal window that runs an event loop of its own. Every wait is bounded.
#pragma once

#include <QPoint>
#include <QStringList>

class QWidget;

namespace x_input {

// True when the tests run on an X server; the tests skip otherwise.
bool on_x_server();

// Runs xdotool with the arguments, then lets the application handle what it sent. A test
// failure (and false) when xdotool is missing, fails, or has not ended within ten seconds.
bool xdotool(const QStringList& args);

// A key or key combination by xdotool's name ("Tab", "shift+Tab", "ctrl+Tab", "Return").
bool key(const QString& name);
// Types the text key by key.
bool type(const QString& text);
bool mouse_to(QPoint global);
// A click with the button (1 left, 3 right) at a point of the widget (its centre by default).
bool click(QWidget* widget, int button = 1, QPoint at = {-1, -1});
bool click_at(QPoint global, int button = 1);

// Writes a picture of the whole screen as <name>.png into the folder that QV_SCREENSHOTS
// names, to look at; does nothing without it.
void screenshot(const QString& name);

}  // namespace x_input
