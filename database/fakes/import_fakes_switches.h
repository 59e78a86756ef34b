#pragma once
#include <cstdint>

// What the import's visible-only and in-DXF switches read (database tests).
extern int32_t import_fake_visible_only;
extern int32_t import_fake_in_dxf;
