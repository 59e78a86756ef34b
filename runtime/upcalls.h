#pragma once
// Routines that the runtime folder calls in folders above it. Each is defined by
// the folder that owns it (which includes this header, so the signatures stay
// one); tests of lower folders link fakes from runtime/fakes/.
#include <cstdint>

#include "runtime/fixed_text.h"

// Drawing-reader helper (dwgread): reduces an angle in radians into the open
// range (-2pi, 2pi) by adding or subtracting 2pi.
void normalize_angle(double& angle);

// Printing (print): the print job's printing flag, nonzero while a print job
// is drawing.
int32_t print_job_printing();

// Owned by the application frame (app/). Select the named ini file and section
// and read key into result (at most size characters with the NUL; length = the
// characters read), or write value under key (an empty key with an empty
// value deletes the section). Texts are NUL-terminated; each text of
// write_profile_string_c is followed by the size of its field.
void get_profile_string_c(const char* section, const char* key, const char* def, char* result,
                          int32_t& size, const char* file, int32_t& length);
void write_profile_string_c(const char* section, int32_t section_size, const char* key,
                            int32_t key_size, const char* value, int32_t value_size,
                            const char* file, int32_t file_size);
