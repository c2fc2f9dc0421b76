/*
 * Starts the program and runs it to its end: menu() registers the named programs, fills the shared
 * variables, prepares the main window and installs the error handler, then either runs the
 * reorganisation unattended or shows the menu. The shared variables carry the settings between
 * these stages, so their defaults are set before the saved values are restored and before the
 * window and the reorganisation read them. Both paths meet again at the disconnect.
 */
#include "startup/entry.h"

#include <csignal>
#include <fstream>
#include <sstream>

#include "datastore/connection.h"
#include "datastore/qvdatadc.h"
#include "fiscal/xcrypto/decpki.h"
#include "platform/desktop/dialogs.h"
#include "platform/desktop/errors.h"
#include "platform/desktop/event_loop.h"
#include "platform/desktop/files.h"
#include "platform/desktop/main_window.h"
#include "platform/names/names.h"
#include "platform/utility/utility.h"
#include "platform/values/text.h"
#include "platform/values/values.h"
#include "runtime/qvshellf/qvdclshl.h"
#include "schema/indexes/indices.h"
#include "startup/error_handler.h"
#include "startup/export.h"
#include "startup/ground/errmw.h"
#include "startup/ground/shared.h"
#include "startup/interactive.h"
#include "startup/lock_steps.h"
#include "startup/main_menu.h"
#include "startup/messages.h"
#include "startup/reorg_window.h"
#include "startup/saved_vars.h"

namespace {

// Reads the bytes unchanged, without line-end conversion; a file that cannot be opened gives an
// empty text.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A missing file is normal and leaves the defaults in place. Problems found while restoring are
// gathered into one message, one per line, and start-up then continues.
void restore_posky() {
  const auto file = desktop::find_file("QV_posky.DAT");
  if (!file) return;
  const std::vector<std::string> problems = restore_saved_vars(read_file(*file));
  if (problems.empty()) return;
  std::string text = "QV_posky.DAT:";
  for (const std::string& p : problems) text += "\n" + p;
  qv_errmw(text);
}

}  // namespace

void keep_running_on_output_errors() {
  std::signal(SIGPIPE, SIG_IGN);  // the echo then ends, the run goes on
  std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails as a write error
}

bool nogui_requested(const std::optional<std::string>& qv_gui) {
  return qv_gui && values::istarts_with(*qv_gui, "-NOGUI");
}

// The limits are exclusive: a width of 1000 gives size 11 and 1001 gives 13, while 700 still gives
// size 8 with the factor 2.
ScreenFont screen_font_for(int screen_width) {
  if (screen_width > 1000) return {13, 1.8};
  if (screen_width > 700) return {11, 1.8};
  return {8, 2};
}

void qvincludes() {
  QVDCLSHL();
  decpki();
}

void register_programs() {
  names::programs().add("QV_UPGRW", qv_upgrw);
  names::programs().add("QV_CREAW", QV_CREAW);
  names::programs().add("QV_EXPOW", qv_expow);
  names::programs().add("QV_INTEW", qv_intew);
  names::programs().add("QVDestroyAll", QVDestroyAll);
  register_lock_steps();
  schema::register_schema_programs();
}

int menu(const std::optional<std::string>& qv_gui) {
  const bool nogui = nogui_requested(qv_gui);
  SharedVars& v = shared();
  install_message_outputs();
  // Registration comes before the shutdown hook, which looks up QVDestroyAll by name when it runs.
  register_programs();

  desktop::set_shutdown_hook([] { names::programs().run("QVDestroyAll"); });
  qvincludes();
  qvdatadc();

  v.qv_global_date = "BRITISH";
  v.response = false;
  v.qv_dvc = "SCR";
  v.qv_mdlnum = 1;
  v.qv_mdlwrk = 4;
  v.qv_mdlname = "Nombre del modelo";
  v.qv_mdldate = "Fecha creación";
  v.qv_msgl = "spa";
  v.qvconnected = false;
  v.qv_err = 0;

  qv_csc01();

  v.qvcserh.clear();
  v.qv_dbe = 0;
  v.qv_dbt.clear();
  v.qv_ope.clear();
  v.qv_etb.clear();
  v.qv_eop = 0;
  v.qv_mnu_fil = "MREODB";
  v.qv_mnu_tit = "Produccion";
  v.qv_curr_main = "MENU";

  // Input fields are drawn without borders (CharRead's fields have none); numbers are
  // shown with the point ".", whatever the user's settings.
  if (values::decimal_point() != '.') values::set_decimal_point('.', ',');

  v.qv_nsoaperr = 0;
  v.qv_ssoaperrmsg.clear();
  v.qv_nlocread = 0;
  v.usercancel = false;
  v.qvexitint = false;
  v.qvstatbar = true;
  v.qv_prnt_w.clear();

  v.qv_font = "MS Sans serif";
  v.qv_font2 = "MS Sans Serif";
  const ScreenFont font = screen_font_for(desktop::screen_width());
  v.qv_sfont = font.size;
  v.qvs_blen = font.blen;

  desktop::MainWindow& screen = desktop::main_window();
  screen.set_screen_font(v.qv_font, static_cast<int>(v.qv_sfont));
  screen.set_caption(v.qv_mnu_tit);
  // Starting positions are taken from the window's centre, so they need the screen font set first:
  // with 80 columns the three x values become 25.
  v.qv_ccoorx = v.qv_ecoorx = v.qv_rcoorx = screen.columns() / 2.0 - 15;
  v.qv_ccoory = v.qv_ecoory = v.qv_rcoory = screen.rows() / 2.0 - 3;

  // Runs after the defaults above, so that restored values are not overwritten by them.
  restore_posky();

  const desktop::FontMetrics metrics = desktop::measure_font(v.qv_font, static_cast<int>(v.qv_sfont));
  v.qvsx = metrics.average_width;
  v.qvsy = metrics.height;

  // From here run-time errors go to qv_errw; the flag limits how long a busy file is retried when
  // nobody can press Escape.
  install_error_handler(nogui);
  v.qvreadevents = false;

  int status = desktop::status::kDone;
  if (nogui) {
    // The menu file name selects the kind of run: "MCREDB" creates the database, while "MREODB"
    // reorganises it.
    qvreorgw(v.qv_msgl, values::prefix_equals(v.qv_mnu_fil, "MCREDB") ? "NOGUI_CRE" : "NOGUI_REO");
    // Only the unattended path takes its exit status from the reorganisation; the menu path keeps
    // kDone.
    status = reorg_exit_status();
  } else {
    screen.show();
    desktop::draw_now();  // drawn before the menus load
    qv_ldmnu(v.qv_mnu_fil);
    qv_vmenu(v.qv_mnu_fil, v.qv_mnu_fil);
  }

  qv_csend();
  // The completion text belongs to a run whose path was not refused, whatever an earlier
  // run left behind.
  if (reorg_exit_status() == desktop::status::kDone && desktop::file_exists("CPYMDL.DAT")) qvsndwm("QVReorgOk");
  return status;
}
