#pragma once
// Small text helpers of the kit: case-blind comparison of names (ASCII
// letters only; other bytes of the code page compare as they are).
#include <string>
#include <string_view>

namespace dwgkit {

inline char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

inline bool equal_ignore_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (ascii_upper(a[i]) != ascii_upper(b[i])) return false;
  return true;
}

inline std::string upper_case(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = ascii_upper(c);
  return out;
}

}  // namespace dwgkit
