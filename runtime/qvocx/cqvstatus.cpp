/*
 * Pairs each panel object, which holds the text and settings, with a label that displays them in
 * the status bar. The constructor adds the first panel before Init, which relies on finding
 * exactly one to create the second. Callers count panels from 1, while the vector and Qt's insert
 * position count from 0.
 */
#include "runtime/qvocx/cqvstatus.h"

#include <QLabel>

#include "platform/desktop/errors.h"

namespace {

// Raised for a panel index outside 1 to the number of panels.
constexpr int kNoSuchPanel = 9201;

// Only a spring panel gets a stretch factor and so absorbs spare width.
int stretch_of(int auto_size) { return auto_size == cqvstatus::kSizeSpring ? 1 : 0; }

}  // namespace

void cqvstatus::Panel::SetText(const std::string& text) {
  text_ = text;
  label_->setText(QString::fromStdString(text));
}

void cqvstatus::Panel::SetEnabled(bool enabled) {
  enabled_ = enabled;
  label_->setEnabled(enabled);
}

void cqvstatus::Panel::SetMinWidth(int pixels) {
  min_width_ = pixels;
  label_->setMinimumWidth(pixels);
}

cqvstatus::cqvstatus(QWidget* parent) : QStatusBar(parent) {
  setObjectName("qvsb");
  setSizeGripEnabled(false);
  AddPanel();
  Init();
}

cqvstatus::Panel& cqvstatus::Panels(int index) {
  if (index < 1 || index > PanelCount())
    desktop::raise(kNoSuchPanel, "The status bar has no panel " + std::to_string(index) + ".");
  return *panels_[static_cast<std::size_t>(index - 1)];
}

cqvstatus::Panel& cqvstatus::AddPanel() {
  auto* label = new QLabel(this);
  label->setObjectName(QString("panel%1").arg(PanelCount() + 1));
  addWidget(label, 0);
  // The vector holds pointers, so references to earlier panels stay valid as it grows.
  panels_.push_back(std::make_unique<Panel>(label));
  return *panels_.back();
}

void cqvstatus::SetAutoSize(int index, int auto_size) {
  Panel& panel = Panels(index);
  panel.auto_size_ = auto_size;
  // The status bar fixes a widget's stretch when it is added: add the panel again, in place.
  removeWidget(panel.label_);
  insertWidget(index - 1, panel.label_, stretch_of(auto_size));
  // removeWidget hides the label, so it must be shown again.
  panel.label_->show();
}

void cqvstatus::SetFont(bool, const std::string&, int) {}

void cqvstatus::SetPanelIcon(const std::string& text, const std::string&) { Panels(2).SetText(text); }

void cqvstatus::Init() {
  // A repeated Init leaves panel 2 and its text alone.
  if (PanelCount() == 1) {
    AddPanel();
    SetAutoSize(2, kSizeSpring);
    Panels(2).SetMinWidth(1);
  }
  SetFont(true, "Arial", 8);
  Panels(1).SetText("");
  SetAutoSize(1, kSizeContents);
}
