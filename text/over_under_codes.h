#pragma once
// Line codes: "%%O"/"%%o", "%%U"/"%%u" and "%%K"/"%%k" switch overlining,
// underlining and strike-through on and off in the middle of a text. They
// are not drawn and have no width: the width pass removes them, and the draw
// preparation also records the stretches they mark as sections of the layout
// record (XJPRTW), counted in positions of the code-free text.
#include <cstdint>

#include "runtime/fixed_text.h"

// Where the stroke and TrueType drawers put the over- and strike-through
// lines, in text heights above the baseline (strike-through through the
// middle of the capitals).
inline constexpr double kOverlineRise = 1.25;
inline constexpr double kStrikeRise = 0.5;

// The text of the current symbol record (XJTEXT) for drawing: when its text
// code flags say it holds line codes, the codes removed and the three section
// lists recorded; else the text as it is and no sections.
void HANDLE_OVER_UNDER_ESCS(TextRef text, int32_t& n, TextRef out, int32_t& length);
// Removes the codes of one kind: letter 'O' the overline codes, 'K' the
// strike-through codes, any other letter the underline codes. A text of fewer
// than 3 characters is copied.
void PREP_OVER_UNDER_INDEXING(TextRef text, int32_t& n, TextRef out, int32_t& length, char letter);
// Removes the codes of all three kinds (the text as it is measured).
void REMOVE_LINE_CODES(TextRef text, int32_t& n, TextRef out, int32_t& length);
// Removes the underline (overline, strike-through) codes of a text that holds
// no codes of the other kinds and records their sections: a section starts
// at the first non-blank character after its opening code and ends after the
// last non-blank character before its closing code; a code at the very end of
// the text records nothing.
void INDEX_SYM_UNDER(TextRef text, int32_t& n, TextRef out, int32_t& length);
void INDEX_SYM_OVER(TextRef text, int32_t& n, TextRef out, int32_t& length);
void INDEX_SYM_STRIKE(TextRef text, int32_t& n, TextRef out, int32_t& length);
// 1 when the position lies inside an underline (overline, strike-through)
// section; index =
// the last boundary at or before the position (0 when none).
int32_t IUND_STATE(int32_t& position, int32_t& index);
int32_t IOVER_STATE(int32_t& position, int32_t& index);
int32_t ISTRIKE_STATE(int32_t& position, int32_t& index);
// 1 when an underline (overline, strike-through) section holds the position
// or begins after it within the text; [start, end) is that section from the position on.
// Else 0 and start = 0.
int32_t LOCATE_UND_SECTION(int32_t& position, int32_t& start, int32_t& end, int32_t& length);
int32_t LOCATE_OVER_SECTION(int32_t& position, int32_t& start, int32_t& end, int32_t& length);
int32_t LOCATE_STRIKE_SECTION(int32_t& position, int32_t& start, int32_t& end, int32_t& length);
