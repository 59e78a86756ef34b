// The mark-up layer's name test, and the Windows layer's record of the layer.
#include "markup/markup_layer.h"

#include "database/upcalls.h"
#include "runtime/string_slots.h"

namespace {
int32_t g_markup_layer = -1;
}  // namespace

// Compares the first 8 bytes of slot 1, the terminating NUL included, with
// "_MARKUP" and its NUL, letters a..z folded to capitals: a longer name that
// begins with "_MARKUP" is another layer.
int32_t is_markup_layer_name() {
  static constexpr char kName[8] = {'_', 'M', 'A', 'R', 'K', 'U', 'P', '\0'};
  const char* slot = CSTRINGS.text[0];
  for (int i = 0; i < 8; ++i) {
    char c = slot[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c != kName[i]) return 0;
  }
  return 1;
}

void mark_markup_layer(int32_t& idx) { g_markup_layer = idx; }

int32_t windows_markup_layer() { return g_markup_layer; }
