#pragma once
// Drawing files (.DTA): containers of up to 240 named sub-drawings, each one
// chain of the record layer. Records 1-8 hold the index: four pairs of
// records, each pair a 256-word image (words 1-240 one table of the slot
// table; records 1-2 also carry the last record in word 241 and the slot count
// in word 242). The first chain starts at record 9.
//
// Sub-drawing names are 8 characters held as two words of four characters,
// compared word by word (case and blanks count).
//
// Writing into an existing file works on a copy in the same folder that
// replaces the file when it is closed after an error-free write.
#include <cstdint>

#include "runtime/fixed_text.h"

// The second slot table, filled by READ_SUB_NAMES2 from another drawing file.
struct XjSub2Block {
  int32_t slots[4][240] = {};
};
extern XjSub2Block XJSUB2;

// Opens the drawing file on channel 13: mode 1 an existing file with its
// index read, 2 a new file with a fresh index written, -1 an existing file
// without its index. ierr 0 or 1.
void UOFILE(TextRef name, int32_t& mode, int32_t& ierr);
// Closes channel 13 (nothing while a reference is read); flag 1 writes the index first.
void UCFILE(int32_t& flag);
// Writes the index from the slot table; flag 1 keeps words 241-256 of records 3-4.
void UWTIND(int32_t& flag);
// Prepares the slot table for a new file: last record 9, no slots.
void INIT_NEW_DTA();
void READ_SUB_NAMES(TextRef name, int32_t& ierr);
// The index of another drawing file (channel 14) into XJSUB2.
void READ_SUB_NAMES2(TextRef name, int32_t& ierr);
// The sub-drawings of another drawing file to the trace.
void LIST_SUB_NAMES2(TextRef name);
// Opens the slot of the named sub-drawing for writing: an existing name
// reuses its chain, a new one takes the first free slot; ierr 1 when none.
void USEGNM(TextRef name, int32_t& ierr);
// Makes the drawing file current and positions the record layer at the
// sub-drawing named by the two words.
void UDFNM2(TextRef file, int32_t* name_words, int32_t& ierr);
// The name of slot i of a four-table slot array, and back.
void GET_SUB_NAME(int32_t& slot, int32_t (*tables)[240], TextRef name);
void PUT_SUB_NAME(int32_t& slot, TextRef name, int32_t (*tables)[240]);
// state 0 when a file of that name exists, else 1.
void UFEXS1(TextRef name, int32_t& state);
// Looks a drawing file up: as given (with the work folder, 0), in the current
// drawing folder (-3), in the drawing-file folder (-1), else 1; message 1158
// only when state was 1 on entry.
void UFEXSA(TextRef name, int32_t& state);
// Records the drawing file's full name ("folder/name|layout" becomes
// "folder/name.DTA") and makes its folder the current drawing folder.
void CHK_DIRCUR(TextRef name, int32_t& flag);
// 1 when the path names a folder and is not absolute: a "/" (or "\") among
// its first 255 characters, no leading "/" (or "\") and no drive letter.
int32_t IS_RELATIVE_PATH(TextRef path);
// A name as stored in drawings, for this file system: "\" becomes "/", a
// leading drive letter ("C:") is dropped.
std::string normalised_stored_name(std::string_view name);
