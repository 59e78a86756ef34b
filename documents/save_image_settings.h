#pragma once
// The Save Image settings' services that the frame uses (the settings
// themselves, the sub-types and the run are declared with the display's
// upcalls).
#include <cstdint>
#include <string>

#include "display/upcalls.h"

// At start-up, for the customer editions MURDAX (3) and MURDAX_FILL (4): the
// image fill's greys and last choice from section "Grays" of the edition ini.
void load_edition_grey_levels(int32_t edition, const std::string& edition_ini);

// The five sub-type keys of the current ini section into the settings (a
// missing key keeps the value; "Pngsubtype" only 0 to 9).
void read_save_image_subtypes();
