#pragma once
// The start-up zoom to a QA symbol (ZOOM_TO_QS_SYM is declared with the
// other start-up zooms in views/zoom_switches.h).
#include <cstdint>

#include "runtime/fixed_text.h"

// Set when the start-up zoom found no QA symbol of the asked number.
extern int32_t qa_symbol_not_found;

// The centre and size of the zoom to the QA symbol named in string slot 1;
// size 0 (x and y untouched) when no QA symbol shows that number.
void GET_ZOOM_TO_QS_PARAMS(double& x, double& y, double& size);
// The active QA symbol on a layer that is on whose number text equals the
// text (256 characters, blank-padded, case-sensitive); 0 when none.
int32_t IGET_QA_SYM(TextRef number);
