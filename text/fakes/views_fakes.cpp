/*
 * Serves the scale units from the shared settings and replaces a "$$:" text by the set field
 * value, updating its length.
 */
#include "text/fakes/text_services_fakes.h"

void CKDATI(TextRef text, int32_t& length) {
  if (length >= 3 && text.prefix(3) == "$$:") {
    const std::string& value = fake_text_services().field_value;
    text.assign(value);
    length = static_cast<int32_t>(value.size());
  }
}
double display_scale_unit() { return fake_text_services().scale_unit; }
double current_scale_unit() { return fake_text_services().current_scale_unit; }
