#pragma once
// The document and settings commands of the menus.
#include <cstdint>

#include "documents/print_entries.h"

// File > Open (0) and Recover (2): a full session list, a locked File >
// Open or an edited raster image kept open refuse before the dialog (0, or
// -1 for the lock); then the dialog's result. The chosen files are queued.
int32_t file_open_command(int32_t mode);
// The Open dialog: 0 OK, -1 cancelled or locked. Modes 0 (Open) and 2
// (Recover, the drawings marked for repair) queue the chosen files; mode 4
// (a customer edition's point import) only chooses a file and hands it back
// in edition_import_path().
int32_t open_dialog(int32_t mode);
// File > Save As (0) and Save as PDF (1).
void save_image_command(int32_t mode);
void save_copy_command();
void save_markup_edits_command();
void delete_markup_edits();
// Back (1) and forward (2) in the session history.
void XJBCKFWD(int32_t& direction);
// Switches to or opens recently used file index (0-9).
void goto_recent_file(int32_t index);
void show_preferences_dialog();
// Pages of the current document: 1 first, 2 previous, 3 next, 4 last, 5 go
// to; flag 0 from the menus, 1 from the page toolbar.
void navigate_pages(int32_t command, int32_t flag);
// 1 when the current drawing shows paper space (with show set, after the
// messages that the command works only in model space), else 0.
int32_t check_paper_space_msg(int32_t show);
void select_named_view(int32_t mode);
// 1 the selection dialog, 2 next, 3 previous layout or page.
void SELECT_LAYOUT_OR_PAGE(int32_t& choice);
void toggle_canvas_colour_menu();
// Explodes every block reference (EXPLODE_BLOCKS0 with 1 and 2).
void EXPLODE_BLOCKS();
// Explodes block references (mode and kind as REFSYM_EXPLODE takes them;
// result 1 when anything was exploded), then marks the drawing changed.
void EXPLODE_BLOCKS0(int32_t& mode, int32_t& kind, int32_t& result);
void markup_import_command();
void markup_export_command();
void open_forum_page();
// The customer-edition commands 501-506.
void edition_command(int32_t id);
// Clears the pending-open flags before the next command.
void clear_bumped_flags_c();
// 1 while a menu is browsed (GPS centring waits), 0 afterwards.
void set_gps_hold(int32_t flag);
