// The complementary fiscal data of a CFE encrypted for the tax authority: the first
// Compl_Fiscal_Data element becomes an XML-Enc EncryptedData element (triple-DES CBC under
// a fresh random key and IV, both sent RSA-encrypted for the authority's certificate).
#pragma once

#include <optional>
#include <string>

// The authority's certificate file (PEM or DER); "dgiprueba.pem" in the working folder
// unless set otherwise.
const std::string& authority_certificate();
void set_authority_certificate(const std::string& file);

// The document with its first Compl_Fiscal_Data element encrypted; the document unchanged
// when it has none or when the encryption fails. Shows nothing.
std::string xtriple(const std::string& document);

// As xtriple, but nullopt when the document has the element and its encryption failed
// (the authority's certificate missing or unreadable, no random bytes).
std::optional<std::string> xtriple_checked(const std::string& document);
