// Reading XML back with an independent parser (Python's expat) for the tests.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace xml_testing {

// Every element of the file as expat reads it, one line each: its depth in tabs, its
// name, its attributes in order as name=repr(value), and repr() of its direct text.
// "ERROR: ..." when the file is not well formed.
inline std::string dump_with_expat(const std::filesystem::path& file) {
  const auto dir = file.parent_path();
  {
    std::ofstream script(dir / "dump.py");
    script << R"(import sys
import xml.dom.minidom as m
try:
    doc = m.parse(sys.argv[1])
except Exception as e:
    print('ERROR:', e); sys.exit(0)
def walk(node, depth):
    text = ''.join(c.data for c in node.childNodes if c.nodeType == c.TEXT_NODE)
    attrs = ' '.join('%s=%r' % (a.name, a.value) for a in node.attributes.values())
    print('\t' * depth + node.tagName, attrs, repr(text))
    for c in node.childNodes:
        if c.nodeType == c.ELEMENT_NODE: walk(c, depth + 1)
walk(doc.documentElement, 0)
)";
  }
  const std::string out = (dir / "dump.txt").string();
  const std::string command =
      std::string(QV_PYTHON3) + " '" + (dir / "dump.py").string() + "' '" + file.string() + "' > '" + out + "' 2>&1";
  if (std::system(command.c_str()) != 0) return "python3 failed";
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace xml_testing
