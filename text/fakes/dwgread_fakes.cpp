/*
 * Answers character code and font lookups from the maps a test fills, taking the text from string
 * slot 1 rather than from an argument.
 */
#include "runtime/string_slots.h"
#include "text/fakes/text_services_fakes.h"

int32_t unicode_char_code(int32_t& n) {
  FakeTextServices& f = fake_text_services();
  const std::string text = get_cstring(1).substr(0, static_cast<size_t>(n));
  // Logged before the lookup, so texts without a code, which answer 0, are recorded too.
  f.asked.push_back(text);
  const auto it = f.unicode_codes.find(text);
  return it == f.unicode_codes.end() ? 0 : it->second;
}

int32_t shx_font_index() {
  const auto& fonts = fake_text_services().shx_fonts;
  const auto it = fonts.find(get_cstring(1));
  return it == fonts.end() ? -1 : it->second;
}

void stacked_text_offsets(int32_t&, int32_t&, double&, double&, double& left, double& right) {
  left = fake_text_services().shx_left;
  right = fake_text_services().shx_right;
}
