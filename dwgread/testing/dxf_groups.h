#pragma once
// DXF text for the reader's tests: groups written as code, value lines, and
// numbers with ten significant digits.
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

inline std::string groups(std::initializer_list<std::pair<int, std::string>> list) {
  std::string out;
  for (const auto& [code, value] : list) out += std::to_string(code) + "\n" + value + "\n";
  return out;
}

inline std::string num(double v) {
  char b[64];
  std::snprintf(b, sizeof b, "%.10g", v);
  return b;
}

// An R2000 DXF of the header variables, tables, blocks and entities given.
inline std::string dxf_drawing(const std::string& header, const std::string& tables, const std::string& blocks,
                               const std::string& entities) {
  return groups({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}}) + header +
         groups({{0, "ENDSEC"}, {0, "SECTION"}, {2, "TABLES"}}) + tables +
         groups({{0, "ENDSEC"}, {0, "SECTION"}, {2, "BLOCKS"}}) + blocks +
         groups({{0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}}) + entities + groups({{0, "ENDSEC"}, {0, "EOF"}});
}
