// What an HTTP request offers for its body to be filled, and handing a written XML
// document to one.
#pragma once

#include <string>
#include <vector>

#include "platform/xml/writer.h"

// The body of an HTTP request being built; the web-service client implements it.
class RequestBody {
 public:
  virtual ~RequestBody() = default;
  // Appends text to the request's body.
  virtual void AddString(const std::string& text) = 0;
};

// For tests: keeps every text added, in order.
class RecordingRequestBody : public RequestBody {
 public:
  void AddString(const std::string& text) override { added_.push_back(text); }
  const std::vector<std::string>& added() const { return added_; }

 private:
  std::vector<std::string> added_;
};

// Closes the writer (ending the elements still open), then adds the document it wrote to
// the client's request body.
void LoadAndCloseXML(RequestBody& client, xml::Writer& writer);
