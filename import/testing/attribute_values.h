#pragma once
// Test helper: the attributes of an entity as text, looked up by key name.
#include <cstdint>
#include <map>
#include <string>

#include "database/attributes.h"
#include "database/link_cells.h"

// The key of a name in the drawing's name table, 0 when absent.
inline int32_t key_named(const std::string& name) {
  for (int32_t k = 1; k <= XJLPTX.name_count && k <= kNgaNameCount; ++k)
    if (XJNGNM.name(k).str() == name) return k;
  return 0;
}

// Every attribute of entity n of the kind: key name to value, an integer
// value as its digits after a '#'.
inline std::map<std::string, std::string> attributes_of(int32_t kind, int32_t n) {
  std::map<std::string, std::string> out;
  int32_t cell = XJLPTX.base[kind - 1] + n;
  for (int32_t steps = 0; steps < 2000; ++steps) {
    int32_t key = 0, is_int = 0, value = 0, aux = 0, next = 0;
    LGTLNG(cell, key, is_int, value, aux, next);
    if (next == 0) break;
    FixedText<256> text;
    int32_t len = 0;
    GETNGA(kind, n, key, text, len);
    out[XJNGNM.name(key).str()] = (is_int != 0 ? "#" : "") + std::string(text.view().substr(0, size_t(len)));
    cell = next;
  }
  return out;
}
