// The index step: the one pattern by which every table's indexes are made. It announces
// the table's primary-key index, then drops and creates each secondary index in order.
#pragma once

#include <string>

#include "schema/indexes/index_catalogue.h"
#include "schema/tables/step_script.h"

namespace schema {

// "qvi" and the step number in four digits: "qvi0001".
std::string index_step_name(int number);

// "Creando el índice ACRE ..."
std::string index_progress_line(const std::string& index);
// "DROP INDEX [ACREED].[ACREPERF]"
std::string drop_index_statement(const std::string& table, const SecondaryIndex& index);
// "CREATE NONCLUSTERED INDEX [USUAESCA] ON [USUARI] ([EscaCod] ,[Escalon] )"
std::string create_index_statement(const std::string& table, const SecondaryIndex& index);

// The announcement of the primary-key index and a blank line; then for each secondary
// index its line, the DROP under the mask "FNF", the CREATE without a mask and a blank line.
StepScript index_step_script(const IndexStep& step);

// Performs the step.
void run_index_step(const IndexStep& step);

}  // namespace schema
