// A small procedural XML writer over the one writer component of the program: one output
// document at a time, elements nested by level.
//
// Results: 0 done; 1 no output document is open (for XmlStart: one is open already);
// 2 no element is open, or the writer refused the operation or could not write the file
// (its ErrorCode()/ErrorText() say why).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/xml/writer.h"

// The procedures' shared variables; they exist from the first XmlStart on.
struct XmlWriterVars {
  std::shared_ptr<xml::Writer> qv_xmlwrt;  // made by XmlStart whenever it holds none
  bool qv_xmloutputstarted = false;        // an output document is open
  int qv_xmllevel = 0;                     // elements opened and not yet closed
};

// The shared variables, empty until the first XmlStart.
std::optional<XmlWriterVars>& xml_writer_vars();

// Opens the output document in the file, replacing it, and starts at level 0. 1 when a
// document is open already (it stays untouched); 2 when the file cannot be written, and
// output stays closed.
int XmlStart(const std::string& file_name);
// Closes the elements still open and then the document. 1 when no document was open
// (the writer is closed all the same); 2 when the file could not be written.
int XmlEnd();
// Opens an element inside the current one. 1 with no output open.
int XmlBeginElement(const std::string& name);
// Closes the innermost element. 2 at level 0; 1 with no output open.
int XmlEndElement();
// A whole element holding the value as its text, inside the current one.
int XmlValue(const std::string& name, const std::string& value);
// The text, escaped, inside the current element.
int XmlText(const std::string& text);
// The same as XmlText: the text is escaped too, so no caller writes markup unchecked.
int XmlRaw(const std::string& text);
// An attribute of the element just opened.
int XmlAtt(const std::string& name, const std::string& value);
