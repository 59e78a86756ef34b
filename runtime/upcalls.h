#pragma once
// Routines that the runtime folder calls in folders above it. Each is defined by
// the folder that owns it (which includes this header, so the signatures stay
// one); tests of lower folders link fakes from runtime/fakes/.
#include <cstdint>

#include "runtime/fixed_text.h"

// Application frame (app/): its state and boxes.
// 1 when the frame was started with the quit-on-error switch "/qe".
int32_t frame_quit_on_error();
// 1 when the frame was started with the no-error-boxes switch "/ne".
int32_t frame_no_error_boxes();
// A task-modal OK/Cancel box owned by the frame window (through msg_box); 1
// when OK was pressed, else 0 (also when boxes are silenced).
int32_t ask_ok_cancel(const char* text, const char* caption);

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
