// PROVISIONAL: dwgread/ stand-in: the least version peek: a DWG by its "AC10"
// signature, a binary DXF by its sentinel, an ASCII DXF by a first group
// code 0 or 999 followed by SECTION or a comment; every DXF gives code 1 but
// the binary one (8). Replaced when the reader interface is built.
#include <cstring>
#include <fstream>
#include <string>

#include "dwgread/dxf_version.h"

namespace {
std::string trimmed(std::string s) {
  const char* blanks = " \t\r\n";
  const size_t first = s.find_first_not_of(blanks);
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}
}  // namespace

int32_t get_dxf_version(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return 0;
  char head[22] = {};
  in.read(head, sizeof head);
  if (std::memcmp(head, "AC10", 4) == 0) return -1;
  if (std::memcmp(head, "AutoCAD Binary DXF", 18) == 0) return 8;
  in.clear();
  in.seekg(0);
  std::string code, value;
  if (!std::getline(in, code) || !std::getline(in, value)) return 0;
  code = trimmed(code);
  value = trimmed(value);
  if (code == "0" && value == "SECTION") return 1;
  if (code == "999") return 1;
  return 0;
}
