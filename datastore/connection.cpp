/*
 * Declares datastore "Default", connects it and later ends the library, with the shared flag
 * qvconnected as the guard on both sides. The settings go in before the connect, and the connect
 * comes before the open, which needs the handle it yields. The abort path runs through the same
 * disconnect before it ends the program.
 */
#include "datastore/connection.h"

#include "datastore/protocol.h"
#include "datastore/qvdatadc.h"
#include "platform/desktop/errors.h"
#include "platform/desktop/window_system.h"
#include "platform/qvdata/qvdata.h"
#include "platform/tables/tables.h"
#include "platform/values/text.h"
#include "startup/ground/errmw.h"
#include "startup/ground/shared.h"

namespace {

const std::string kDefault = "Default";

}  // namespace

void qv_csc01() {
  SharedVars& v = shared();
  if (v.qvconnected) return;
  // Raised before the work, because an abort inside qvconnec reaches qv_csend, which ends the
  // library only while the flag is set.
  v.qvconnected = true;
  qvdatadc();
  qvdclcon();
  qvconnec();
}

void qvdclcon() {
  short init = 0;
  QV_DB_Init(init);
  Qv_odbc_rc(QV_DB_Declare_Conn(kDefault, 1));
  Qv_odbc_rc(QV_DB_ConnSetDSName(kDefault, "ulksql"));
  Qv_odbc_rc(QV_DB_ConnSetPrompt(kDefault, 3));
  Qv_odbc_rc(QV_DB_ConnSetIsolation(kDefault, 2));
  Qv_odbc_rc(QV_DB_ConnSetConnData(kDefault, ";trusted_connection=yes;;"));
}

void qvconnec() {
  SharedVars& v = shared();
  // Stays negative until QV_DB_Connect fills it in; Qv_odbc_mrc aborts on a negative handle.
  v.hconn_default = -1;
  Qv_odbc_rc(QV_DB_ConnSetTrnInt(kDefault, 0));
  statement_loop([&] { return QV_DB_Connect(kDefault, v.hconn_default); });
  statement_loop([&] { return QV_DB_OpenConnection(v.hconn_default); });
}

void qvprecon() { Qv_odbc_rc(QV_DB_ConnSetTrnInt(kDefault, 0)); }

void qvinises(const std::string&) {}

void Qv_odbc_rc(int status, const std::string&) {
  if (status != 0) QV_DB_End();
}

void qv_csend() {
  SharedVars& v = shared();
  if (v.qvconnected) QV_DB_End();
  v.qvconnected = false;
}

void qv_odbc_end() { qv_csend(); }

void qv_csabn(const std::string& message) {
  if (!message.empty()) qv_errmw(message + " Aborting.");
  qv_csend();
  tables::close_all();
  desktop::restore_default_menu_bar();
  desktop::end_program(desktop::status::kAborted);
}
