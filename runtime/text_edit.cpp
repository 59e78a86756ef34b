/*
 * Trims, splits and searches strings byte by byte, keeping no state between calls. The blank and
 * set trimmers look for the first or last character to keep and cut what lies outside it; when
 * there is none, the whole text goes. Both strategies of replace_all search through find_text,
 * which decides whether letter case counts.
 */
#include "runtime/text_edit.h"

#include <cctype>

namespace {
size_t find_text(std::string_view text, std::string_view find, size_t from, bool match_case) {
  if (match_case) return text.find(find, from);
  if (find.size() > text.size()) return std::string_view::npos;
  // The last start tried leaves exactly find.size() characters, so text[i + k] stays inside the
  // text.
  for (size_t i = from; i + find.size() <= text.size(); ++i) {
    size_t k = 0;
    while (k < find.size() &&
           std::tolower(static_cast<unsigned char>(text[i + k])) ==
               std::tolower(static_cast<unsigned char>(find[k])))
      ++k;
    if (k == find.size()) return i;
  }
  return std::string_view::npos;
}
}  // namespace

int rtrim(std::string& text) {
  size_t n = text.find_last_not_of(' ');
  text.resize(n == std::string::npos ? 0 : n + 1);
  return static_cast<int>(text.size());
}

void ltrim(std::string& text) {
  size_t n = text.find_first_not_of(' ');
  text.erase(0, n == std::string::npos ? text.size() : n);
}

void strip_leading(std::string& text) { ltrim(text); }

void trim_both(std::string& text) {
  strip_leading(text);
  rtrim(text);
}

void skip_chars(std::string& text, std::string_view set) {
  size_t n = text.find_first_not_of(set);
  text.erase(0, n == std::string::npos ? text.size() : n);
}

void rstrip_chars(std::string& text, std::string_view set) {
  size_t n = text.find_last_not_of(set);
  text.resize(n == std::string::npos ? 0 : n + 1);
}

int strip_zeros(std::string& text) {
  size_t dot = text.find('.');
  // Without a dot nothing is cut, so "100" keeps its zeros.
  if (dot != std::string::npos) {
    while (text.size() > dot && text.back() == '0') text.pop_back();
    // Only a dot left at the very end goes: "2.000" is "2." by now and becomes "2", while "1.25"
    // keeps its dot.
    if (text.size() == dot + 1) text.pop_back();
  }
  return static_cast<int>(text.size());
}

void split_at_char(std::string_view text, std::string& head, std::string& tail, char ch) {
  size_t at = text.find(ch);
  if (at == std::string_view::npos) {
    head = std::string(text);
    tail.clear();
    return;
  }
  // text must not be a view of head, because head is overwritten before the tail is read from
  // text.
  head = std::string(text.substr(0, at));
  tail = std::string(text.substr(at + 1));
}

int replace_first(std::string& text, std::string_view find, std::string_view replacement) {
  // An empty find would match at position 0 and insert the replacement there.
  if (find.empty()) return 0;
  size_t at = text.find(find);
  if (at != std::string::npos) text.replace(at, find.size(), replacement);
  return 0;
}

int replace_all(std::string& text, std::string_view find, std::string_view replacement,
                int match_case) {
  if (find.empty() || text.empty()) return 0;
  bool exact = match_case != 0;
  // The test follows the same case rule as the search: with case ignored, "[AB]" counts as
  // containing "ab".
  if (find_text(replacement, find, 0, exact) != std::string_view::npos) {
    // Rescanning would find the inserted text again without end: one pass.
    for (size_t at = find_text(text, find, 0, exact); at != std::string::npos;
         at = find_text(text, find, at + replacement.size(), exact))
      text.replace(at, find.size(), replacement);
    return 0;
  }
  // A replacement can form a new occurrence with its neighbours, which the
  // rescan from the start replaces as well; the bound only guards against a
  // pair of texts that would keep doing so for ever.
  constexpr int kMaxRounds = 1000000;
  int rounds = 0;
  for (size_t at = find_text(text, find, 0, exact);
       at != std::string::npos && rounds < kMaxRounds; at = find_text(text, find, 0, exact), ++rounds)
    text.replace(at, find.size(), replacement);
  return 0;
}

int has_alnum(std::string_view text) {
  // The cast below matters because isalnum accepts only unsigned char values and EOF, and a plain
  // char can be negative.
  for (char c : text)
    if (std::isalnum(static_cast<unsigned char>(c))) return 1;
  return 0;
}
