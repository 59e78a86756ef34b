#pragma once
// The clipboard commands of the Edit menu.
#include <cstdint>

// 1 copies part of the view to the clipboard, 2 pastes the clipboard image as
// new content.
void CLIPBD(int32_t& command);
