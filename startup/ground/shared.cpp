#include "startup/ground/shared.h"

#include <functional>
#include <map>

#include "platform/values/text.h"

SharedVars& shared() {
  static SharedVars vars;
  return vars;
}

namespace {

using Setter = std::function<bool(SharedVars&, const SavedValue&)>;

template <class T>
Setter set(T SharedVars::*member) {
  return [member](SharedVars& v, const SavedValue& value) {
    if (const T* p = std::get_if<T>(&value)) {
      v.*member = *p;
      return true;
    }
    return false;
  };
}

Setter set_short(short SharedVars::*member) {
  return [member](SharedVars& v, const SavedValue& value) {
    if (const double* p = std::get_if<double>(&value)) {
      v.*member = static_cast<short>(*p);
      return true;
    }
    return false;
  };
}

const std::map<std::string, Setter>& setters() {
  static const std::map<std::string, Setter> table = {
      {"QV_GLOBAL_DATE", set(&SharedVars::qv_global_date)},
      {"QV_HOURS", set(&SharedVars::qv_hours)},
      {"QV_DVC", set(&SharedVars::qv_dvc)},
      {"QV_MDLNUM", set(&SharedVars::qv_mdlnum)},
      {"QV_MDLWRK", set(&SharedVars::qv_mdlwrk)},
      {"QV_MSGL", set(&SharedVars::qv_msgl)},
      {"RESPONSE", set(&SharedVars::response)},
      {"QV_MDLNAME", set(&SharedVars::qv_mdlname)},
      {"QV_MDLDATE", set(&SharedVars::qv_mdldate)},
      {"QV_MNU_FIL", set(&SharedVars::qv_mnu_fil)},
      {"QV_MNU_TIT", set(&SharedVars::qv_mnu_tit)},
      {"QV_CURR_MAIN", set(&SharedVars::qv_curr_main)},
      {"QV_NSOAPERR", set(&SharedVars::qv_nsoaperr)},
      {"QV_SSOAPERRMSG", set(&SharedVars::qv_ssoaperrmsg)},
      {"QV_NLOCREAD", set(&SharedVars::qv_nlocread)},
      {"USERCANCEL", set(&SharedVars::usercancel)},
      {"QVEXITINT", set(&SharedVars::qvexitint)},
      {"QVSTATBAR", set(&SharedVars::qvstatbar)},
      {"QV_PRNT_W", set(&SharedVars::qv_prnt_w)},
      {"QVREADEVENTS", set(&SharedVars::qvreadevents)},
      {"QV_FONT", set(&SharedVars::qv_font)},
      {"QV_FONT2", set(&SharedVars::qv_font2)},
      {"QV_SFONT", set(&SharedVars::qv_sfont)},
      {"QVS_BLEN", set(&SharedVars::qvs_blen)},
      {"QV_CCOORX", set(&SharedVars::qv_ccoorx)},
      {"QV_ECOORX", set(&SharedVars::qv_ecoorx)},
      {"QV_RCOORX", set(&SharedVars::qv_rcoorx)},
      {"QV_CCOORY", set(&SharedVars::qv_ccoory)},
      {"QV_ECOORY", set(&SharedVars::qv_ecoory)},
      {"QV_RCOORY", set(&SharedVars::qv_rcoory)},
      {"QVCONNECTED", set(&SharedVars::qvconnected)},
      {"HCONN_DEFAULT", set_short(&SharedVars::hconn_default)},
      {"QV_ERR", set(&SharedVars::qv_err)},
      {"QV_EOP", set(&SharedVars::qv_eop)},
      {"QV_DBE", set(&SharedVars::qv_dbe)},
      {"QV_DBT", set(&SharedVars::qv_dbt)},
      {"QVCSERH", set(&SharedVars::qvcserh)},
      {"QV_OPE", set(&SharedVars::qv_ope)},
      {"QV_ETB", set(&SharedVars::qv_etb)},
      {"QV_REORG_STATUS", set(&SharedVars::qv_reorg_status)},
      {"QV_LOCK_BOUND", set(&SharedVars::qv_lock_bound)},
  };
  return table;
}

}  // namespace

Restored restore_shared(const std::string& name, const SavedValue& value) {
  const auto it = setters().find(values::upper(values::alltrim(name)));
  if (it == setters().end()) return Restored::unknown_name;
  return it->second(shared(), value) ? Restored::done : Restored::wrong_kind;
}
