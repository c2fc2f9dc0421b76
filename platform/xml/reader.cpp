#include "platform/xml/reader.h"

#include <libxml/xmlreader.h>

#include <filesystem>
#include <map>

#include "platform/xml/parse.h"

namespace xml {

struct Reader::State {
  xmlTextReaderPtr reader = nullptr;
  std::map<std::string, std::string> attributes;  // of the start node handed out last
  bool pending = false;                           // the node the reader stands on was not handed out yet
  ~State() {
    if (reader) xmlFreeTextReader(reader);
  }
};

Reader::Reader() : s_(std::make_unique<State>()) {}
Reader::~Reader() = default;

void Reader::open(const std::string& file) {
  close();
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  if (error || size > kMaxDocumentBytes) return;
  // No network, no entity substitution, no DTD loaded or applied.
  s_->reader = xmlReaderForFile(file.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOCDATA);
  errcode_ = s_->reader ? 0 : 1;
  // A broken document is reported through errcode(), not on standard error.
  if (s_->reader)
    xmlTextReaderSetErrorHandler(
        s_->reader, [](void*, const char*, xmlParserSeverities, xmlTextReaderLocatorPtr) {}, nullptr);
}

void Reader::close() {
  s_ = std::make_unique<State>();
  errcode_ = 1;
  name_.clear();
  value_.clear();
  type_ = 0;
}

namespace {

std::string text_of(const xmlChar* text) { return text ? reinterpret_cast<const char*>(text) : ""; }

}  // namespace

bool Reader::read() {
  xmlTextReaderPtr r = s_->reader;
  if (!r || errcode_ != 0) return false;
  for (;;) {
    if (!s_->pending) {
      const int status = xmlTextReaderRead(r);
      if (status != 1) {
        if (status < 0) errcode_ = 2;
        return false;
      }
      if (xmlTextReaderNodeType(r) == XML_READER_TYPE_DOCUMENT_TYPE) {
        errcode_ = 3;  // a document type declaration is refused, as every reader refuses it
        return false;
      }
    }
    s_->pending = false;
    const int type = xmlTextReaderNodeType(r);
    name_ = text_of(xmlTextReaderConstLocalName(r));
    value_.clear();
    holds_elements_ = false;
    switch (type) {
      case XML_READER_TYPE_ELEMENT: {
        type_ = kStart;
        s_->attributes.clear();
        while (xmlTextReaderMoveToNextAttribute(r) == 1)
          s_->attributes[text_of(xmlTextReaderConstName(r))] = text_of(xmlTextReaderConstValue(r));
        xmlTextReaderMoveToElement(r);
        if (xmlTextReaderIsEmptyElement(r)) return true;
        // An element of text alone: its text is the start node's value and the reader
        // passes over the text and the end node.
        std::string text;
        int status;
        while ((status = xmlTextReaderRead(r)) == 1) {
          const int inner = xmlTextReaderNodeType(r);
          if (inner == XML_READER_TYPE_TEXT || inner == XML_READER_TYPE_CDATA ||
              inner == XML_READER_TYPE_SIGNIFICANT_WHITESPACE || inner == XML_READER_TYPE_WHITESPACE) {
            text += text_of(xmlTextReaderConstValue(r));
            continue;
          }
          if (inner == XML_READER_TYPE_END_ELEMENT) {
            value_ = text;
            return true;
          }
          s_->pending = true;  // a child element: hand it out next
          holds_elements_ = true;
          return true;
        }
        if (status < 0) errcode_ = 2;
        value_ = text;
        return true;
      }
      case XML_READER_TYPE_END_ELEMENT: type_ = kEnd; return true;
      case XML_READER_TYPE_TEXT:
      case XML_READER_TYPE_CDATA:
        type_ = kText;
        value_ = text_of(xmlTextReaderConstValue(r));
        return true;
      default: continue;  // comments, processing instructions, blanks between elements
    }
  }
}

bool Reader::readtype(int type, const std::string& name) {
  while (read())
    if (type_ == type && name_ == name) return true;
  return false;
}

std::string Reader::getattributebyname(const std::string& attribute) const {
  if (type_ != kStart) return "";
  const auto it = s_->attributes.find(attribute);
  return it == s_->attributes.end() ? "" : it->second;
}

}  // namespace xml
