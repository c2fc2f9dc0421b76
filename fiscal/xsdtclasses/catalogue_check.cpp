// Checks the catalogue texts named on the command line; run by the build, which stops on a
// fault. Usage: catalogue_check <classes.txt> <sdtdata.txt> <stamp file to write>
#include <fstream>
#include <iostream>
#include <sstream>

#include "fiscal/xsdtclasses/catalogue.h"

namespace {

std::string read_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: catalogue_check <classes.txt> <sdtdata.txt> <stamp>\n";
    return 2;
  }
  std::string classes = read_file(argv[1]);
  std::string rows = read_file(argv[2]);
  std::vector<std::string> problems;
  fiscal::Catalogue catalogue = fiscal::parse_catalogue(classes, rows, problems);
  for (auto& p : fiscal::check_catalogue(catalogue)) problems.push_back(std::move(p));
  for (const auto& p : problems) std::cerr << "catalogue: " << p << '\n';
  if (!problems.empty()) return 1;
  std::ofstream(argv[3]) << catalogue.classes.size() << " classes, " << catalogue.rows.size() << " members\n";
  return 0;
}
