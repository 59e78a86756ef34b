#pragma once
// The mark-up text entry: the Enter Markup Text dialog (enter_markup_text,
// with markup_tools.h) and the edit of an existing text, whose lines the
// engine hands over while it reads the text's block.
#include <cstdint>

// An edit starts: no lines yet, the edited height 1.0.
void begin_text_edit();
// The edit ends (or is given up).
void end_text_edit();
// 1 while a mark-up text is being edited; the edited text's height.
int32_t markup_text_editing();
double edited_text_height();
