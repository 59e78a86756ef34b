/*
 * Stands in for the mark-up services that the layer code calls. The layer index and page count
 * live in layer_services_fake, the layer-only mode in markup_fake, and the notifications go to the
 * shared log.
 */
#include "database/fakes/layer_services_fakes.h"
#include "database/fakes/markup_fakes.h"
#include "database/upcalls.h"
#include "runtime/string_slots.h"

// The same test as the mark-up subsystem's: the first 8 bytes of slot 1, NUL
// included, against "_MARKUP", letters folded to capitals.
int32_t is_markup_layer_name() {
  // Comparing the NUL too makes the match exact: "_markup" passes, while "_MARKUP2" fails at its
  // eighth byte.
  static constexpr char kName[8] = {'_', 'M', 'A', 'R', 'K', 'U', 'P', '\0'};
  for (int i = 0; i < 8; ++i) {
    char c = CSTRINGS.text[0][i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c != kName[i]) return 0;
  }
  return 1;
}

void mark_markup_layer(int32_t& idx) {
  layer_services_fake.windows_markup_layer = idx;
  layer_fake_log().push_back("mark_markup_layer " + std::to_string(idx));
}

void SET_MARKLAY_BUTTON_STATE(int32_t& state) {
  layer_fake_log().push_back("SET_MARKLAY_BUTTON_STATE " + std::to_string(state));
}

void STO_PAGENUM(int32_t& n, int32_t& kind) {
  layer_fake_log().push_back("STO_PAGENUM " + std::to_string(n) + " " + std::to_string(kind));
}

// Returned by reference, like the flag below, so that the caller can set it through the call.
int32_t& markup_layer_index() { return layer_services_fake.markup_layer; }
int32_t& markup_layer_exists() { return layer_services_fake.markup_layer_exists; }
// Writes the field that markup_layer_only_mode reads back.
void set_markup_layer_only_mode(int32_t mode) { markup_fake.layer_only = mode; }
int32_t markup_page_count() { return layer_services_fake.page_count; }
