#pragma once
// Over- and underline codes: "%%O"/"%%o" and "%%U"/"%%u" switch overlining
// and underlining on and off in the middle of a text. They are not drawn and
// have no width: the width pass removes them, and the draw preparation also
// records the stretches they mark as sections of the layout record (XJPRTW),
// counted in positions of the code-free text.
#include <cstdint>

#include "runtime/fixed_text.h"

// The text of the current symbol record (XJTEXT) for drawing: when its text
// code flags say it holds over- or underline codes, the codes removed and
// both section lists recorded; else the text as it is and no sections.
void HANDLE_OVER_UNDER_ESCS(TextRef text, int32_t& n, TextRef out, int32_t& length);
// Removes the codes of one kind: letter 'O' the overline codes, any other
// letter the underline codes. A text of fewer than 3 characters is copied.
void PREP_OVER_UNDER_INDEXING(TextRef text, int32_t& n, TextRef out, int32_t& length, char letter);
// Removes the underline (overline) codes of a text that holds no codes of the
// other kind and records the underline (overline) sections: a section starts
// at the first non-blank character after its opening code and ends after the
// last non-blank character before its closing code; a code at the very end of
// the text records nothing.
void INDEX_SYM_UNDER(TextRef text, int32_t& n, TextRef out, int32_t& length);
void INDEX_SYM_OVER(TextRef text, int32_t& n, TextRef out, int32_t& length);
// 1 when the position lies inside an underline (overline) section; index =
// the last boundary at or before the position (0 when none).
int32_t IUND_STATE(int32_t& position, int32_t& index);
int32_t IOVER_STATE(int32_t& position, int32_t& index);
// 1 when an underline (overline) section holds the position or begins after
// it within the text; [start, end) is that section from the position on.
// Else 0 and start = 0.
int32_t LOCATE_UND_SECTION(int32_t& position, int32_t& start, int32_t& end, int32_t& length);
int32_t LOCATE_OVER_SECTION(int32_t& position, int32_t& start, int32_t& end, int32_t& length);
