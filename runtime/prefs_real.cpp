// GET_PREFS_REAL: a real setting of section "Prefs" of the main ini file.
#include "runtime/engine_paths.h"
#include "runtime/number_text.h"
#include "runtime/string_slots.h"

void GET_PREFS_REAL(TextRef key, double& value, double& def) {
  FixedText<20> def_text;
  int32_t m = 0;
  REASTR(def, def_text, m);
  FixedText<256> result;
  FixedText<5> section("Prefs");
  int32_t size = 256, length = 0;
  GET_PROFILE_STRING(section, key, def_text.ref().sub(1, m), result, size, XJFNAM.main_ini, length);
  int32_t error = 0;
  STRREA(result.ref().sub(1, 20), value, error);
  if (error != 0) value = def;
}
