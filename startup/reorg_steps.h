// The reorganisation steps of this model version: lock the tables and drop the referential
// constraints, add the new columns, build the new indexes; and the copy-model request.
#pragma once

#include <string>
#include <vector>

// "1." lock (qvlock), "2." drop constraints (qvdrin); stops after the lock when another run
// holds the database (qv_reorg_status).
void reorgtbl();
void qv_rpgm2();  // nothing to do in this model version
void reorgrnm();  // adds the model version's ten new columns; one that is there already counts as added
void reindex();   // builds the new indexes through qvidx1
void qvidx1();

// The model version's new columns of the tables that the table steps create (USUARI,
// PREFCO, CDOCUM): a creation adds them between the tables and the indexes.
void add_model_columns();
// The statements of add_model_columns, in order.
std::vector<std::string> model_column_statements();

// The copy-model request: when "QV_CMDL.DBF" exists, backs "menu.exe" and "menu.qsd" up,
// fills the table with the two model numbers and copies it to "CPYMDL.DAT".
void qv_cmdl(double model, double work_model);
