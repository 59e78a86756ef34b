#pragma once
// The argument list of a command line: element 0 is always "main.exe", so real
// arguments start at index 1. At most kMaxArgs words are kept.
#include <cstdint>
#include <string>
#include <vector>

using ArgList = std::vector<std::string>;

inline constexpr int32_t kMaxArgs = 256;

// Splits "main.exe " + text into words at blanks; a word that begins with a
// double quote runs to the next double quote (the quotes are not kept); an
// unclosed quote drops the rest of the text; empty words are not kept; at most
// maximum words. Returns the number of words stored (list is replaced).
int32_t build_argv(const std::string& text, ArgList& list, int32_t maximum);

// Releases the list.
void free_argv(ArgList& list);

// The argument list of a process (its own argument vector): "main.exe" and
// arguments 1.. of argv, at most kMaxArgs words.
ArgList args_from_process(int argc, char** argv);
