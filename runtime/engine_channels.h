#pragma once
// The engine's numbered file channels: 13 the drawing or block file being
// written or read, 14 a second drawing file read for its sub-drawing names,
// 5 the draw-order scratch file, 10 the shaded view's scratch file. Each
// channel holds at most one open file.
#include <cstdint>
#include <cstdio>
#include <string>

inline constexpr int32_t kChannelCount = 99;  // channels 1..99

// The open file of a channel (null when closed or out of range).
std::FILE* channel_file(int32_t unit);
bool channel_is_open(int32_t unit);
// A channel (other than except) that has path open; 0 when none has.
int32_t channel_holding(const std::string& path, int32_t except);

// Opens an existing file for reading and writing; 0 or the system error.
int32_t open_channel_existing(int32_t unit, const std::string& path);
// Creates path for writing so that an existing file is replaced only when the
// channel is closed without deletion: the data goes to a temporary file in the
// same folder, renamed over path on close. 0 or the system error.
int32_t open_channel_replacing(int32_t unit, const std::string& path);
// Creates or empties path for writing and holds an exclusive lock on it while
// the channel is open, so a second session on the same file is refused
// (EWOULDBLOCK) instead of silently taking it over. 0 or the system error.
int32_t open_channel_locked(int32_t unit, const std::string& path);
// Opens an existing file for writing in place without touching it: its
// content is copied to a temporary file in the same folder, which the channel
// then works on and which replaces path when the channel is closed without
// deletion (closing with deletion drops the copy). 0 or the system error.
int32_t open_channel_copy(int32_t unit, const std::string& path);
// True while the channel writes a temporary file that replaces its file on close.
bool channel_replaces(int32_t unit);
// Closes a channel; with delete_file nonzero its file is removed (a
// replacing write is then dropped and the old file kept). A closed channel is
// left alone. False when the data could not be written out.
bool close_channel(int32_t unit, int32_t delete_file);
// Closes every channel without deleting (engine end).
void close_all_channels();

// Plain access by fopen mode, for the sequential files: opens path on the
// unit (closing what it held first); null and nothing open when it fails.
std::FILE* engine_channel_open(int32_t unit, const std::string& path, const char* mode);
std::FILE* engine_channel_file(int32_t unit);
// The name the unit's file was opened under (empty when none).
std::string engine_channel_path(int32_t unit);
// close_channel, the failure traced.
void engine_channel_close(int32_t unit, bool remove);
