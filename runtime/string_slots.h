#pragma once
// The ten string slots through which text passes between the engine and the
// Windows layer (global data block CSTRINGS), the engine routines that fill
// and read them, and the engine's access to its ini settings.
//
// Slot numbers run from 1 to 10; an engine routine given any other number uses
// slot 1 and writes 1 back into the caller's variable. No copy into or out of
// a slot ever reaches outside CSTRINGS or outside the caller's text.
#include <cstdint>
#include <string>

#include "runtime/fixed_text.h"

inline constexpr int32_t kSlotCount = 10;
inline constexpr int32_t kSlotSize = 256;

struct CstringsBlock {
  int32_t len[kSlotCount];          // meaningful characters of slot k (index k - 1)
  char text[kSlotCount][kSlotSize];  // blank-padded text of slot k
};
extern CstringsBlock CSTRINGS;

// Slot k (1..10) as engine text, and its length word.
TextRef cstring_slot(int32_t k);
int32_t& cstring_len(int32_t k);

// Windows-layer side. put_cstring writes a NUL-terminated text into slot k:
// the slot is blanked, the text (at most 256 characters) and its NUL copied
// in and the length word set; from the 129th character on the text is also
// copied, with its NUL, to the start of slot k + 1 (whose length word is left
// alone), except from slot 10, which has no successor.
void put_cstring(int32_t k, const char* text);
// get_cstring reads slot k as a NUL-terminated text (at most 256 characters).
std::string get_cstring(int32_t k);

// Engine side.
void ASSIGN_C_STRING(int32_t& k, TextRef text);
void ASSIGN_C_STRING_RAW(int32_t& k, TextRef text, int32_t& n);
void ASSIGN_C_STRING_RAWA(int32_t& k, TextRef text, int32_t& n);
void RETRIEVE_C_STRING(int32_t& k, TextRef var, int32_t& n);
// As RETRIEVE_C_STRING; len = the number of characters taken from the slot
// (its length word, held to the slot and to var), 0 for an empty slot.
void RETRIEVE_C_STRING_LEN(int32_t& k, TextRef var, int32_t& n, int32_t& len);

// Integer settings: section and key go through slots 5 and 6; flag 1 selects
// the user ini file, 0 the main ini file. A missing key gives the default.
void XJ_GET_INI_INT(TextRef section, TextRef key, int32_t& value, int32_t& def, int32_t& flag);
void XJ_WRITE_INI_INT(TextRef section, TextRef key, int32_t& value, int32_t& flag);

// String settings of a named ini file. GET_PROFILE_STRING reads key of
// section into result (blank-padded; length = characters read, 0 and a blank
// result when missing), reading at most size characters.
void GET_PROFILE_STRING(TextRef section, TextRef key, TextRef def, TextRef result,
                        int32_t& size, TextRef file, int32_t& length);
void GET_PROFILE_STRING_VT(TextRef section, TextRef key, TextRef def, TextRef result,
                           int32_t& size, TextRef file, int32_t& length);
// A real setting of section "Prefs" of the engine's main ini file; a stored
// text that is not a number gives the default (and message 1269).
void GET_PREFS_REAL(TextRef key, double& value, double& def);
// Writes value under key; an all-blank key is passed as the empty text.
void WRITE_PROFILE_STRING(TextRef section, TextRef key, TextRef value, TextRef file);

// Program data files (defined apart from the slots, as they call upward).
// MAKE_VOR_PATH_ALT completes name (256 characters) to the file found by the
// engine's file search: status 1 on entry asks for a report when the file is
// missing; on return 0 (found as named, work folder put in front), -3 (found
// in the extra data folder, which is put in front), -1 (program folder) or 1
// (not found, name unchanged). A folder and name too long together are
// reported as not found instead of being cut to another name.
void MAKE_VOR_PATH_ALT(TextRef name, int32_t& status);
// Finds TTF.INI and hands its path (blank when missing) to the TrueType layer.
void TTF_PATHNAME();
// Busy cursor on (1) or off (0); nothing while a print runs or a block is
// read or drawn, and no switching off while a DXF or DWG drawing is read.
void HOURGLASS(int32_t& flag);
