#pragma once
// The command path: the menu path of the current command (menu id, group,
// item, sub-item, a fourth code; slot 7 the toolbox system-menu handle) with
// a read position. Menu commands and toolbar buttons write it; every
// dispatcher reads it through next_menu_path_code.
#include <cstdint>

struct CommandPath {
  int32_t codes[7] = {};
  int32_t position = 0;  // 0-6
};
extern CommandPath command_path;

// Clears the first six codes (at start-up).
void clear_command_path();
// Records the menu id as the frame's event with its five codes, so that the
// main loop fetches it as a command; the codes become the command path when
// the event is fetched (commands chosen in quick succession each keep their
// own path, and Enter repeats the command that ran last).
void set_menu_path(int32_t id, int32_t group, int32_t item, int32_t sub_item, int32_t fourth);
// The code at the read position, which then advances; 0 past the end.
int32_t next_menu_path_code();
void rewind_menu_path();
// Makes a queued command's five codes the current path again (read position 0).
void restore_menu_path(const int32_t path[5]);
// A main-menu identifier (the low 16 bits) 100-222 gets its path; any other
// leaves the path unchanged. 1 when a path was stored.
int32_t menu_id_to_path(int32_t command);
