#pragma once
// Small text helpers the QA tables, settings and dialogs share.
#include <strings.h>

#include <string>

// s without the characters of blanks at either end.
inline std::string trim_qa_text(const std::string& s, const char* blanks = " ") {
  const size_t first = s.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// Two texts equal but for the case of their letters (tag and field names).
inline bool same_qa_text(const std::string& a, const std::string& b) {
  return strcasecmp(a.c_str(), b.c_str()) == 0;
}
