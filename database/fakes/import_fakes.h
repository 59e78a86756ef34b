#pragma once
#include <cstdint>

// 2 = the import reads paper space; paper-space copies are layer + offset.
extern int32_t import_fake_paper_space_mode;
extern int32_t import_fake_ps_layer_offset;
