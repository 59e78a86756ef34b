// The mark-up numbering that the import keeps up to date: the highest
// mark-up group and text-block numbers met in a drawing, and a used flag for
// each number 1..999 of either kind.
#include <array>

#include "import/upcalls.h"

namespace {

struct Numbering {
  int32_t highest = 0;
  std::array<bool, 1000> used{};
};
Numbering groups, text_blocks;

}  // namespace

void note_markup_block_number(int32_t& kind, int32_t& number) {
  if (kind != 1 && kind != 2) return;
  Numbering& n = kind == 1 ? groups : text_blocks;
  if (number > n.highest) n.highest = number;
  if (number >= 1 && number <= 999) n.used[size_t(number)] = true;
}

void clear_markup_block_numbers() {
  groups = Numbering{};
  text_blocks = Numbering{};
}
