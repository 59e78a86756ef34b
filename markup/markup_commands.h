#pragma once
// The mark-up, QA and text touch-up commands of the menus.
#include <cstdint>

// 1 lines, 2 arrow, 3 add text, 4 box, 5 delete, 6 freehand sketch, 7 edit
// text, 8 move text.
void MARKUP(int32_t& command);
// 1 wipe out, 2 blot out, 3 show wipeout frames.
void WIPEOUT(int32_t& command);
// 2 move one QA symbol, 3 add, 5 add/edit attributes, 6 export attributes,
// 7 block move, 8 renumber, 9 delete.
void QAMARKUP(int32_t& command);
void TOGGLE_MARKUP_LAYER();
void open_markup_settings();
void open_qa_settings();
// Text touch-up: 1,1 edit; 4,1 move; 4,2 copy; 3,1 delete; 4,3 match properties.
void XJ6XX(int32_t& command, int32_t& mode);
