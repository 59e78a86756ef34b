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

// Owned by the drawing database (database/): puts the engine's work-file
// folder in front of a relative name; error 1 when the result would not fit
// (the name is then blank).
void ADDWFD0(TextRef path, int32_t& error);

// Owned by the native drawing files (files/): looks for a file under its name
// with the work-folder prefix (status 0), in the extra data folder (-3), in
// the program folder (-1); else status 1, reported when status was 1 on entry.
void UFEXSA(TextRef name, int32_t& status);

// Owned by the TrueType layer (text/): takes the path of TTF.INI from slot 1.
void set_ttf_ini_path();

// Owned by the application frame (app/): busy cursor on when the low byte of
// flag is nonzero, else the arrow; pending button input is dropped.
void hourglass_c(int32_t& flag);

// Owned by the entity display (display/): 1 or more while the entities of a
// block or external reference are being read or drawn.
int32_t IN_REFSYM();

// Owned by the graphics kernel (graphics/): 1 while a DXF or DWG drawing is
// being read.
int32_t IQ_FLAG_READING_DXF();

// Owned by printing (print/): the print-running flag of the print state.
int32_t print_running();
