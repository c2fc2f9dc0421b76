// The table step: the one pattern by which every table of the model is made. It announces
// the table, drops it when it exists and creates it with its columns and primary key.
#pragma once

#include <string>

#include "schema/tables/step_script.h"
#include "schema/tables/table_catalogue.h"

namespace schema {

// "qvt" and the table number in four digits: "qvt0001".
std::string table_step_name(int number);

// "Creando la tabla ACREED (Remote)."
std::string table_progress_line(const Table& table);
// "DROP TABLE [ACREED]"
std::string drop_table_statement(const Table& table);
// "CREATE TABLE [T] ([c] type NOT null , [d] type null , PRIMARY KEY([c])) ", with the
// blank at the end.
std::string create_table_statement(const Table& table);

// The progress line, the DROP under the mask "FNF", and the CREATE without a mask.
StepScript table_step_script(const Table& table);

// Performs the table's step.
void run_table_step(const Table& table);

}  // namespace schema
