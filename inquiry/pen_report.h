#pragma once
// The drawing properties of an entity report: its pen, line weight and line
// type (or that it is a construction line), printed from the entity's pen
// word and layer word right after its layer line.
#include <cstdint>

void PRTPEN(int32_t& pen_word, int32_t& layer_word);
