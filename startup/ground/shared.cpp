/*
 * Keeps the run's single SharedVars and lets a saved value replace one of its settings by name.
 * restore_shared normalises the name, finds its setter in a table and runs it. Each setter holds a
 * pointer to one member and checks the value before assigning it, so a refused value leaves the
 * setting as it was. The result tells the caller why nothing was changed.
 */
#include "startup/ground/shared.h"

#include <cmath>
#include <functional>
#include <map>

#include "platform/values/text.h"

SharedVars& shared() {
  // Built on the first call, so static initialisers in other source files can already use it.
  static SharedVars vars;
  return vars;
}

namespace {

using Setter = std::function<Restored(SharedVars&, const SavedValue&)>;

template <class T>
Setter set(T SharedVars::*member) {
  return [member](SharedVars& v, const SavedValue& value) {
    // get_if does not convert: the number 1 for QVSTATBAR, whose member is a bool, gives
    // wrong_kind.
    const T* p = std::get_if<T>(&value);
    if (!p) return Restored::wrong_kind;
    v.*member = *p;
    return Restored::done;
  };
}

// A number within [low, high], and a whole one when whole.
Setter set_number(double SharedVars::*member, double low, double high, bool whole = false) {
  return [=](SharedVars& v, const SavedValue& value) {
    const double* p = std::get_if<double>(&value);
    if (!p) return Restored::wrong_kind;
    // The finite test is needed because NaN fails neither range comparison. Both bounds are
    // allowed: QV_HOURS, whole from 0 to 24, takes 24 but refuses 25 and 12.5 as out_of_range.
    if (!std::isfinite(*p) || *p < low || *p > high || (whole && *p != std::floor(*p))) return Restored::out_of_range;
    v.*member = *p;
    return Restored::done;
  };
}

// The start-up settings, which a saved-variables file may set, and the lock bound. Numbers
// are held to what their users can take: model numbers fit the copy-model table, a font
// size and the screen coordinates fit a screen.
const std::map<std::string, Setter>& setters() {
  // Keys must be in upper case, since restore_shared looks up the upper-cased name; any other
  // spelling would never be found.
  static const std::map<std::string, Setter> table = {
      {"QV_GLOBAL_DATE", set(&SharedVars::qv_global_date)},
      {"QV_HOURS", set_number(&SharedVars::qv_hours, 0, 24, true)},
      {"QV_DVC", set(&SharedVars::qv_dvc)},
      {"QV_MDLNUM", set_number(&SharedVars::qv_mdlnum, 0, 99999, true)},
      {"QV_MDLWRK", set_number(&SharedVars::qv_mdlwrk, 0, 99999, true)},
      {"QV_MSGL", set(&SharedVars::qv_msgl)},
      {"RESPONSE", set(&SharedVars::response)},
      {"QV_MDLNAME", set(&SharedVars::qv_mdlname)},
      {"QV_MDLDATE", set(&SharedVars::qv_mdldate)},
      {"QV_MNU_FIL", set(&SharedVars::qv_mnu_fil)},
      {"QV_MNU_TIT", set(&SharedVars::qv_mnu_tit)},
      {"QV_CURR_MAIN", set(&SharedVars::qv_curr_main)},
      {"QV_NSOAPERR", set_number(&SharedVars::qv_nsoaperr, 0, 1e6, true)},
      {"QV_SSOAPERRMSG", set(&SharedVars::qv_ssoaperrmsg)},
      {"QV_NLOCREAD", set_number(&SharedVars::qv_nlocread, 0, 1e6, true)},
      {"USERCANCEL", set(&SharedVars::usercancel)},
      {"QVEXITINT", set(&SharedVars::qvexitint)},
      {"QVSTATBAR", set(&SharedVars::qvstatbar)},
      {"QV_PRNT_W", set(&SharedVars::qv_prnt_w)},
      {"QVREADEVENTS", set(&SharedVars::qvreadevents)},
      {"QV_FONT", set(&SharedVars::qv_font)},
      {"QV_FONT2", set(&SharedVars::qv_font2)},
      {"QV_SFONT", set_number(&SharedVars::qv_sfont, 1, 200)},
      {"QVS_BLEN", set_number(&SharedVars::qvs_blen, 0, 10)},
      {"QV_CCOORX", set_number(&SharedVars::qv_ccoorx, -1000, 1000)},
      {"QV_ECOORX", set_number(&SharedVars::qv_ecoorx, -1000, 1000)},
      {"QV_RCOORX", set_number(&SharedVars::qv_rcoorx, -1000, 1000)},
      {"QV_CCOORY", set_number(&SharedVars::qv_ccoory, -1000, 1000)},
      {"QV_ECOORY", set_number(&SharedVars::qv_ecoory, -1000, 1000)},
      {"QV_RCOORY", set_number(&SharedVars::qv_rcoory, -1000, 1000)},
      {"QV_LOCK_BOUND", set_number(&SharedVars::qv_lock_bound, 0, 86400)},
  };
  return table;
}

// The other shared variables: the datastore layer's state, which a file may not set.
bool kept_from_files(const std::string& upper_name) {
  // The list only decides the answer: a name missing here is still refused, but as unknown_name.
  static const char* const names[] = {
      "QVCONNECTED", "QVCSRC",  "CONNID", "QV_SEL", "HCONN_DEFAULT",   "QV_ERR", "QV_EOP", "QV_DBE",
      "QV_DBT",      "QVCSERH", "QV_OPE", "QV_ETB", "QV_REORG_STATUS", "QVSX",   "QVSY",   "QV_COLLOCATIONS"};
  for (const char* n : names)
    if (upper_name == n) return true;
  return false;
}

}  // namespace

Restored restore_shared(const std::string& name, const SavedValue& value) {
  // " qv_hours " becomes QV_HOURS and is found; "qv_err" has no setter but is a listed name, so it
  // gives not_restorable.
  const std::string key = values::upper(values::alltrim(name));
  const auto it = setters().find(key);
  if (it == setters().end()) return kept_from_files(key) ? Restored::not_restorable : Restored::unknown_name;
  return it->second(shared(), value);
}
