#pragma once
// Trimming, splitting and replacing in texts of the Windows layer.
#include <string>
#include <string_view>

// Removes trailing blanks; returns the new length.
int rtrim(std::string& text);
// Removes leading blanks.
void ltrim(std::string& text);
// Removes leading blanks (an all-blank text becomes empty).
void strip_leading(std::string& text);
// Leading, then trailing blanks removed.
void trim_both(std::string& text);
// Removes the leading characters that belong to the set.
void skip_chars(std::string& text, std::string_view set);
// Removes the trailing characters that belong to the set.
void rstrip_chars(std::string& text, std::string_view set);
// For a number text holding a '.': removes trailing '0's and then the '.'
// itself, never reaching before the dot ("10.50" -> "10.5", "10.0" -> "10").
// Returns the new length.
int strip_zeros(std::string& text);
// head = text before the first ch, tail = text after it (head = text and tail
// empty when ch does not occur).
void split_at_char(std::string_view text, std::string& head, std::string& tail, char ch);
// Replaces the first occurrence of find; returns 0.
int replace_first(std::string& text, std::string_view find, std::string_view replacement);
// Replaces every occurrence of find (letter case ignored unless match_case),
// rescanning from the start after each replacement; when the replacement itself
// contains find, each occurrence of the original text is replaced once, so the
// call always ends. Text outside the occurrences keeps its case. Returns 0.
int replace_all(std::string& text, std::string_view find, std::string_view replacement,
                int match_case);
// 1 when at least one character is a letter or a digit in the current locale.
int has_alnum(std::string_view text);

inline void swap_double(double& a, double& b) {
  double t = a;
  a = b;
  b = t;
}
inline void swap_int(int& a, int& b) {
  int t = a;
  a = b;
  b = t;
}
inline void swap_int2(int& a, int& b) { swap_int(a, b); }
