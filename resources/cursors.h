#pragma once
// The program's named cursor pictures: "nocursor", "pen", "match", "hand",
// "drag". Each is 16 x 16: '#' black, '.' white, ' ' transparent.
#include <cstdint>

struct CursorPicture {
  const char* name;
  int32_t hot_x, hot_y;
  const char* rows[16];
};

// The picture of that name (any case), null when there is none.
const CursorPicture* find_cursor_picture(const char* name);
