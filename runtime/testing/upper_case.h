#pragma once
// Test helper: a text in upper case (ASCII letters), as the engine files names.
#include <cctype>
#include <string>

inline std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
