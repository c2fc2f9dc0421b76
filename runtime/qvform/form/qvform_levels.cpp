// QVForm: the level tree, loading and the validation chain.
#include <algorithm>

#include "platform/desktop/dialogs.h"
#include "platform/tables/tables.h"
#include "runtime/qvform/controls/cqvcontrol.h"
#include "runtime/qvform/form/qvform.h"

namespace {

constexpr int kQuestionStyle = desktop::box::kYesNo + desktop::box::kQuestion + 256;  // 292: No is the default

bool contains(const std::vector<int>& levels, int level) {
  return std::find(levels.begin(), levels.end(), level) != levels.end();
}

// The selected work area, selected again when the scope ends.
class KeepArea {
 public:
  KeepArea() : area_(tables::selected()) {}
  ~KeepArea() { tables::select(area_); }
  KeepArea(const KeepArea&) = delete;
  KeepArea& operator=(const KeepArea&) = delete;

 private:
  int area_;
};

}  // namespace

// Reads the tree from the form's named properties: with SubLvl1_n = 2, SubLvl1_1 = 2 and SubLvl1_2
// = 3, level 1 gives {2, 3}. A missing count gives an empty list, and a missing entry is skipped,
// so the result can be shorter than the count.
std::vector<int> QVForm::sub_levels(int level) const {
  std::vector<int> out;
  const std::string n = std::to_string(level);
  const std::optional<forms::Variant> count = properties().get("SubLvl" + n + "_n");
  if (!count) return out;
  for (int i = 1; i <= forms::to_int(*count); ++i) {
    const std::optional<forms::Variant> sub = properties().get("SubLvl" + n + "_" + std::to_string(i));
    if (sub) out.push_back(forms::to_int(*sub));
  }
  return out;
}

bool QVForm::InitLevels(int level) {
  for (forms::Control* c : Controls())
    if (auto* q = dynamic_cast<CQVControl*>(c); q != nullptr && !q->InitLevel(level)) return false;
  return true;
}

// Appends all direct sub-levels as a block, then goes down into each. With 1 over 2 and 3, and 2
// over 4, {1} becomes {1, 2, 3} and then {1, 2, 3, 4}. Entries are reached by index because the
// recursion grows the vector. A cycle in the tree would never end.
void QVForm::LevelsToLoad(int level, std::vector<int>& levels) {
  const std::vector<int> subs = sub_levels(level);
  const std::size_t m = levels.size();
  levels.insert(levels.end(), subs.begin(), subs.end());
  for (std::size_t i = 0; i < subs.size(); ++i) LevelsToLoad(levels[m + i], levels);
}

// Controls of the current level load with the caller's kind, those of the levels below it with
// kind 3. A container on any other level is still called, with the caller's kind.
void QVForm::LoadObj(int kind) {
  std::vector<int> levels{qv_curr_level};
  LevelsToLoad(qv_curr_level, levels);
  const std::vector<forms::Control*> controls = Controls();
  for (forms::Control* c : controls) {
    auto* q = dynamic_cast<CQVControl*>(c);
    if (q == nullptr) continue;
    if (contains(levels, q->qv_level)) {
      if (q->qv_level == levels.front()) {
        q->LoadObj(kind);
      } else {
        // Sub-levels load as in update mode whatever the form's mode is; the mode is put back
        // after each control.
        const std::string mode = qv_mode;
        qv_mode = "UPD";
        q->LoadObj(3);
        qv_mode = mode;
      }
    } else if (q->qv_container_ctrl) {
      q->LoadObj(kind);
    }
  }
}

// Validates the controls after last and before target. Returns -1 to let the focus enter, the
// TabIndex of the control that failed, or the nonzero result of a container. With last 2 and
// target 5 it checks 3 and 4 and leaves qv_lastvld at 4; with last 6 and target 3 the loop does
// not run and qv_lastvld drops to 2.
int QVForm::ValidObj2(int last, int target, int inner) {
  if (target <= 0) return -1;
  if (qv_newlastvld >= last && qv_newlastvld <= target) qv_newlastvld = -1;
  const int area = tables::selected();
  for (int p = last + 1; p <= target; ++p) {
    CQVControl* c = control(p);
    if (c == nullptr) continue;
    // Containers are asked even at the target itself, since the focus may be entering or moving
    // inside them; 0 means go on.
    if (c->qv_container_ctrl) {
      const int result = ValidContainer(p, last + 1, inner, target);
      if (result != 0) return result;
      qv_lastvld = p;
      continue;
    }
    // The control being entered is not validated yet; that happens when the focus moves past it.
    if (p == target) continue;
    qv_vld_level = c->qv_level;
    if (!c->ValidObj()) {
      tables::select(area);
      return c->TabIndex();
    }
    // A request raised during validation ends the chain without a failure; it is cleared here so
    // that it counts once.
    if (qv_end_level_focus > 0) {
      qv_end_level_focus = 0;
      return -1;
    }
    qv_lastvld = p;
  }
  tables::select(area);
  // A container at the target has just set this to target; one less makes the next move forward
  // check it again.
  qv_lastvld = target - 1;
  return -1;
}

// Tells the container how the focus passes it. With first 4: target 4 is IN; with target 6, a
// container at 6 is STEP_INTO, at 4 STEP_OUT and at 5 SKIP_OVER. Entering or skipping resets
// qv_lastpgvld to 0, while the other two kinds keep it.
int QVForm::ValidContainer(int position, int first, int inner, int target) {
  CQVControl* frame = control(position);
  if (frame == nullptr) return 0;
  std::string kind;
  if (first == target) {
    kind = "IN";
  } else if (position == target) {
    kind = "STEP_INTO";
    frame->set_property("qv_lastpgvld", 0.0);
  } else if (position == first) {
    kind = "STEP_OUT";
  } else {
    kind = "SKIP_OVER";
    frame->set_property("qv_lastpgvld", 0.0);
  }
  return frame->ValidContainer(kind, frame->ActivePage(), inner, target);
}

// Covers the level and its direct sub-levels only, not the deeper ones that LevelsToLoad collects.
bool QVForm::CanExitRec(int level, const std::string& question, bool force) {
  std::vector<int> levels{level};
  const std::vector<int> subs = sub_levels(level);
  levels.insert(levels.end(), subs.begin(), subs.end());
  return exit_levels(levels, question, force);
}

// The first unsaved control brings up the question. No returns false with that control still
// unsaved; Yes, or force, marks the controls of these levels as saved. The mode is UPD meanwhile
// and is restored on both ways out.
bool QVForm::exit_levels(const std::vector<int>& levels, const std::string& question, bool force) {
  if (qv_mode == "DLT") return true;
  KeepArea area;
  const std::string mode = qv_mode;
  qv_mode = "UPD";
  bool asked = false;
  for (forms::Control* c : Controls()) {
    auto* q = dynamic_cast<CQVControl*>(c);
    if (q == nullptr || !contains(levels, q->qv_level)) continue;
    const std::optional<forms::Variant> saved = q->get_property("qv_field_saved");
    if (saved && !forms::to_bool(*saved) && !asked && !force) {
      asked = true;
      if (desktop::dialogs().message_box(question, Caption(), kQuestionStyle) == desktop::box::kAnswerNo) {
        qv_mode = mode;
        return false;
      }
    }
    if (saved) q->set_property("qv_field_saved", true);
  }
  qv_mode = mode;
  return true;
}

void QVForm::UpdForm() {
  for (forms::Control* c : Controls())
    if (auto* q = dynamic_cast<CQVControl*>(c)) q->UpdObj(qv_mode);
}

// Returns the number of the first changed record whose old value differs from what the table now
// stores, or 0 when there is none. On 0 the locks taken here stay in place for the write.
int QVForm::Check1Tbl(const std::string& alias) {
  KeepArea area;
  tables::select(alias);
  tables::Table& table = *tables::current();
  const std::vector<std::uint32_t> held = table.locked_records();
  std::vector<std::uint32_t> taken;
  int changed = 0;
  for (const std::uint32_t recno : table.changed_records()) {
    table.go_to(recno);
    if (std::find(held.begin(), held.end(), recno) == held.end() && table.lock_record(recno)) taken.push_back(recno);
    for (const tables::Field& field : table.fields()) {
      if (table.old_value(field.name) != table.stored_value(field.name)) {
        changed = static_cast<int>(recno);
        break;
      }
    }
    if (changed != 0) break;
  }
  // The locks close the gap between this check and the write; a record that someone else
  // changed will not be written, so the locks taken here go.
  if (changed != 0)
    for (const std::uint32_t recno : taken) table.unlock_record(recno);
  return changed;
}

void QVForm::RFlush(const std::string& alias) {
  KeepArea area;
  tables::select(alias);
  tables::flush_all();
}

bool QVForm::CheckTables() {
  for (forms::Control* c : Controls())
    if (auto* q = dynamic_cast<CQVControl*>(c); q != nullptr && !q->CheckTables()) return false;
  return true;
}

// Searches below level only, so InBranch(2, 2) is -1 unless 2 lies under itself; callers compare
// the two levels first.
int QVForm::InBranch(int level, int wanted) {
  for (const int s : sub_levels(level)) {
    if (s == wanted) return s;
    const int below = InBranch(s, wanted);
    if (below != -1) return below;
  }
  return -1;
}

int QVForm::LvlSup(int level) {
  const std::optional<forms::Variant> sup = properties().get("SubLvl_s" + std::to_string(level));
  return sup ? forms::to_int(*sup) : 0;
}

// Climbs from a level towards the root, running AfterAllLevels on each level left, until to is
// reached or lies below. With 1 over 2 and 3, going from 2 to 3 runs it for 2 and stops at 1. A
// refusal ends the climb with false.
bool QVForm::AfterLevel1(int from, int to) {
  if (from == to || InBranch(from, to) != -1) return true;
  if (!AfterAllLevels(from)) return false;
  if (!properties().has("SubLvl_s" + std::to_string(from))) return true;
  return AfterLevel1(LvlSup(from), to);
}

// Walks forward in structure order instead. With 1 over 2 and 3, going from 1 to 3 steps down to 2
// without closing 1, runs AfterAllLevels(2), and nextinstructure then gives 3. A 0 after the last
// level ends it with true.
bool QVForm::AfterLevel2(int from, int to) {
  if (from == 0 || from == to) return true;
  if (InBranch(from, to) != -1) {
    const std::vector<int> subs = sub_levels(from);
    return subs.empty() ? true : AfterLevel2(subs.front(), to);
  }
  if (!AfterAllLevels(from)) {
    SetLockScreen(false);
    return false;
  }
  return AfterLevel2(nextinstructure(from), to);
}
