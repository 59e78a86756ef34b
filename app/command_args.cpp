/*
 * Builds an argument list led by "main.exe" from either one command text or a process's argument
 * vector.
 */
#include "app/command_args.h"

int32_t build_argv(const std::string& text, ArgList& list, int32_t maximum) {
  list.clear();
  // The program name passes through the same scan, so it counts toward maximum: a maximum of 2
  // leaves room for one argument.
  std::string s = "main.exe " + text;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  size_t pos = 0;
  while (pos < s.size() && static_cast<int32_t>(list.size()) < maximum) {
    while (pos < s.size() && s[pos] == ' ') ++pos;
    if (pos >= s.size()) break;
    std::string word;
    if (s[pos] == '"') {
      size_t close = s.find('"', pos + 1);
      if (close == std::string::npos) break;  // an unclosed quote ends the scan
      word = s.substr(pos + 1, close - pos - 1);
      pos = close + 1;
    } else {
      size_t end = s.find(' ', pos);
      if (end == std::string::npos) end = s.size();
      word = s.substr(pos, end - pos);
      pos = end;
    }
    if (!word.empty()) list.push_back(std::move(word));
  }
  return static_cast<int32_t>(list.size());
}

void free_argv(ArgList& list) {
  list.clear();
  // clear() alone would keep the vector's capacity.
  list.shrink_to_fit();
}

ArgList args_from_process(int argc, char** argv) {
  ArgList list{"main.exe"};
  // These arguments arrive already split, so each is taken whole, and empty ones are kept, unlike
  // in build_argv.
  for (int i = 1; i < argc && static_cast<int32_t>(list.size()) < kMaxArgs; ++i) list.emplace_back(argv[i]);
  return list;
}
