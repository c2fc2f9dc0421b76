/*
 * Carries out the row operations and the position keeping that grids over a temporary table share.
 * The constructor binds the fields to property names; SF works on the table named by qv_sfalias
 * and puts the caller's work area back, while SaveGridPos and RestoreGridPos leave that table
 * selected and meet in qv_savedpos.
 */
#include "runtime/qvform/grids/subfile_base.h"

#include "platform/tables/tables.h"
#include "runtime/qvform/form/qvform.h"
#include "runtime/qvform/grids/grid_rows.h"

SubfileBase::SubfileBase(QWidget* widget, forms::Container* parent, std::string base_class, int declares)
    : CQVControl(widget, parent, std::move(base_class), declares) {
  forms::Properties& p = properties();
  p.bind("qv_lastvld1", qv_lastvld1);
  p.bind("qv_sfalias", qv_sfalias);
  p.bind("qv_sfname", qv_sfname);
  p.bind("qv_sf_lines", qv_sf_lines);
  p.bind("qv_gridtbl", qv_gridtbl);
  p.bind("qv_loadall", qv_loadall);
  p.bind("qv_old_row", qv_old_row);
  p.bind("qv_all_loaded", qv_all_loaded);
  p.bind("qv_cupos", qv_cupos);
  p.bind("qv_rec_loaded", qv_rec_loaded);
  p.bind("qv_rec_modif", qv_rec_modif);
  p.bind("qv_key_modif", qv_key_modif);
  p.bind("qv_ins_row", qv_ins_row);
  p.bind("qv_del_rec", qv_del_rec);
  p.bind("qv_refreshkeeppos", qv_refreshkeeppos);
  p.bind("qv_last_focus", qv_last_focus);
  p.bind("qv_focusingrid", qv_focusingrid);
  p.bind("qv_lastkey", qv_lastkey);
  p.bind("qv_destroy", qv_destroy);
  p.bind("qv_sort_ix", qv_sort_ix);
  p.bind("qv_same_row", qv_same_row);
  p.bind("qv_can_changerow", qv_can_changerow);
  p.bind("qv_auto_go_top", qv_auto_go_top);
  p.bind("qv_sf_delete", qv_sf_delete);
  p.bind("qv_need_load", qv_need_load);
  p.bind("qv_savedpos", qv_savedpos);
  p.bind("qv_allowclicksort", qv_allowclicksort);
  p.bind("qv_dynamicforecolor", qv_dynamicforecolor);
  p.bind("qv_dynamicbackcolor", qv_dynamicbackcolor);
  p.bind("qv_sb_row", qv_sb_row);
  p.bind("qv_restore_after_load", qv_restore_after_load);
}

// A control without a form takes the focus too.
void SubfileBase::QVSetFocus() {
  if (QVForm* f = thisform(); f == nullptr || f->qv_setfocus_allowed) SetFocus();
}

// DeleteTemp is virtual; the flag tells it that the control is going away.
void SubfileBase::Destroy() {
  qv_destroy = true;
  DeleteTemp();
  qv_destroy = false;
}

// end is only ever set to 1, so the caller clears it first. The test for it runs before remember
// goes out of scope, while the table that the operation selected is still current.
void SubfileBase::SF(int operation, int& end) {
  grid_rows::RememberCurrent remember;
  switch (operation) {
    case 3: loadvar(); break;
    case 4: savetemp(); break;
    case 8:
      tables::select(qv_sfalias);
      tables::current()->go_top();
      break;
    case 9:
      tables::select(qv_sfalias);
      tables::current()->skip(1);
      break;
    case 10: {
      tables::select(qv_sfalias);
      tables::Table& temp = *tables::current();
      // Nothing is deleted or counted at the end of the table, but the break still reaches the
      // test below, so end becomes 1.
      if (temp.eof()) break;
      grid_rows::delete_and_land(temp);
      qv_sf_delete = true;
      ++qv_del_rec;
      Refresh();
      break;
    }
    // An unknown operation leaves end alone.
    default: return;
  }
  if (const tables::Table* t = tables::current(); t != nullptr && t->eof()) end = 1;
}

void SubfileBase::SaveFocus(int tab_index) {
  qv_last_focus = tab_index;
  tell_parent_focus();
}

void SubfileBase::SaveGridPos() {
  tables::select(qv_sfalias);
  qv_savedpos = static_cast<int>(grid_rows::recno(*tables::current()));
}

void SubfileBase::RestoreGridPos() {
  tables::select(qv_sfalias);
  tables::Table& temp = *tables::current();
  // The upper bound matters when the table was refilled with fewer rows: a saved 12 in a table of
  // 8 records leaves the pointer where it is.
  if (qv_savedpos != 0 && static_cast<std::uint32_t>(qv_savedpos) != grid_rows::recno(temp) &&
      static_cast<std::uint32_t>(qv_savedpos) <= temp.record_count())
    temp.go_to(static_cast<std::uint32_t>(qv_savedpos));
}
