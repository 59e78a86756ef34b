#pragma once
// Drawing one symbol in its pens, and erasing and deleting one, as the
// mark-up and QA tools do after they change it.
#include <cstdint>

#include "database/delete_restore.h"
#include "database/upcalls.h"

inline void draw_symbol(int32_t n) {
  int32_t mode = 0, work = 0;
  XJWS1(n, mode, work);
}

// Erases symbol n from the view, then deletes it; nothing for n <= 0.
inline void delete_symbol(int32_t n) {
  if (n <= 0) return;
  int32_t erase = 1, remove = 2;
  XJDSY1(n, erase);
  XJDSY1(n, remove);
}
