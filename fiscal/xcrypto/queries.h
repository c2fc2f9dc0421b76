// The tax authority's queries and the central bank's exchange rate. Every value a request
// carries is written as canonical XML writes text, numbers in the C locale.
#pragma once

#include <string>

#include "platform/values/values.h"

// The e-mail address registered for the tax id, or the empty text. A tax id that does not
// begin with a digit sends nothing.
std::string xRutMail(const std::string& rut);
// The registered start date of the tax id, or the empty date; an impossible date is the
// empty date.
values::Date xRutFecha(const std::string& rut);
// The answer elements, tags included, or the empty text.
std::string xStatCFE(double type, const std::string& series, double number);
std::string xEnviosCFE(double type, const std::string& series, double number);
std::string xStatRep(const std::string& date, const std::string& sequence);
std::string xRespRep(const std::string& receiver);
std::string xDiaCFE(const std::string& rut, double type, const std::string& from, const std::string& to);

// The central bank's exchange rate of the date: 0 when the answer holds none, -1 when no
// web-service client can be made. Needs no open certificate.
double xgetCot(const std::string& date, const std::string& rut);

// The request contents, as the routines above send them (for their callers' logs and tests).
std::string rut_request(const std::string& rut);
std::string cfe_request(double type, const std::string& series, double number);
std::string exchange_rate_envelope(const std::string& date);
