#pragma once
// Numbering for saving: the counters saved around a write, a plane's fill
// word in the file's symbol numbers, and the section messages of a write.
#include <cstdint>

// Mode 1 saves the live counts and highest numbers of the seven kinds of
// XJCONT into READWRT; any other mode restores them.
void STONUM(int32_t& mode);
// The fill word with a symbol fill (code 1000 + symbol) in the file's symbol
// numbers; a symbol that is not written (and the bare code 1000, which names
// none) gives fill code 0. Codes below 1000 are kept.
void GCOSTR(int32_t& word, int32_t& out);
// Unless a DXF or DWG file is being read or written: text id, a blank and
// "filed" on the message line.
void FILED_MSG(int32_t& id);
