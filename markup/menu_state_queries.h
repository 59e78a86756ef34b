#pragma once
// What the frame's menu states ask of the markup layer.
#include <cstdint>

// 1 when the markup layer holds any active entity.
int32_t IHAS_MARKUP_ENTS();
// The entity number of the drawing's first QA symbol, 0 when there is none.
int32_t INQ_HAS_QA_SYMS();
