// PROVISIONAL: text/ stand-in: the TrueType text hand-off replaces it.
// No text is drawn with a TrueType face until the TrueType text mode is
// built: every text stays in its stroke font.
#include "text/text_widths.h"

int32_t INQ_TTF_THIS_TEXT(int32_t&, double&) { return -1; }
