#pragma once
// What the frame's menu states ask of the markup layer.
#include <cstdint>

#include "views/upcalls.h"  // INQ_HAS_QA_SYMS

// 1 when the markup layer holds any active entity.
int32_t IHAS_MARKUP_ENTS();
