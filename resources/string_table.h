#pragma once
// The program's string table: every user-visible text by its numeric id.
// Entries live in resources/strings.def, one S(id, "text") line each, in id
// order; texts are 8-bit (Windows-1252) with C escapes, exactly as shown.
#include <cstdint>

// The text of an id, or null when the table has no such id.
const char* find_res_string(int32_t id);
// The text of an id, or "" when the table has no such id.
inline const char* res_text(int32_t id) {
  const char* s = find_res_string(id);
  return s ? s : "";
}
