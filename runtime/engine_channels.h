#pragma once
// The engine's file channels: a unit number names one open file (13 the
// drawing or block file, 14 a second drawing file, 5 the draw-order scratch
// file, 10 the shaded view's scratch file ...). A unit holds at most one file.
#include <cstdint>
#include <cstdio>
#include <string>

// Opens path on the unit with the fopen mode, closing a file already open on
// it first; null (and nothing open on the unit) when the open fails.
std::FILE* engine_channel_open(int32_t unit, const std::string& path, const char* mode);
// The file open on the unit, or null.
std::FILE* engine_channel_file(int32_t unit);
// The name of the file open on the unit (empty when none).
std::string engine_channel_path(int32_t unit);
// Closes the unit's file (nothing when none is open); with remove the file is
// deleted after closing.
void engine_channel_close(int32_t unit, bool remove);
