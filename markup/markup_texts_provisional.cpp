// PROVISIONAL: markup/ the mark-up text entry replaces this file.
// Least forms: the staged text becomes a text entity on the current layer
// at its insertion point, in the staged height; no mark-up font is loaded
// and placing it changes nothing more.
#include "markup/markup_texts.h"

#include "import/builders.h"

void LOAD_MARKUP_FONT() {}

void ADD_MARKUP_TEXT(int32_t& symbol, int32_t& flags) {
  (void)flags;
  int32_t status = 0;
  DXFIN_SYMBOL(symbol, status);
  if (status != 0) symbol = 0;
}

void INSERT_SYM(int32_t&, double*, double&, double&) {}
