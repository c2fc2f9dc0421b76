// The menu model of a generated form: the pads, bars, system bars and separators that the
// form wants on the system menu bar, kept as options in the order of adding and rendered
// in one pass. A pad must be added before the bars of its popup, and a bar that opens a
// sub-popup before the bars of that sub-popup.
//
// The model is a non-visual member of the form: it answers the control protocol but never
// takes the focus, so the form's walks pass over it.
#pragma once

#include <QWidget>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/qvform/controls/cqvcontrol.h"
#include "runtime/qvform/menus/qvmenuoption.h"

class QVMenuBar : public QWidget, public CQVControl {
 public:
  explicit QVMenuBar(forms::Container* parent);
  ~QVMenuBar() override;

  // Removes every option; the system menu bar is not touched.
  void clearOptions();
  // True when the name of some option begins with the text (any case).
  bool existsOption(const std::string& name) const;
  // The option of that identifier (any case); nullptr when there is none.
  QVMenuOption* option(const std::string& name) const;
  int option_count() const { return static_cast<int>(options_.size()); }

  // Saves the system menu bar on the menu stack, empties it and switches it on.
  void Reset();
  bool isActive() { return true; }
  bool canActivate() { return true; }
  // Empties the system menu bar; the model is not touched.
  void Clear();
  // Applies one setting clause to the system menu bar, any case: "ON", "OFF",
  // "AUTOMATIC" (shown while it has pads), "TO DEFAULT" (the default bar back). Any other
  // text is error 10; nothing else is ever run.
  void Set(const std::string& setting);

  // Each adds an option under the identifier, unless an option of exactly that identifier
  // (any case) is there already: options are never changed by adding them again.
  void AddPad(const std::string& id, const std::string& pad_name, const std::string& popup,
              const std::string& caption, int enabled, const std::string& shortcut);
  void AddBar(const std::string& id, const std::string& popup, int bar, const std::string& caption, int enabled,
              const std::string& shortcut, const std::string& command);
  void AddPopUpBar(const std::string& id, const std::string& popup, int bar, const std::string& caption,
                   int enabled, const std::string& shortcut, const std::string& binding,
                   const std::string& sub_popup);
  void AddSystemBar(const std::string& id, const std::string& popup, const std::string& system_bar,
                    const std::string& caption, int enabled, const std::string& shortcut);
  void AddSeparatorBar(const std::string& id, const std::string& popup, int bar);

  // Renders every option in the order of adding.
  void Render();

  // The control protocol: nothing to load, validate or keep. The protocol's own activity
  // questions answer false, so no walk ever stops here.
  bool CanActivate() override { return false; }
  bool IsActive() override { return false; }
  void LoadOld() override {}
  void LoadObj(int) override {}
  void UpdObj(const std::string&) override {}
  void ClearLevel() override {}
  void SetTabOrder() override {}
  void SetFocus() override {}
  bool ValidObj() override { return true; }
  bool InitLevel(int) override { return true; }
  bool CheckTables() override { return true; }
  void Init() override {}

 private:
  // The new option under id, or nullptr when one of that identifier is there already.
  QVMenuOption* add(const std::string& id);

  std::vector<std::pair<std::string, std::unique_ptr<QVMenuOption>>> options_;
};
