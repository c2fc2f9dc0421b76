// The seven DBMS error maps: each turns a native error number into an internal code and
// sets the action flag.
#pragma once

#include <string>

// Internal codes of the statement protocol.
namespace qvcode {
inline constexpr int kSuccess = 0;
inline constexpr int kDuplicateKey = 1;
inline constexpr int kNoRow = 101;
inline constexpr int kLocked = 103;
inline constexpr int kNotFound = 105;
inline constexpr int kExistsOracle = 106;
inline constexpr int kExistsDb2 = 107;
inline constexpr int kReferential = 500;
inline constexpr int kOther = 999;
}  // namespace qvcode

// Values of the action flag qv_eop.
namespace qveop {
inline constexpr int kGoOn = 0;
inline constexpr int kRepeat = 1;
inline constexpr int kAbort = 2;
inline constexpr int kDecide = 3;  // decide by the internal code
}  // namespace qveop

// Each map: native number and mask in; the internal code and the action flag out. A flag
// left at kDecide is settled by the protocol from the code.
void QV_SQLServer_error_map(long native, const std::string& mask, int& code, int& eop);
void QV_Oracle_error_map(long native, const std::string& mask, int& code, int& eop);
void QV_Informix_error_map(long native, const std::string& mask, int& code, int& eop);
void QV_DB2_error_map(long native, const std::string& mask, int& code, int& eop);
void QV_DB2400_error_map(long native, const std::string& mask, int& code, int& eop);
void QV_PostgreSQL_error_map(long native, const std::string& mask, const std::string& message, int& code, int& eop);
void QV_MySQL_error_map(long native, const std::string& mask, const std::string& message, int& code, int& eop);
