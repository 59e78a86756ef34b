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
