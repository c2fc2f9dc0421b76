/*
 * Writes one XML document at a time through a shared writer, from XmlStart to XmlEnd. The calls
 * between them check the shared output flag or level first, then pass the work to the writer and
 * turn its answer into a result code.
 */
#include "runtime/qvform/core/xml_procedures.h"

namespace {

constexpr int kDone = 0;
constexpr int kNoOutput = 1;
constexpr int kRefused = 2;

// Level above 0 and output open, in that order: kDone, or the result to give.
int check_inside_element() {
  const auto& vars = xml_writer_vars();
  if (!vars || vars->qv_xmllevel <= 0) return kRefused;
  if (!vars->qv_xmloutputstarted) return kNoOutput;
  return kDone;
}

int result_of(bool written) { return written ? kDone : kRefused; }

// Dereferences without a test, so callers must first have checked that output is open.
xml::Writer& writer() { return *xml_writer_vars()->qv_xmlwrt; }

}  // namespace

std::optional<XmlWriterVars>& xml_writer_vars() {
  static std::optional<XmlWriterVars> vars;
  return vars;
}

int XmlStart(const std::string& file_name) {
  auto& vars = xml_writer_vars();
  if (!vars) vars.emplace();
  if (vars->qv_xmloutputstarted) return kNoOutput;
  if (!vars->qv_xmlwrt) vars->qv_xmlwrt = std::make_shared<xml::Writer>();
  vars->qv_xmllevel = 0;
  if (!vars->qv_xmlwrt->Open(file_name)) return kRefused;
  // Set only once Open has succeeded, so a failed start can be tried again with the same writer.
  vars->qv_xmloutputstarted = true;
  return kDone;
}

int XmlEnd() {
  auto& vars = xml_writer_vars();
  if (!vars || !vars->qv_xmlwrt) return kNoOutput;
  // Has to be read before Close. If the writer had no document open, a false from Close is not
  // counted as a failure.
  const bool had_document = vars->qv_xmlwrt->IsOpen();
  const bool closed = vars->qv_xmlwrt->Close();
  if (!vars->qv_xmloutputstarted) return kNoOutput;
  vars->qv_xmloutputstarted = false;
  vars->qv_xmllevel = 0;
  return result_of(closed || !had_document);
}

int XmlBeginElement(const std::string& name) {
  auto& vars = xml_writer_vars();
  if (!vars || !vars->qv_xmloutputstarted) return kNoOutput;
  if (!writer().WriteStartElement(name)) return kRefused;
  // The level moves only after the writer accepts, which keeps it in step with the elements really
  // open.
  ++vars->qv_xmllevel;
  return kDone;
}

int XmlEndElement() {
  if (const int refused = check_inside_element()) return refused;
  if (!writer().WriteEndElement()) return kRefused;
  --xml_writer_vars()->qv_xmllevel;
  return kDone;
}

int XmlValue(const std::string& name, const std::string& value) {
  if (const int refused = check_inside_element()) return refused;
  return result_of(writer().WriteElement(name, value));
}

int XmlText(const std::string& text) {
  if (const int refused = check_inside_element()) return refused;
  writer().WriteText(text);
  // The outcome of WriteText is taken from the writer's error code.
  return writer().ErrorCode() != 0 ? kRefused : kDone;
}

int XmlRaw(const std::string& text) { return XmlText(text); }

int XmlAtt(const std::string& name, const std::string& value) {
  if (const int refused = check_inside_element()) return refused;
  return result_of(writer().WriteAttribute(name, value));
}
