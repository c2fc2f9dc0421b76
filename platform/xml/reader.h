// A pull reader of XML files: node by node, forward only, with the file read the safe way
// (no network, no external entity or DTD, no entity expanded, a size limit). At the start
// node of an element that holds only text, value() is that text, and no separate text node
// follows.
#pragma once

#include <memory>
#include <string>

namespace xml {

class Reader {
 public:
  // Node types.
  static constexpr int kStart = 1;  // the start of an element
  static constexpr int kEnd = 2;    // the end of an element that holds other nodes
  static constexpr int kText = 3;   // text between elements

  Reader();
  ~Reader();
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  // Opens the file; errcode() is 0 when it opened.
  void open(const std::string& file);
  void close();
  int errcode() const { return errcode_; }

  // Moves to the next node; false at the end of the document or after an error.
  bool read();
  // Moves forward to the next node of that type and name; false when there is none.
  bool readtype(int type, const std::string& name);

  std::string name() const { return name_; }
  int nodetype() const { return type_; }
  std::string value() const { return value_; }
  // At the start node of an element: whether it holds other elements (and so ends with an
  // end node of its own).
  bool holds_elements() const { return holds_elements_; }
  // The value of the current element's attribute; empty when it has none of that name.
  std::string getattributebyname(const std::string& attribute) const;

 private:
  struct State;
  std::unique_ptr<State> s_;
  int errcode_ = 1;
  std::string name_;
  int type_ = 0;
  std::string value_;
  bool holds_elements_ = false;
};

}  // namespace xml
