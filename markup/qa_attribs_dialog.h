#pragma once
// Add/Edit QA Symbol Attributes (dialog 5700): the values of one QA
// symbol's user tags, typed or chosen from the tags' values lists.
#include <cstdint>

// Runs the dialog for QA number text entity qa_number (0: none). flags 1:
// an existing symbol (its stored values are shown); else bits 2, 4 and 8
// show the captured dimension value, plus and minus tolerance. Returns -1
// (Cancel: nothing stored), 0 (OK, nothing changed) or 1 (OK, a value or
// the number text changed); after OK the number text is in string slot 1.
int32_t edit_qa_attributes(int32_t& qa_number, int32_t& flags);
