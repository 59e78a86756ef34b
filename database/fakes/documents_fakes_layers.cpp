/*
 * Plays the layers dialog for tests: it keeps the count and choice passed in, then answers from
 * layer_services_fake.
 */
#include "database/fakes/layer_services_fakes.h"
#include "database/upcalls.h"

void layers_dialog(int32_t* flags, int32_t& count, int32_t& chosen, int32_t& result) {
  layer_fake_log().push_back("layers_dialog");
  layer_services_fake.dialog_count = count;
  layer_services_fake.dialog_chosen_in = chosen;
  result = layer_services_fake.dialog_result;
  // A result of -1 leaves flags and chosen as they came in.
  if (result == -1) return;
  // Flags past the end of the scripted list keep their values.
  for (int32_t p = 0; p < count && p < static_cast<int32_t>(layer_services_fake.dialog_flags.size()); ++p)
    flags[p] = layer_services_fake.dialog_flags[p];
  chosen = layer_services_fake.dialog_chosen;
}
