// The status-bar control of the control class library: a status bar whose panels each
// have a text and an enabled state. Once initialised it has two panels: panel 1 sized to
// its text, panel 2 taking the rest of the width.
#pragma once

#include <QStatusBar>
#include <memory>
#include <string>
#include <vector>

class QLabel;

class cqvstatus : public QStatusBar {
  Q_OBJECT

 public:
  // How a panel takes its width.
  static constexpr int kSizeNone = 0;      // its own width
  static constexpr int kSizeSpring = 1;    // whatever the other panels leave
  static constexpr int kSizeContents = 2;  // as wide as its text

  class Panel {
   public:
    explicit Panel(QLabel* label) : label_(label) {}
    const std::string& Text() const { return text_; }
    void SetText(const std::string& text);
    bool Enabled() const { return enabled_; }
    // A disabled panel keeps its text and shows it greyed.
    void SetEnabled(bool enabled);
    int AutoSize() const { return auto_size_; }
    int MinWidth() const { return min_width_; }
    void SetMinWidth(int pixels);
    QLabel* label() const { return label_; }

   private:
    friend class cqvstatus;
    QLabel* label_;
    std::string text_;
    bool enabled_ = true;
    int auto_size_ = kSizeNone;
    int min_width_ = 0;
  };

  // A status bar with one empty panel, initialised at once (Init) as on its creation.
  explicit cqvstatus(QWidget* parent = nullptr);

  // Docked to the bottom of its container.
  int Align = 2;

  // Panel index, counted from 1. Raises a run-time error naming the index when there is
  // no such panel.
  Panel& Panels(int index);
  int PanelCount() const { return static_cast<int>(panels_.size()); }
  // Adds a panel after the last one and returns it.
  Panel& AddPanel();
  void SetAutoSize(int index, int auto_size);

  // Has no effect: the panels keep the status bar's font.
  void SetFont(bool bold, const std::string& name, int size);
  // Sets panel 2's text; the icon is not shown.
  void SetPanelIcon(const std::string& text, const std::string& icon);
  // Makes the two panels: adds panel 2 (spring, at least 1 pixel wide) when there is only
  // one, empties panel 1 and sizes it to its text.
  void Init();

 private:
  std::vector<std::unique_ptr<Panel>> panels_;
};
