#pragma once
// The session list: up to 240 open documents, of which only the one shown is
// in the engine's database; every other one waits as a sub-drawing in the
// work folder's sub-drawing files with the flags word of its display state.
// A history position is an entry as the user moves through the list
// (renumbered when entries come and go); a slot is the storage place of one
// entry and never moves while the entry exists. Per-entry data, files and ini
// keys are kept by slot. Arrays are counted from 1 (index 0 unused).
#include <cstdint>
#include <string>

#include "runtime/fixed_text.h"

inline constexpr int32_t kMaxSessionEntries = 240;
// Layout numbers -2..64 of a slot: index = number + 2.
inline constexpr int32_t kLayoutNumbers = 67;

struct SessionList {
  int32_t hist_count = 0;    // positions in use, 0..240
  int32_t hist_current = 0;  // current position, 0 with no drawing open
  int32_t hist_slot[kMaxSessionEntries + 2] = {};  // slot shown at each position
  int32_t slot_used[kMaxSessionEntries + 1] = {};
  int32_t slot_saved[kMaxSessionEntries + 1] = {};  // model space written to VIEWHIST.DTA
  // 1 the drawing has paper-space layouts, 2 paper space is shown now, 4
  // model space has not been shown yet.
  int32_t slot_flags[kMaxSessionEntries + 1] = {};
  // Layouts of the slot's drawing that show the model in a viewport.
  int32_t model_layouts[kMaxSessionEntries + 1] = {};
  // Group record by slot: member number (1 = first), member count, pages of
  // a multi-page raster or PDF document (0 or 1 for others).
  int32_t group_member[kMaxSessionEntries + 2] = {};
  int32_t group_size[kMaxSessionEntries + 2] = {};
  int32_t image_pages[kMaxSessionEntries + 2] = {};
  // The view's plan rotation in whole degrees as View > Rotate last left it,
  // by slot.
  int32_t view_rotation[kMaxSessionEntries + 1] = {};
  // The named view last shown (from 1; 0 none), by slot.
  int32_t named_view[kMaxSessionEntries + 1] = {};
  int32_t drawing_number[kMaxSessionEntries + 1] = {};    // by slot, 0 when free
  int32_t drawing_position[kMaxSessionEntries + 2] = {};  // by drawing number
  int32_t drawings_count = 0;
  // Layout shown for the slot: -1 model space, 1..64 a paper-space layout, 0
  // until one is chosen.
  int32_t current_layout[kMaxSessionEntries + 1] = {};
  // By slot and layout number -2..64: the reader's index of that layout, "1"
  // while the layout still needs its first zoom, nonzero while its mark-ups
  // are unsaved.
  int32_t layout_index[kMaxSessionEntries + 1][kLayoutNumbers] = {};
  char needs_zoom[kMaxSessionEntries + 1][kLayoutNumbers] = {};
  int32_t needs_markup_save[kMaxSessionEntries + 1][kLayoutNumbers] = {};
  // 1 when the database differs from the stored sub-drawing of the entry.
  int32_t subdrawing_stale = 0;
  int32_t entry_flags = 0;  // display flags word of the entry shown
  // Back/Forward end flags: set by a press at an end, moved to the
  // "before" pair by the next press.
  int32_t bumped_first = 0, bumped_last = 0, bumped_first_before = 0, bumped_last_before = 0;
  // 1 while a drawing is read again into its old place.
  int32_t reloading = 0;
};
extern SessionList session_list;

// Layout number -2..64 as an index of the per-layout arrays.
inline int32_t layout_number_index(int32_t number) { return number + 2; }

// The user ini sections and the nine sub-drawing files.
inline constexpr const char* kSessionHistSection = "SessionHist";
inline constexpr const char* kSettingsHistSection = "SettingsHist";
inline constexpr const char* kSubHistSection = "SubHist";
inline constexpr const char* kModelSpaceFile = "VIEWHIST.DTA";
// "PSPACE1.DTA".."PSPACE4.DTA" for file number 1..4.
std::string paper_space_file(int32_t number);
std::string viewport_file(int32_t number);

// ---- Positions and slots ----
// The slot shown at a position (0 outside 1..hist_count), and the path
// stored for a slot in "SessionHist".
int32_t slot_at(int32_t position);
std::string stored_path(int32_t slot);
int32_t IDX_CUR_HIST();
void CURRENT_DRAWING(int32_t& position, int32_t& slot);
int32_t IDX_ITH_DRAWING(int32_t& position);
void IHIST_COUNT(int32_t& count);
void DRAWINGS_COUNT(int32_t& count);
int32_t IGET_CUR_DRAWING_NUM();
int32_t INTERNAL_DRWG_NUM(int32_t& position);

// ---- Groups and pages ----
void UPDATE_HIST_GROUP(int32_t& position, int32_t& member, int32_t& count);
void UPDATE_DRWGS_COUNT();
void UPDATE_IMG_PAGES(int32_t& pages);
int32_t INQ_HAS_MULTI_PAGES(int32_t& position);
int32_t INQ_DRWGS_HAVE_MULTI();
void INQ_DRWG_PAGES(int32_t& position, int32_t& member, int32_t& count);

// ---- Adding ----
// full 1 (after messages 3207 and 3208, the open queue emptied) when the list
// holds 240 entries.
void CHECK_MAX_SUBS(int32_t& full);
void ADD_TO_SESSION_HIST(TextRef path, int32_t& member, int32_t& count, int32_t& error);
// The path from string slot 1.
void ADD_TO_SESSION_HISTORY(int32_t& member, int32_t& count, int32_t& error);
// Takes the current entry out again after its read failed, and shows the
// entry before it (or the one now in its place).
void DEL_LST_ADDED_FROM_SESSION_HIST();

// ---- Moving ----
// direction 1 back, 2 forward, -1 back without saving the layout shown.
void XJBCKFWD(int32_t& direction);
void XJBCKFWD_DRWGS(int32_t& direction);
void GOTO_DRAWING(int32_t& position);
void F_CLEAR_BUMPED_FLAGS();

// ---- Closing ----
// answer: 0 nothing to save, -1 Cancel, else what the save offer returned.
void SAVE_MARKUP_EDITS(int32_t& position, int32_t& answer);
int32_t IHAS_UNSAVED_MU_EDITS(int32_t& position);
// position 0 the current entry; ask 1 offers to save mark-up edits first.
void F_CLOSE_DRAWING(int32_t& position, int32_t& ask);
// 1 done, 2 cancelled (nothing closed).
int32_t ICLOSE_ALL_DRAWINGS();
void CLEAR_DRAWINGS();

// ---- Names and title ----
// The stored path of a position's drawing (the first sheet of a plot file's
// group) in string slot 1; mode -1 reduces it to name and extension; position
// -1 takes the current entry and is set to its position.
void RETRIEVE_DRWG_NAME(int32_t& position, int32_t& mode);
// 1 or -1 the previous, else the next position's name, or "End of list".
void RETRIEVE_BCKFWD_NAME(int32_t& direction);
void UPDATE_HIST_AND_TITLE(int32_t& hint);

// ---- Life cycle ----
void INIT_SESSION_HIST();
void CLR_SESSION_HIST();
void INIT_DRWG_FLAGS(int32_t& slot);
void RESET_NEED_ZOOM_FLAGS(int32_t& slot);
void RESET_NEED_SAVE_MUS(int32_t& slot);

// Takes positions first..last out of the list (their slots freed, the later
// positions moved down, the drawings renumbered).
void remove_session_group(int32_t first, int32_t last);
// Reads the current entry again from its file into its old place.
void reload_current_entry();

// The layout flags of the current slot, and their reset with the slot's
// mark-ups-need-saving flags (a new read into the slot).
int32_t current_session_display_flags();
void reset_session_display_flags();

// ---- Windows-layer helpers ----
// position 0 the current one, -1 all; 2 when the user cancelled.
int32_t close_drawing(int32_t position, int32_t flag);
// "/cl=": "*" all, "" the current drawing, else the entry found by name.
void close_drawing_by_name(const std::string& name);
// Position 1..hist_count of the first entry whose stored path matches (the
// whole path, or name and extension for a name without folder); 0 when none.
int32_t find_session_entry(const std::string& name, std::string& folder);
void rename_session_entry(const std::string& old_name, const std::string& new_name);
// The drawing number of the current entry (0 when none) and its path.
int32_t retrieve_current_drawing_name(std::string& name);
void retrieve_drawing_name(int32_t position, std::string& name);
// "Save changes to %s?" for an edited single raster image: the answer, 0
// when nothing was asked.
int32_t confirm_save_raster();
int32_t confirm_save_raster_f();
void load_last_view();
void remember_last_view();
// 1 once a last-viewed path was read at start-up.
int32_t last_view_known();
void clear_last_view_known();
// The "savedta" setting of section "Run" of the main ini, read at start-up.
int32_t savedta_setting();

// ---- Swapping entries out and in ----
void WRITE_ICUR_HIST_FLAGS();
void SAVE_LAYOUT_SUBD(int32_t& mark);
void LOAD_LAYOUT_SUBD(int32_t& zoomed);
void LOAD_MSPACE_SUBD(int32_t& first_show);
void LOAD_VW_PSPACE_SUBD();
void VW_LOAD_DRAWING(int32_t& error);
void GET_LAYOUT_DTA_SUBNM(int32_t& layout, TextRef name, int32_t& file_number);
void VW_WRITE_DTA(TextRef file, TextRef name, int32_t& error);
void VW_READ_DTA(TextRef file, TextRef name, int32_t& error, int32_t& position);
void DEL_DTA_FILE(TextRef file);
void SET_DRAWING_LIMITS(int32_t& position);
int32_t PRINT_EXCEPTION();
// Entry flags word bits.
inline constexpr int32_t kEntryPoints = 1, kEntryShaded = 2, kEntryRaster = 4, kEntryTrueType = 8,
                         kEntryModelInViewport = 16, kEntryPaperStatus = 32, kEntryPaperLimits = 64,
                         kEntryModelLimits = 128, kEntrySavedOnPaper = 256, kEntryNeedsZoom = 65536;

// ---- Services of the documents layer that the session list uses ----
// Raster pages: 2 the next page, 3 the previous one (from the last to the
// first and round).
void SELECT_BASE_BITMAP_PAGE(int32_t& mode);
// The paper-space toolbar button shows the state of the drawing read.
void refresh_paper_space_button();
// The viewer's own values at start-up.
void INIT_VIEWER_VARS();
// The mark-up edits of the drawing swapped out go to its temporary edits file.
void swap_out_markup_edits();
// The offer to save a drawing's mark-up edits when it is closed: answer 1
// Save, 2 Discard, -1 Cancel.
void save_edits_on_close(int32_t& slot, int32_t& value, int32_t& layout_index, int32_t& layout_count,
                         int32_t& answer);
