/*
 * Holds the fixed table of toolbar commands and answers lookups in it by row, by control id and by
 * command word. The row number ties everything together: ids are computed from it, and the hints
 * sit in a second list with the same index. The table is constant, while the hints last from
 * load_toolbar_hints to free_toolbar_hints; outside that span a hint reads as empty. A bad row or
 * word falls back to the last row, a bad id gives -1.
 */
#include "app/toolbar_commands.h"

#include <cstring>
#include <vector>

#include "resources/string_table.h"

namespace {
// The order is part of the data: a row's place fixes its id, so a row put in the middle shifts the
// ids and bitmaps of the rows after it. BACK DXF in row 5 gets 4000 + 2 * 5 = 4010, a number
// app/toolboxes.cpp holds as a constant. The last row also answers for unknown words, so a row
// added at the end changes that answer.
constexpr ToolbarCommand kCommands[kToolbarCommandCount] = {
    {"OPEN DXF", 100, 0, {10, 10, 0, 0}},
    {"SAVE BMP", 101, 0, {10, 20, 0, 0}},
    {"SAVE PDF", 102, 0, {10, 21, 0, 0}},
    {"SAVE COPY", 103, 0, {10, 22, 0, 0}},
    {"SAVE EDITS", 104, 0, {10, 25, 0, 0}},
    {"BACK DXF", 106, 0, {10, 40, 0, 0}},
    {"FORWARD DXF", 107, 0, {10, 50, 0, 0}},
    {"RECOVER", 108, 0, {10, 60, 0, 0}},
    {"PRINT", 109, 0, {10, 120, 0, 0}},
    {"EMAIL PDF", 110, 0, {10, 125, 0, 0}},
    {"CLOSE", 111, 0, {10, 160, 0, 0}},
    {"EXIT", 123, 0, {10, 170, 0, 0}},
    {"FIND TEXT", 124, 1, {102, 10, 0, 0}},
    {"SYMBOL EDIT", 125, 2, {102, 50, 20, 0}},
    {"SYMBOL MOVE", 126, 2, {102, 50, 30, 0}},
    {"SYMBOL COPY", 127, 2, {102, 50, 40, 0}},
    {"SYMBOL DEL", 128, 2, {102, 50, 45, 0}},
    {"COPY PROPS", 129, 2, {102, 50, 50, 0}},
    {"COPY TO CLIPBD", 130, 1, {102, 60, 0, 0}},
    {"PASTE FROM CLIPBD", 131, 1, {102, 70, 0, 0}},
    {"PREFERENCES", 132, 2, {102, 80, 0, 0}},
    {"PDF FIRST", 133, 3, {105, 5, 10, 0}},
    {"PDF PREV", 134, 3, {105, 5, 20, 0}},
    {"PDF NEXT", 135, 3, {105, 5, 30, 0}},
    {"PDF LAST", 136, 3, {105, 5, 40, 0}},
    {"PDF PAGE", 137, 3, {105, 5, 50, 0}},
    {"FIT TO SCREEN", 138, 3, {105, 10, 0, 0}},
    {"ZOOM LIMITS", 139, 3, {105, 15, 0, 0}},
    {"ZOOM IN", 140, 3, {105, 20, 0, 0}},
    {"ZOOM IN FACTOR", 141, 3, {105, 30, 0, 0}},
    {"ZOOM OUT FACTOR", 142, 3, {105, 40, 0, 0}},
    {"FITWID", 143, 3, {105, 45, 0, 0}},
    {"PAN", 144, 3, {105, 50, 0, 0}},
    {"REVERT LAST VIEW", 145, 3, {105, 52, 0, 0}},
    {"ZOOM 1 TO 1", 146, 3, {105, 54, 0, 0}},
    {"ROTATE 90", 147, 3, {105, 55, 10, 0}},
    {"ROTATE 180", 148, 3, {105, 55, 20, 0}},
    {"ROTATE 270", 149, 3, {105, 55, 30, 0}},
    {"VIEW", 151, 3, {105, 60, 0, 0}},
    {"NAMED VIEW", 152, 3, {105, 65, 0, 0}},
    {"ARROW KEY", 153, 3, {105, 70, 0, 0}},
    {"TRACKBALL", 154, 3, {105, 80, 0, 0}},
    {"REDRAW", 155, 4, {105, 90, 0, 0}},
    {"INVERT", 160, 5, {110, 60, 0, 0}},
    {"TTF MODE", 161, 4, {120, 10, 0, 0}},
    {"PSPACE TOGGLE", 162, 6, {120, 20, 0, 0}},
    {"DRAW POINTS", 163, 7, {120, 33, 0, 0}},
    {"SHADED ZBUF", 164, 4, {120, 23, 0, 0}},
    {"TOGGLE COLOR", 165, 4, {120, 24, 0, 0}},
    {"TOGGLE BG", 166, 6, {120, 26, 0, 0}},
    {"LAYERS", 167, 8, {120, 30, 0, 0}},
    {"DISPLAY SCALE", 168, 8, {120, 40, 0, 0}},
    {"UNPACK REFSYM", 169, 2, {120, 59, 0, 0}},
    {"SKETCH", 170, 1, {125, 10, 0, 0}},
    {"LINE", 171, 1, {125, 20, 0, 0}},
    {"ARR", 172, 1, {125, 30, 0, 0}},
    {"BOX", 173, 1, {125, 40, 0, 0}},
    {"BLOT OUT", 174, 9, {125, 42, 10, 0}},
    {"BLANK OUT", 175, 9, {125, 42, 20, 0}},
    {"SHOW FRAMES", 176, 9, {125, 42, 30, 0}},
    {"BMOVEM", 177, 1, {125, 48, 0, 0}},
    {"DELMARK", 178, 1, {125, 50, 0, 0}},
    {"TEXT", 180, 1, {125, 60, 0, 0}},
    {"TEXTMED", 181, 1, {125, 70, 0, 0}},
    {"TEXTMOV", 182, 1, {125, 75, 0, 0}},
    {"MARKLAY", 183, 1, {125, 80, 0, 0}},
    {"MARKSET", 184, 1, {125, 90, 0, 0}},
    {"DIMTOOL", 187, 1, {126, 104, 0, 0}},
    {"DIMHORZ", 188, 1, {126, 106, 0, 0}},
    {"DIMVERT", 189, 1, {126, 108, 0, 0}},
    {"DISTOOL", 190, 1, {126, 109, 0, 0}},
    {"ARETOOL", 191, 1, {126, 110, 0, 0}},
    {"AREAPOL", 192, 1, {126, 115, 0, 0}},
    {"MEASSTY", 193, 1, {126, 125, 0, 0}},
    {"MEASSET", 194, 1, {126, 130, 0, 0}},
    {"QASYMN", 195, 1, {128, 20, 0, 0}},
    {"QA_ATTEDIT", 196, 1, {128, 24, 0, 0}},
    {"QADEL", 197, 1, {128, 25, 0, 0}},
    {"RENUM", 198, 1, {128, 30, 0, 0}},
    {"QAMOV", 199, 1, {128, 35, 0, 0}},
    {"BMOVE", 200, 1, {128, 40, 0, 0}},
    {"QAEXP", 201, 1, {128, 60, 0, 0}},
    {"QASET", 202, 1, {128, 70, 0, 0}},
    {"INQ POINT", 203, 10, {140, 10, 0, 0}},
    {"INQ PTP", 204, 10, {140, 130, 0, 0}},
    {"INQUIRE", 205, 10, {140, 145, 0, 0}},
    {"INQ ATTRIBS", 213, 10, {140, 280, 0, 0}},
    {"HELP", 215, 11, {150, 10, 0, 0}},
    {"HELPAPP", 216, 11, {150, 20, 0, 0}},
    {"ABOUT", 222, 0, {150, 150, 0, 0}},
};

// Indexed by a row's category without a range check, so a new category number needs a name here.
// Places 4 and 7 differ only in case and are separate entries.
constexpr const char* kCategoryNames[] = {"File", "Edit",    "Symbols",  "View",   "Draw",    "Image",
                                          "Options", "DRAW", "Settings", "Markup", "Inquire", "Help"};

// Either empty or one entry for each row, in row order.
std::vector<std::string> g_hints;
}  // namespace

// A row out of range gives the last row instead of reading past the table.
const ToolbarCommand& toolbar_command(int32_t row) {
  if (row < 0 || row >= kToolbarCommandCount) row = kToolbarCommandCount - 1;
  return kCommands[row];
}

int32_t toolbar_command_id(int32_t row) { return kToolbarIdBase + 2 * row; }

// Odd distances from the base belong to pressed-button bitmaps and are turned away before the
// halving, which would map 4011 to row 5 like 4010. 4180 gives 90, one past the last row, and so
// -1.
int32_t toolbar_row_of_id(int32_t id) {
  if (id < kToolbarIdBase || (id - kToolbarIdBase) % 2 != 0) return -1;
  const int32_t row = (id - kToolbarIdBase) / 2;
  return row < kToolbarCommandCount ? row : -1;
}

int32_t find_toolbar_command(const std::string& word) {
  for (int32_t row = 0; row < kToolbarCommandCount; ++row) {
    if (word == kCommands[row].word) return row;
  }
  // The result alone does not tell an unknown word from a real "ABOUT".
  return kToolbarCommandCount - 1;
}

const char* toolbar_category_name(int32_t row) { return kCategoryNames[toolbar_command(row).category]; }

void load_toolbar_hints() {
  g_hints.assign(kToolbarCommandCount, std::string());
  for (int32_t row = 0; row < kToolbarCommandCount; ++row) {
    // A menu id without a string keeps the empty text assigned above.
    const char* text = find_res_string(kCommands[row].menu_id);
    if (text) g_hints[row].assign(text, strnlen(text, 255));
  }
}

void free_toolbar_hints() { g_hints.clear(); }

// The reference leads into the hint list, so it must not be kept across the next load or free.
const std::string& toolbar_hint(int32_t row) {
  static const std::string empty;
  if (row < 0 || row >= static_cast<int32_t>(g_hints.size())) return empty;
  return g_hints[row];
}
