// Small routines of the fiscal library: the current time as the certificates write it, the
// .pfx password, whole files as texts, and XML escaping.
#pragma once

#include <string>
#include <string_view>

// The current UTC date-time of the program's clock as "YYYY-MM-DDTHH:MM:SSZ" (20
// characters), so that text comparison orders it with the certificates' validity times.
std::string iso_datestring();

// The text with which a .pfx file was protected, for the password the user gave: the
// password itself, so that the files made from the .pfx and the certificate loading agree.
std::string xencripta(const std::string& password);

// The whole file as bytes; empty when it cannot be read.
std::string readstringfromfile(const std::string& file);
// Writes text to file, replacing it; false when it cannot be written.
bool writefilefromstring(const std::string& file, std::string_view text);

// text with "&", "<" and ">" written as entity references, for element content.
std::string xml_escape(std::string_view text);
