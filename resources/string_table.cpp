/*
 * Looks up program texts in a constant table that strings.def fills through the S macro, using a
 * binary search whose ordering is checked at compile time.
 */
#include "resources/string_table.h"

#include <algorithm>
#include <iterator>

namespace {
struct StringEntry {
  int32_t id;
  const char* text;
};

constexpr StringEntry kStrings[] = {
#define S(id, text) {id, text},
#include "resources/strings.def"
#undef S
};

constexpr bool sorted_by_id() {
  for (size_t i = 1; i < std::size(kStrings); ++i)
    if (kStrings[i - 1].id >= kStrings[i].id) return false;
  return true;
}
static_assert(sorted_by_id(), "strings.def must list each id once, in increasing order");
}  // namespace

const char* find_res_string(int32_t id) {
  auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                             [](const StringEntry& e, int32_t v) { return e.id < v; });
  // lower_bound stops at the first id not below the wanted one, which may be a larger id.
  if (it == std::end(kStrings) || it->id != id) return nullptr;
  return it->text;
}
