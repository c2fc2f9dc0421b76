// The shared run settings: the variables that the entry creates and every module of the
// run reads, under the names the program has always given them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct SharedVars {
  // Start-up settings.
  std::string qv_global_date = "BRITISH";
  // The global clock of date-time texts: 12 for the 12-hour clock, any other number 24 hours.
  double qv_hours = 24;
  std::string qv_dvc = "SCR";
  double qv_mdlnum = 1;
  double qv_mdlwrk = 4;
  std::string qv_msgl = "spa";
  bool response = false;
  std::string qv_mdlname = "Nombre del modelo";
  std::string qv_mdldate = "Fecha creación";
  std::string qv_mnu_fil = "MREODB";
  std::string qv_mnu_tit = "Produccion";
  std::string qv_curr_main;
  double qv_nsoaperr = 0;
  std::string qv_ssoaperrmsg;
  double qv_nlocread = 0;
  std::shared_ptr<class QVCollection> qv_collocations;  // the web-service locations, once read
  bool usercancel = false;
  bool qvexitint = false;
  bool qvstatbar = true;
  std::string qv_prnt_w;
  bool qvreadevents = false;
  std::string qv_font = "MS Sans serif";
  std::string qv_font2 = "MS Sans Serif";
  double qv_sfont = 8;
  double qvs_blen = 2;
  double qvsx = 0;  // average character width of qv_font at qv_sfont, in pixels
  double qvsy = 0;  // character height of qv_font at qv_sfont, in pixels
  double qv_ccoorx = 0, qv_ecoorx = 0, qv_rcoorx = 0;
  double qv_ccoory = 0, qv_ecoory = 0, qv_rcoory = 0;

  // The datastore layer's variables.
  bool qvconnected = false;
  bool qvcsrc = false;
  bool connid = false;
  bool qv_sel = false;
  short hconn_default = -1;
  double qv_err = 0;
  double qv_eop = 0;
  double qv_dbe = 0;
  std::string qv_dbt;
  std::string qvcserh;
  std::string qv_ope;
  std::string qv_etb;

  // Set by the lock step when the database is in use by another run; read by the window.
  double qv_reorg_status = 0;

  // Seconds for which a locked statement is repeated before the run gives up on it.
  double qv_lock_bound = 60;
};

// The one set of shared variables of the run.
SharedVars& shared();

// A value as a saved-variables file holds it.
using SavedValue = std::variant<std::string, double, bool>;

enum class Restored { done, unknown_name, wrong_kind, out_of_range, not_restorable };

// Replaces the start-up setting of that name (any case), or qv_lock_bound, with value;
// changes nothing when no setting has the name, the value is of another kind or out of the
// setting's range, or the name is one of the other shared variables (not_restorable).
Restored restore_shared(const std::string& name, const SavedValue& value);
