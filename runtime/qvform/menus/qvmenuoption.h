// One option of a form's menu model: a pad, a bar, a system bar or a separator, and how it
// is rendered on the system menu bar. Its properties are plain members, also reachable by
// name as generated code sets them.
#pragma once

#include <string>

#include "platform/forms/members.h"

class QVForm;

class QVMenuOption {
 public:
  QVMenuOption();
  QVMenuOption(const QVMenuOption&) = delete;
  QVMenuOption& operator=(const QVMenuOption&) = delete;

  std::string qvintname;  // the pad name, the bar number as text, or the system bar name
  std::string type;       // "PAD", "BAR", "SYSBAR" or "SEPBAR"
  std::string shortcut;   // key label ("CTRL+F5"); empty for none
  int visible = 1;        // 0 leaves the option out of rendering
  int checked = 0;        // 1 shows the check mark
  std::string caption;    // "\<" before a letter marks its access key
  std::string pad;        // for bars: the popup that holds the bar
  std::string exec;       // for bars: the statement that choosing the bar runs
  int enabled = 1;
  std::string popupname;  // a pad's popup; for a bar, the sub-popup that it opens

  // The form on which the bars' statements run (the one whose model holds the option);
  // a bar of an option without a form, or whose form is gone, runs nothing.
  void set_owner(QVForm* form) { owner_ = form; }

  void CreatePad(const std::string& pad_name, const std::string& popup, const std::string& caption, int enabled,
                 const std::string& shortcut);
  void CreateBar(const std::string& popup, int bar, const std::string& caption, int enabled,
                 const std::string& shortcut, const std::string& command, const std::string& sub_popup);
  void CreateSystemBar(const std::string& popup, const std::string& system_bar, const std::string& caption,
                       int enabled, const std::string& shortcut);
  void CreateSeparatorBar(const std::string& popup, int bar);

  // Renders the option by its type; an option whose visible is 0 is skipped.
  void Render();
  void RPad(const std::string& pad_name, const std::string& popup, const std::string& caption,
            const std::string& shortcut, int mark, int enabled);
  void RBar(const std::string& popup, int bar, const std::string& caption, const std::string& command,
            const std::string& sub_popup, const std::string& shortcut, int mark, int enabled);
  // The system item's own action; an unknown name is a run-time error. The shortcut of a
  // system bar is not rendered.
  void RSystemBar(const std::string& popup, const std::string& system_bar, const std::string& caption, int mark,
                  int enabled);
  void RSeparatorBar(const std::string& popup, int bar);

  forms::Properties& properties() { return properties_; }

 private:
  QVForm* owner_ = nullptr;
  forms::Properties properties_;
};

// The prompt of a pad or bar: the caption when enabled is not 0; otherwise "\" and the
// caption without its "\<" marks, shown disabled and without an access key.
std::string menu_prompt(const std::string& caption, int enabled);
