#include "runtime/prefs_settings.h"

#include "runtime/engine_paths.h"
#include "runtime/number_text.h"
#include "runtime/string_slots.h"

void GET_PREFS_REAL(TextRef key, double& value, double& def) {
  // The default goes to the ini reader as its text form, so a missing key
  // reads back as the default itself.
  FixedText<20> def_text;
  int32_t m = 0;
  REASTR(def, def_text, m);
  FixedText<20> section("Prefs");
  TextRef def_part = def_text.ref().sub(1, m);
  FixedText<256> result;
  int32_t size = 256, length = 0;
  GET_PROFILE_STRING(section, key, def_part, result, size, XJFNAM.main_ini, length);
  int32_t error = 0;
  double read = 0.0;
  STRREA(result.ref().sub(1, 20), read, error);
  value = error != 0 ? def : read;
}
