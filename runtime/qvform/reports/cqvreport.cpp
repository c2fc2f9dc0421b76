/*
 * Collects a report's parameters in a modal dialog and then runs the report's own code. Run
 * activates the form, which calls Ask once; an Ask that shows the dialog adds its label and input
 * pairs and finishes with EndAsk, which lays them out from their positions among the form's
 * controls. Inputs write to their variables on losing the focus, so the focus has to leave an
 * input before Ok counts. Buttons, close box and refusals all end in ReleaseAll, while qvtoprint
 * and refused_ carry the outcome back to Run.
 */
#include "runtime/qvform/reports/cqvreport.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <algorithm>

#include "platform/desktop/event_loop.h"
#include "platform/forms/text_measure.h"
#include "platform/names/variables.h"
#include "platform/values/text.h"
#include "platform/values/values.h"
#include "runtime/qvform/core/input_mask.h"
#include "startup/ground/errmw.h"
#include "startup/ground/shared.h"

namespace {

// A button of the dialog whose press is a function of the dialog.
class DialogButton : public CQVCommandButton {
 public:
  DialogButton(forms::Container* parent, const char* caption, std::function<void()> press)
      : CQVCommandButton(parent, caption), press_(std::move(press)) {
    setFont(QFont("MS Sans Serif", 8));
    resize(89, 23);
  }
  void Click() override { press_(); }

 private:
  std::function<void()> press_;
};

// A variable that does not exist reads as empty text.
std::string variable_text(const std::string& name) {
  const names::Variable* v = names::find_variable(name);
  return v ? names::to_text(v->value) : std::string();
}

// Assigns the text to the variable, as a number when the variable holds one.
void assign_text(const std::string& name, const std::string& text) {
  // The type held at this moment decides: a number stays a number, with blanks around the typed
  // text removed first, while a missing variable or one of another type receives the text
  // untrimmed.
  const names::Variable* v = names::find_variable(name);
  if (v && std::holds_alternative<double>(v->value)) {
    names::assign_variable(name, values::typed_number(values::alltrim(text)));
    return;
  }
  names::assign_variable(name, text);
}

}  // namespace

// The caption is set first because GetWidth measures it. The label becomes exactly as wide as its
// text, which EndAsk relies on to line up the right edges.
void CQVAskLabel::Init(const std::string& text, int top) {
  SetCaption(text);
  SetTop(top);
  SetWidth(GetWidth());
  SetHeight(forms::line_height(*this) + 2);
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

int CQVAskLabel::GetWidth() const { return forms::text_width(*this, Caption()); }

CQVAskTextBox::CQVAskTextBox(CQVReport* report)
    : QLineEdit(report->container_widget()), forms::Control(this, report, "Textbox"), report_(report) {
  // textEdited reports only the user's edits, so the setText in Init cannot move the focus on.
  QObject::connect(this, &QLineEdit::textEdited, [this] {
    // Filled to its end while full inputs need no confirmation: on to the next input.
    if (report_->confirm_off() && !mask_.empty() && cursorPosition() >= static_cast<int>(qvlength))
      report_->tab_to_next(true);
  });
}

// "@! AAA" gives the format "@!" and the mask "AAA", "@!" alone gives an empty mask, and "999" is
// all mask with no format. Only the first blank separates, so later blanks belong to the mask.
void CQVAskTextBox::SplitPic(const std::string& picture, std::string& mask, std::string& format) {
  if (picture.empty() || picture[0] != '@') {
    mask = picture;
    format.clear();
    return;
  }
  const std::size_t blank = picture.find(' ');
  format = picture.substr(0, blank);
  mask = blank == std::string::npos ? "" : picture.substr(blank + 1);
}

void CQVAskTextBox::Init(int top, const std::string& variable, const std::string& picture) {
  SplitPic(picture, mask_, format_);
  SetTop(top);
  variable_ = variable;
  // The mask goes in before the text, so that the variable's value is fitted into it.
  setInputMask(QString::fromStdString(qt_input_mask(mask_)));
  // Counts the characters of the picture's mask, not of the translated Qt mask and not its UTF-8
  // bytes; the cursor position is compared with this length to tell a full input.
  qvlength = static_cast<double>(QString::fromStdString(mask_).size());
  setText(QString::fromStdString(variable_text(variable)));
  SetWidth(GetWidth(mask_));
  SetHeight(19);  // one row of the dialog, 20 pixels apart
}

int CQVAskTextBox::GetWidth(const std::string& mask) const {
  const int length = static_cast<int>(QString::fromStdString(mask).size());
  return forms::text_width(*this, "D") * std::max(static_cast<int>(qvlength), length) + 10;
}

void CQVAskTextBox::LostFocus() {
  std::string value = text().toStdString();
  // Only the stored value is raised to upper case; the box keeps what was typed. Going through
  // QString converts accented letters too, which a byte-wise conversion would miss.
  if (format_.find('!') != std::string::npos) value = QString::fromStdString(value).toUpper().toStdString();
  assign_text(variable_, value);
}

CQVAskComboBox::CQVAskComboBox(forms::Container* parent)
    : QComboBox(parent->container_widget()), forms::Control(this, parent, "Combobox") {
  setEditable(false);  // a drop-down list: the user only picks an item
}

// "Si;S;No;N" gives the descriptions Si, No and the values S, N. A blank inside a description also
// switches, so "Not yet;N" gives the descriptions Not, N and the value yet. A separator after a
// value opens another description, so there can be one description more than values; an empty
// range gives one empty item with an empty value.
void CQVAskComboBox::ParseRange(const std::string& range, std::vector<std::string>& descriptions,
                                std::vector<std::string>& values) {
  descriptions.assign(1, "");
  values.clear();
  bool in_description = true;
  for (char c : range) {
    if (c == ';' || c == ' ') {
      if (in_description)
        values.emplace_back();
      else
        descriptions.emplace_back();
      in_description = !in_description;
    } else {
      (in_description ? descriptions.back() : values.back()) += c;
    }
  }
  if (values.empty()) values.emplace_back();  // the first item always has a value
}

void CQVAskComboBox::Init(int top, const std::string& variable, const std::string& range) {
  std::vector<std::string> descriptions;
  ParseRange(range, descriptions, qv_data);
  // Marks the items that have a value of their own, so that leaving the list on a last description
  // without one does not touch the variable or read past qv_data.
  has_value_.assign(descriptions.size(), false);
  for (std::size_t k = 0; k < descriptions.size(); ++k) {
    has_value_[k] = k < qv_data.size();
    addItem(QString::fromStdString(descriptions[k]));
  }
  SetTop(top);
  qvcontrolsource = variable;
  SetWidth(GetWidth());
  SetHeight(19);  // one row of the dialog, 20 pixels apart
  SetValue();
}

int CQVAskComboBox::GetWidth() const {
  int longest = 0;
  for (int k = 0; k < count(); ++k) longest = std::max(longest, static_cast<int>(itemText(k).size()));
  return forms::text_width(*this, "D") * longest + 8 + 40 + 20;
}

void CQVAskComboBox::SetValue() {
  const std::string current = values::rtrim(variable_text(qvcontrolsource));
  // The loop goes on after a match, which makes the last duplicate win. Without a match the
  // selection stays as it was, and leaving the list then writes that item's value.
  for (std::size_t k = 0; k < qv_data.size() && k < static_cast<std::size_t>(count()); ++k)
    if (values::rtrim(qv_data[k]) == current) setCurrentIndex(static_cast<int>(k));
}

void CQVAskComboBox::LostFocus() {
  const int k = currentIndex();
  if (k < 0 || k >= static_cast<int>(has_value_.size()) || !has_value_[k]) return;
  assign_text(qvcontrolsource, qv_data[k]);
}

// Passing true switches on the automatic move to the next input when one is full.
CQVReport::CQVReport(bool confirm_mode) : confirm_off_(confirm_mode) {
  setWindowModality(Qt::ApplicationModal);
  move(-1000, -1000);  // out of sight until EndAsk centres it
  // The frame, Ok and Cancel must be created first and in this number: EndAsk finds the asks by
  // position, starting at control 4.
  qv_rct = new CQVRect(this);
  qv_rct->SetName("qv_rct");
  qv_rct->SetTop(5);
  qv_rct->SetLeft(5);
  qv_ok = new DialogButton(this, "Ok", [this] {
    qvtoprint = true;
    ReleaseAll();
  });
  qv_ok->SetName("qv_ok");
  qv_ok->setDefault(true);
  qv_cancel = new DialogButton(this, "Cancel", [this] {
    qvtoprint = false;
    ReleaseAll();
  });
  qv_cancel->SetName("qv_cancel");
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  QObject::connect(escape, &QShortcut::activated, [this] { qv_cancel->click(); });
  // Enter presses the focused button, and Ok from anywhere else once the input it leaves
  // has let the focus go (so the ask's variable holds what was typed).
  for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
    auto* enter = new QShortcut(QKeySequence(key), this);
    QObject::connect(enter, &QShortcut::activated, [this] {
      if (auto* button = dynamic_cast<QPushButton*>(QApplication::focusWidget()); button && isAncestorOf(button))
        return button->click();
      if (move_focus(qv_ok)) qv_ok->click();
    });
  }
}

bool CQVReport::Run() {
  Activate();
  // An Ask that has already called ReleaseAll leaves nothing to wait for; entering the loop then
  // would wait for an end that has already happened.
  if (!ended_ && !refused_) {
    loop_ = true;
    desktop::read_events();  // until ReleaseAll ends it
    loop_ = false;
  }
  const bool confirmed = qvtoprint && !refused_;
  if (confirmed) {  // the report's own code, with the variables as the user left them
    InitRPT();
    Layout();
  }
  // Written again because the report's code can change qvtoprint, and Destroy derives usercancel
  // from it.
  qvtoprint = confirmed;
  Release();
  return confirmed;
}

void CQVReport::Activate() {
  if (!qv_init_activate) return;
  // Cleared before Ask runs, so that an activation while the dialog is being shown does not ask a
  // second time.
  qv_init_activate = false;
  Ask();
}

void CQVReport::Destroy() { shared().usercancel = !qvtoprint; }

void CQVReport::QueryUnload() {
  qvtoprint = false;
  shared().usercancel = true;
  NoDefault();  // the dialog is released when its loop has ended
  ReleaseAll();
}

void CQVReport::Ask() {
  qvtoprint = true;
  ReleaseAll();
}

template <class Input, class... A>
void CQVReport::add_ask(const std::string& text, const char* prefix, A&&... args) {
  // Tested before counting: with 98 asks the next one becomes number 99, and the one after it is
  // refused. refused_ stays set, so EndAsk ends the dialog and Run neither shows it nor prints.
  if (qvlastask >= 99) {
    refused_ = true;
    qv_errmw("A report asks for at most 99 parameters; \"" + text + "\" is one too many.");
    return;
  }
  // The number gives both names and row: the third ask is qv_l3 with qv_tb3 or qv_cb3, at top 60.
  const int n = static_cast<int>(++qvlastask);
  auto* label = new CQVAskLabel(this);
  label->SetName("qv_l" + std::to_string(n));
  label->Init(text, n * 20);
  label->SetVisible(true);
  Input* input;
  // The text box needs the report itself, for confirm_off and tab_to_next, while the list takes
  // any container.
  if constexpr (std::is_same_v<Input, CQVAskTextBox>)
    input = new CQVAskTextBox(this);
  else
    input = new CQVAskComboBox(this);
  input->SetName(prefix + std::to_string(n));
  input->Init(n * 20, std::forward<A>(args)...);
  input->SetVisible(true);
}

void CQVReport::AddAsk(const std::string& text, const std::string& variable, const std::string& picture) {
  add_ask<CQVAskTextBox>(text, "qv_tb", variable, picture);
}

void CQVReport::AddAskCombo(const std::string& text, const std::string& variable, const std::string& range) {
  add_ask<CQVAskComboBox>(text, "qv_cb", variable, range);
}

void CQVReport::EndAsk() {
  const int n = static_cast<int>(qvlastask);
  // A refusal for too many asks has already shown its message, so only the empty dialog gets one
  // here.
  if (n < 1 || refused_) {
    if (n < 1) qv_errmw("A report with a dialog asks for at least one parameter.");
    refused_ = true;
    ReleaseAll();
    return;
  }
  // The asks stand after the frame and the two buttons: label, input, label, input ...
  std::vector<forms::Control*> labels, inputs;
  // With two asks the labels are controls 4 and 6 and the inputs 5 and 7.
  for (int k = 0; k < n; ++k) {
    labels.push_back(control_at(4 + 2 * k));
    inputs.push_back(control_at(5 + 2 * k));
  }
  int wl = 0, wr = 0;
  for (int k = 0; k < n; ++k) {
    wl = std::max(wl, static_cast<CQVAskLabel*>(labels[k])->GetWidth());
    wr = std::max(wr, inputs[k]->Width());
  }
  // The wider of the asks and the button row decides. With labels up to 80, inputs up to 120 and
  // two buttons of 89, that is max(200, 188) + 40 = 240.
  const int width = std::max(wl + wr, qv_ok->Width() + qv_cancel->Width() + 10) + 40;
  const int height = n * 20 + labels[0]->Height() + qv_ok->Height() + 20;
  resize(width, height);
  // Centring uses the dialog's own rectangle, so it has to follow the resize.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  for (int k = 0; k < n; ++k) {
    // Right edges meet at wl + 20, where the inputs begin: with wl 80, a label 50 wide starts at
    // 50 and ends at 100.
    labels[k]->SetLeft(wl - labels[k]->Width() + 20);
    inputs[k]->SetLeft(wl + 20);
  }
  const int button_top = n * 20 + labels[0]->Height() + 10;
  qv_ok->SetTop(button_top);
  qv_ok->SetLeft(width / 2 - qv_ok->Width() - 10);
  qv_cancel->SetTop(button_top);
  qv_cancel->SetLeft(width / 2 + 10);
  qv_rct->SetWidth(width - 10);
  qv_rct->SetHeight(height - 10);
  Show();
  if (ControlCount() >= 5) move_focus(control_at(5));
}

void CQVReport::ReleaseAll() {
  // Several ways of ending can follow one another; only the first has an effect. The event loop is
  // stopped only while Run is in its own, so an Ask that ends early leaves the caller's loop
  // alone.
  if (ended_) return;
  ended_ = true;
  Hide();
  if (loop_) desktop::clear_events();
}
