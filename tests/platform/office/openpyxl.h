// Running python3-openpyxl, the independent reader and writer of the workbook tests.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace office_testing {

// Runs the Python script with the file as sys.argv[1]; its standard output and error,
// or "python3 failed: ..." when it did not succeed.
inline std::string run_python(const std::string& script, const std::filesystem::path& file) {
  const auto py = file.parent_path() / "script.py";
  std::ofstream(py) << script;
  const std::string command = std::string(QV_PYTHON3) + " '" + py.string() + "' '" + file.string() + "' 2>&1";
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    if (pclose(p) != 0) return "python3 failed: " + out;
  }
  return out;
}

// Every cell of every sheet as openpyxl reads it, one line each:
// sheet!ref type value bold font size colour.
inline std::string dump_workbook(const std::filesystem::path& file) {
  return run_python(R"(import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
print('sheets', wb.sheetnames, 'active', wb.active.title)
for ws in wb.worksheets:
    for row in ws.iter_rows():
        for c in row:
            if c.value is None and not c.has_style: continue
            f = c.font
            colour = f.color.rgb if f.color is not None and f.color.type == 'rgb' else None
            print('%s!%s %s %r bold=%s %s %s %s' % (ws.title, c.coordinate, type(c.value).__name__, c.value,
                  bool(f.b), f.name, f.sz, colour))
)",
                    file);
}

}  // namespace office_testing
