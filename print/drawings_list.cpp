#include "print/drawings_list.h"

#include <algorithm>
#include <cstdio>

std::vector<int32_t> parse_drawings_list(const std::string& text, int32_t open_drawings) {
  const int32_t n = std::clamp(open_drawings, 0, kMaxListedDrawings);
  std::vector<int32_t> list;
  int32_t number = 0;
  bool range = false;
  // The end of the text ends the last number as any other character does.
  for (size_t k = 0; k <= text.size() && static_cast<int32_t>(list.size()) < n; ++k) {
    const char c = k < text.size() ? text[k] : '\0';
    if (c >= '0' && c <= '9') {
      // Past the open drawings a number only counts as their number: its
      // digits never grow it beyond that.
      number = std::min(number * 10 + (c - '0'), n + 1);
      continue;
    }
    number = std::min(number, n);
    if (number > 0) {
      if (range) {
        for (int32_t d = list.empty() ? 1 : list.back() + 1; d <= number && static_cast<int32_t>(list.size()) < n; ++d)
          list.push_back(d);
      } else {
        list.push_back(number);
      }
    }
    number = 0;
    range = c == '-';
  }
  return list;
}

std::string format_drawings_list(const std::vector<int32_t>& list) {
  std::string text;
  for (size_t i = 0; i < list.size();) {
    size_t j = i;
    while (j + 1 < list.size() && list[j + 1] == list[j] + 1) ++j;
    char piece[32];
    if (j > i)
      std::snprintf(piece, sizeof piece, "%d-%d", list[i], list[j]);
    else
      std::snprintf(piece, sizeof piece, "%d", list[i]);
    if (!text.empty()) text += ",";
    text += piece;
    i = j + 1;
  }
  // The dialog's field holds 512 characters.
  if (text.size() > 511) text.resize(511);
  return text;
}
