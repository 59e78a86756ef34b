#pragma once
// The toolbar command table: each of the 90 toolbar commands repeats a menu
// command. A row binds the command word (the name toolbox sets are built
// from) to the menu id, whose string-table text is the button's hint, and to
// the menu path that the toolbar dispatcher hands to the menu dispatcher.
// Row r has the toolbar command id 4000 + 2 r: the button's control id and
// bitmap, id + 1 the bitmap of the pressed button.
#include <cstdint>
#include <string>

struct ToolbarCommand {
  const char* word;      // upper-case command word
  int32_t menu_id;       // the menu item repeated (100-222), also the hint's string id
  int32_t category;      // 0-11, descriptive only
  int32_t path[4];       // group, item, sub-item, fourth step (0)
};

inline constexpr int32_t kToolbarCommandCount = 90;
inline constexpr int32_t kToolbarIdBase = 4000;

const ToolbarCommand& toolbar_command(int32_t row);
int32_t toolbar_command_id(int32_t row);
// The row of a toolbar command id, -1 for an id without a row.
int32_t toolbar_row_of_id(int32_t id);
// The row whose command word is the text exactly (case-sensitive); a word
// that matches no row gives the last row (89, "ABOUT").
int32_t find_toolbar_command(const std::string& word);
// The category name of a row ("File", "Edit", ...).
const char* toolbar_category_name(int32_t row);

// Loads every row's hint (the string-table text of its menu id, at most 255
// characters); the hints are freed at shut-down.
void load_toolbar_hints();
void free_toolbar_hints();
// The hint of a row (empty before the hints are loaded).
const std::string& toolbar_hint(int32_t row);
