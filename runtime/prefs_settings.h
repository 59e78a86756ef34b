#pragma once
// Real-valued settings of section "Prefs" in the engine's main ini file.
#include "runtime/fixed_text.h"

// Reads key of section "Prefs" as a real; a missing key gives def, and a text
// that is not a number gives def after message 1269 is shown.
void GET_PREFS_REAL(TextRef key, double& value, double& def);
