// A page of a page frame (CQVTab): a container of protocol controls, shown when its page
// is the active one. Field n of a page is the control at position n + qvctrlskip; the page
// classes of generated forms set qvctrlskip (0 here).
#pragma once

#include <QWidget>
#include <string>

#include "platform/forms/container.h"
#include "runtime/qvform/controls/cqvcontrol.h"

class CQVTab;

class CQVTabPage : public QWidget, public CQVControl, public forms::Container {
 public:
  explicit CQVTabPage(CQVTab* frame);
  ~CQVTabPage() override;

  int qv_last_focus = -1;  // tab index of the page's control that last had the focus
  int qvctrlskip = 0;      // the leading controls that are no tab stops

  forms::Form* form() override { return CQVControl::form(); }
  forms::Container* as_container() override { return this; }
  CQVTab* frame() const { return frame_; }
  // The page's logical number in its frame; 0 once it is removed.
  int PageOrder() const;

  std::string Caption() const;
  void SetCaption(const std::string& caption);

  // Borders the page's grids in the page's colours.
  void Init() override;
  bool CanActivate() override { return true; }
  bool IsActive() override { return true; }
  // With an active control on the page, the focus goes to the first one by the frame's
  // walk, and the page itself keeps none.
  void GotFocus() override;
  bool ThereAreActiveControls();
  // Ctrl+Tab (148 with shift 2) makes the next page active, the first after the last,
  // validating nothing.
  void KeyPress(int key_code, int shift) override;
  // The page became the active one: the focus walk, the marks of the frame, the bold caption.
  virtual void Activate();
  virtual void Deactivate();
  void ActivateFirstGrid(int page);
  // Reloads the grids of the page once after the form asked for a refresh.
  void RefreshPageGrids(int page);
  void SaveFocus(int tab_index) override;
  bool InitLevel(int level) override;
  void Refresh() override;

  void LoadOld() override {}
  void LoadObj(int) override {}
  bool ValidObj() override { return true; }
  void UpdObj(const std::string&) override {}
  void SetTabOrder() override {}

 private:
  CQVTab* frame_;
};
