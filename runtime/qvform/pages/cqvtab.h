// The page frame of generated forms: one control of the form that holds pages, each a
// container of controls. Inside, it runs its own validation walk and focus walk over the
// controls of its pages, so that the form's validation chain and its focus moves cross
// page boundaries in the order of the pages.
//
// The form numbers the pages logically, in the order in which it adds them; the frame
// keeps the map from logical numbers to its physical pages (qvpagemapa). A removed page,
// and a logical number that was skipped when the map grew (entry 0), count as no page
// everywhere: the walks pass over them, so the pages after a removed one are still walked,
// and the active page, qvoldpage, qv_lastpgvld and a page's order are logical numbers.
//
// The tabs are a strip of our own over a stack of pages: they wrap into rows, and the
// active page's caption shows in bold.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/container.h"
#include "runtime/qvform/controls/cqvcontrol.h"

class QStackedWidget;
class TabStrip;
class CQVTabPage;

class CQVTab : public QWidget, public CQVControl, public forms::Container {
 public:
  explicit CQVTab(forms::Container* parent);
  ~CQVTab() override;

  int qvpagecount = 0;                // calls of QvAddPage, less the pages removed
  std::vector<int> qvpagemapa{0};     // entry n (at n - 1): the physical page of logical page n, -1 removed
  int qv_lastpgvld = 0;
  int qv_lastfdvld = 0;
  int qvoldpage = 0;
  bool qv_tab_init = false;

  forms::Form* form() override { return CQVControl::form(); }
  forms::Container* as_container() override { return this; }
  // The form's Tab walk goes through the active page's controls in the frame's place.
  forms::Container* tab_container() const override;

  // Makes a page of a generated page class for the frame.
  using PageClass = std::function<CQVTabPage*(CQVTab*)>;

  void QVSetFocus() override;
  bool CanActivate() override { return true; }
  bool IsActive() override { return true; }
  // The pages' controls first, then the pages, then the frame's own tab order.
  void Init() override;
  void LoadOld() override {}
  void LoadObj(int kind) override { LoadPageObjs(kind, 0); }
  // Loads the controls of the levels being loaded, from the active page on (every page
  // when the form inserts).
  void LoadPageObjs(int kind, int first_level);
  void QVGotFocus() override;
  void QVLostFocus() override {}
  void UpdObj(const std::string& mode) override;
  bool ValidObj() override;
  // The validation walk over the pages: 0 passed, -2 a control failed and has the focus
  // again, -3 a control failed and none could take the focus.
  int ValidContainer(const std::string& kind, int page, int inner, int target) override;
  int CompleteLevel(int level, int page, int field);
  int GetLevel();
  void RestoreFocus() override;
  void SetFocus() override;
  // The focus walk from field of page, go positions on, forward (skip 1) or backward
  // (skip -1). True when a control took the focus or the walk ended where it should.
  bool SetFocusEnabled(int field, int page, int go, int skip);
  void SaveFocus(int tab_index) override;
  void ClearSavedFocus();
  void Refresh() override;
  bool ActivateNextPage();
  bool InitLevel(int level) override;

  // Adds logical page n under name, or adopts the page of that name that is there.
  CQVTabPage* QvAddPage(int n, const std::string& name, const PageClass& page_class = {});
  void QvRemovePage(int n);
  // The physical index (from 1) of the page of that name (any case); 0 for none.
  int PageExist(const std::string& name) const;
  // The page of logical number n; the first physical page when n names none.
  CQVTabPage* QvPages(int n) const;
  // The page of logical number n; nullptr when n names none.
  CQVTabPage* QvPagesPublic(int n) const;
  bool ValidPage(int n) const;
  bool CheckTables() override { return true; }

  // The active page's logical number; 0 when no page is active.
  int ActivePage() const override;
  // Makes logical page n active (its Deactivate and Activate run); false when n names no page.
  bool SetActivePage(int n);
  // The logical number of a page of the frame; 0 for none.
  int logical_of(const CQVTabPage* page) const;
  int PageCount() const { return ControlCount(); }
  // The highest logical number added.
  int last_logical() const { return static_cast<int>(qvpagemapa.size()); }
  TabStrip& tabs() const { return *strip_; }
  void set_caption(CQVTabPage* page, const std::string& caption);
  void set_caption_bold(CQVTabPage* page, bool bold);
  // A page made for the frame takes its place after the others. REQUIRES: called once, by
  // the page's constructor.
  void page_made(CQVTabPage* page);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CQVTabPage* physical(int index) const;
  int physical_of(const CQVTabPage* page) const;
  int entry(int n) const;
  // The live logical page after (step 1) or before (step -1) n; 0 for none.
  int next_live(int n, int step) const;
  void show_physical(int index);

  TabStrip* strip_;
  QStackedWidget* stack_;
  int active_physical_ = 0;
};
