/*
 * Builds the inter-company envelope from a signed one by cutting pieces out of its text and
 * setting them between fixed tags. xAdenda checks the two free texts, reads the source, fills the
 * lines in order and writes them to the name worked out by xAdenda_file. An element that the
 * source lacks leaves its place empty in the output and does not stop the writing.
 */
#include "fiscal/xcrypto/xadenda.h"

#include <filesystem>

#include "fiscal/xcrypto/conversions.h"
#include "fiscal/xcrypto/message.h"
#include "fiscal/xcrypto/namespaces.h"
#include "fiscal/xcrypto/routines.h"
#include "fiscal/xcrypto/tokens.h"
#include "platform/values/text.h"

namespace {

bool separator(char c) { return c == '/' || c == '\\'; }

std::string line(const std::string& name, const std::string& value) {
  return "<" + name + ">" + value + "</" + name + ">";
}

}  // namespace

std::string xAdenda_file(const std::string& file) {
  std::size_t name_start = 0;
  for (std::size_t i = 0; i < file.size(); ++i)
    if (separator(file[i])) name_start = i + 1;
  // A dot before name_start belongs to a folder: "a.b/doc" has no extension and gives
  // "a.b/docAD.xml".
  const std::size_t dot = file.rfind('.');
  std::string out = (dot != std::string::npos && dot >= name_start ? file.substr(0, dot) : file) + "AD.xml";
  // A folder of the path named ACEPTADS, as a whole component.
  for (std::size_t i = 0; i + 9 <= name_start; ++i) {
    // For "/data/ACEPTADS/c1.xml", i is 5 and i + 9 is the next separator, 14; the parts "/data"
    // and "/c1AD.xml" give "/data/c1AD.xml". Folders below ACEPTADS are cut out as well.
    if (!separator(out[i]) || !separator(out[i + 9])) continue;
    const std::string component = values::upper(out.substr(i + 1, 8));
    if (component == "ACEPTADS") return out.substr(0, i) + out.substr(name_start - 1);
  }
  return out;
}

void xAdenda(const std::string& file, const std::string& observations, const std::string& notes) {
  if (!std::filesystem::exists(file)) return;
  if (!valid_utf8(observations) || !valid_utf8(notes)) {
    xcrypto_message("Las observaciones y las notas de la Adenda deben ser texto UTF-8 válido");
    return;
  }
  const std::string text = readstringfromfile(file);
  // Values cut from the source are still escaped and go in as they are; the two free texts need
  // xml_escape. The CFE is copied byte for byte, since a change inside it would break its
  // signature.
  const std::string lines[] = {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                               std::string("<EnvioCFE_entreEmpresas version=\"1.0\" xmlns=\"") + ns::kCfe + "\">",
                               "<Caratula version=\"1.0\">",
                               line("RutReceptor", values::alltrim(getvalue(gettoken(text, "DocRecep", 1)))),
                               line("RUCEmisor", values::alltrim(getvalue(gettoken(text, "RUCEmisor", 1)))),
                               line("Idemisor", values::alltrim(getvalue(gettoken(text, "Idemisor", 1)))),
                               "<CantCFE>1</CantCFE>",
                               line("Fecha", getvalue(gettoken(text, "Fecha", 1))),
                               line("X509Certificate", getvalue(gettoken(text, "X509Certificate", 1))),
                               "</Caratula>",
                               "<CFE_Adenda>",
                               gettoken(text, "CFE", 1),
                               "<Adenda>",
                               line("Observaciones", xml_escape(observations)),
                               line("Notas", xml_escape(notes)),
                               "</Adenda>",
                               "</CFE_Adenda>",
                               "</EnvioCFE_entreEmpresas>"};
  std::string out;
  for (const std::string& l : lines) {
    if (!out.empty()) out += '\n';
    out += l;
  }
  const std::string target = xAdenda_file(file);
  if (!writefilefromstring(target, out)) {
    xcrypto_message("No pudo escribirse el archivo '" + target + "'");
  }
}

std::string xGetDigest(const std::string& text) { return getvalue(gettoken(text, "DigestValue", 1)); }
