#pragma once
// The main window's title: which drawing of how many is shown, whether it
// has unsaved changes, and which layout or page is on screen; the title of
// the drawing for printing; the layout names the titles use.
#include <cstdint>
#include <string>

// The title text for the current state ("Vistrane" alone with no drawing).
std::string window_title_text();
// The drawing's title for printing (name without folder and extension, then
// the layout or the page).
std::string print_title_text();
// The name of the current layout ("Model Space" in model space of a drawing
// with layouts; empty without a layout record); its reader index.
int32_t current_layout_name(std::string& name);
void current_layout_or_view_name(std::string& name);
// The name of a drawing's layout by its drawing slot and the reader's layout
// index ("Model" for -1; empty without a layout record); the index.
int32_t drawing_layout_name(std::string& name, int32_t slot, int32_t layout);
// File > recently used file index (0-9): brings an open drawing of that
// path up, else queues the path for opening.
void goto_recent_file(int32_t index);
// The file lines of Inquire > Drawing Info in string slots 1 to 4: the
// drawing's name, its folder, with markups its edits folder, and (when it is
// at least 1) its size in bytes; size gets the size.
void drawing_file_info(int32_t& markups, int32_t& size);
// The page line of the same report ("Page" padded to 16, then page/count).
std::string format_page_count(int32_t page, int32_t count);
