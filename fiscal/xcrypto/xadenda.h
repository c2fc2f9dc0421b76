// The inter-company envelope: the first CFE of a signed envelope sent to the tax authority,
// with the issuer's addendum of free texts, for the receiving company.
#pragma once

#include <string>

// Writes the envelope of the signed envelope in file to the file named by xAdenda_file.
// observations and notes are UTF-8 texts, written escaped. Does nothing when file does
// not exist; a text that is not UTF-8 or a file that cannot be written shows a message.
void xAdenda(const std::string& file, const std::string& observations, const std::string& notes);

// The name xAdenda writes to: file without the extension of its own name, followed by
// "AD.xml"; when a folder of the path is named ACEPTADS (any case), the file goes into the
// folder that holds that one.
std::string xAdenda_file(const std::string& file);

// The text inside the first DigestValue element of text, or the empty text.
std::string xGetDigest(const std::string& text);
