#pragma once
#include <cstdint>

extern int32_t g_reading_dxf;  // what IQ_FLAG_READING_DXF returns
