/*
 * Translates the error numbers of seven DBMSs into one set of internal codes, so the protocol can
 * act without knowing the DBMS. Most maps are only a list of rows: map_by_table finds the code and
 * settle decides the flag. PostgreSQL also reads the message text, and MySQL singles out one
 * number first. The flag is written only when the outcome is certain, so the caller must set it to
 * kDecide beforehand.
 */
#include "datastore/error_maps.h"

#include <initializer_list>

#include "platform/values/text.h"

namespace {

struct Row {
  long native;
  int code;
};

// The mask token that silences a code, or nullptr when none does.
const char* token_for(int code) {
  // Codes without a token can't be silenced by a mask. The two "exists" codes share one token.
  switch (code) {
    case qvcode::kDuplicateKey: return "UDK";
    case qvcode::kLocked: return "ULCK";
    case qvcode::kNotFound: return "FNF";
    case qvcode::kExistsOracle:
    case qvcode::kExistsDb2: return "DAE";
    default: return nullptr;
  }
}

// Settles code and flag for a mapped code, as every map does.
void settle(int mapped, const std::string& mask, int& code, int& eop) {
  // The code is set in every case, the flag only in some. With 3701 on SQL Server the code is 105;
  // a mask holding "FNF" sets the flag to go on, and without it the flag keeps the caller's value.
  code = mapped;
  if (mapped == qvcode::kSuccess) {
    eop = qveop::kGoOn;
  } else if (mapped == qvcode::kNoRow) {
    // The flag stays: the protocol goes on without a message.
  } else if (mapped == qvcode::kReferential || mapped == qvcode::kOther) {
    // Decided before the mask is looked at, so no token can keep these two codes from aborting.
    eop = qveop::kAbort;
  } else if (const char* token = token_for(mapped); token && mask.find(token) != std::string::npos) {
    eop = qveop::kGoOn;
  }
}

// Starts from kOther, so a number nobody lists aborts. 0 and 100 mean the same for every DBMS that
// comes through here, and the rows are applied last, so a row would override them.
void map_by_table(long native, const std::string& mask, std::initializer_list<Row> rows, int& code, int& eop) {
  int mapped = qvcode::kOther;
  if (native == 0) mapped = qvcode::kSuccess;
  if (native == 100) mapped = qvcode::kNoRow;
  for (const Row& row : rows)
    if (row.native == native) mapped = row.code;
  settle(mapped, mask, code, eop);
}

// The text must already be in lower case, and so must the part searched for.
bool holds(const std::string& lower_text, const char* part) { return lower_text.find(part) != std::string::npos; }

}  // namespace

void QV_SQLServer_error_map(long native, const std::string& mask, int& code, int& eop) {
  map_by_table(native, mask,
               {{2627, qvcode::kDuplicateKey},
                {2601, qvcode::kDuplicateKey},
                {903, qvcode::kLocked},
                {1222, qvcode::kLocked},
                {3704, qvcode::kNotFound},
                {3703, qvcode::kNotFound},
                {3701, qvcode::kNotFound},
                {4902, qvcode::kNotFound},
                {3727, qvcode::kNotFound},
                {3728, qvcode::kNotFound},
                {503, qvcode::kReferential}},
               code, eop);
}

// Here "no row" has two numbers: 1403 from the list and the common 100.
void QV_Oracle_error_map(long native, const std::string& mask, int& code, int& eop) {
  map_by_table(native, mask,
               {{1403, qvcode::kNoRow},
                {1, qvcode::kDuplicateKey},
                {54, qvcode::kLocked},
                {942, qvcode::kNotFound},
                {950, qvcode::kNotFound},
                {1418, qvcode::kNotFound},
                {1432, qvcode::kNotFound},
                {2443, qvcode::kNotFound},
                {2289, qvcode::kNotFound},
                {4080, qvcode::kNotFound},
                {955, qvcode::kExistsOracle},
                {2291, qvcode::kReferential}},
               code, eop);
}

// Native numbers are negative here and the sign counts: 803 without it would fall to kOther and
// abort.
void QV_DB2_error_map(long native, const std::string& mask, int& code, int& eop) {
  map_by_table(native, mask,
               {{-803, qvcode::kDuplicateKey},
                {-911, qvcode::kLocked},
                {-204, qvcode::kNotFound},
                {-601, qvcode::kExistsDb2},
                {-530, qvcode::kReferential}},
               code, eop);
}

// Differs from the DB2 map only in the lock number, -913 instead of -911.
void QV_DB2400_error_map(long native, const std::string& mask, int& code, int& eop) {
  map_by_table(native, mask,
               {{-803, qvcode::kDuplicateKey},
                {-913, qvcode::kLocked},
                {-204, qvcode::kNotFound},
                {-601, qvcode::kExistsDb2},
                {-530, qvcode::kReferential}},
               code, eop);
}

void QV_Informix_error_map(long native, const std::string& mask, int& code, int& eop) {
  map_by_table(native, mask,
               {{-239, qvcode::kDuplicateKey},
                {-268, qvcode::kDuplicateKey},
                {-346, qvcode::kDuplicateKey},
                {-243, qvcode::kLocked},
                {-244, qvcode::kLocked},
                {-245, qvcode::kLocked},
                {-246, qvcode::kLocked},
                {-206, qvcode::kNotFound},
                {-319, qvcode::kNotFound},
                {-623, qvcode::kNotFound},
                {-691, qvcode::kReferential}},
               code, eop);
}

// Only -1 and 110 are too general to map by number, so their message text decides. For the rest
// the empty list leaves 0 as success, 100 as no row and anything else as kOther, which aborts.
void QV_PostgreSQL_error_map(long native, const std::string& mask, const std::string& message, int& code, int& eop) {
  if (native != -1 && native != 110) return map_by_table(native, mask, {}, code, eop);
  const std::string m = values::lower(message);
  int mapped = qvcode::kOther;
  // Compared in lower case, so "Relation x does not exist" gives kNotFound. A text matching
  // neither pattern stays kOther.
  if (holds(m, "cannot insert a duplicate key into unique index"))
    mapped = qvcode::kDuplicateKey;
  else if (((holds(m, "table") || holds(m, "relation")) && holds(m, "does not exist")) ||
           (holds(m, "index") && (holds(m, "nonexistent") || holds(m, "does not exist"))))
    mapped = qvcode::kNotFound;
  settle(mapped, mask, code, eop);
}

// Takes the message only to share the PostgreSQL map's parameters. 4000 counts as success and is
// settled before the table, where it would become kOther and abort.
void QV_MySQL_error_map(long native, const std::string& mask, const std::string&, int& code, int& eop) {
  if (native == 4000) return settle(qvcode::kSuccess, mask, code, eop);
  map_by_table(native, mask,
               {{1062, qvcode::kDuplicateKey},
                {1051, qvcode::kNotFound},
                {1091, qvcode::kNotFound},
                {1146, qvcode::kNotFound},
                {1064, qvcode::kNotFound}},
               code, eop);
}
