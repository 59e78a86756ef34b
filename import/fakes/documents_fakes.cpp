// Test fakes of the documents' routines that the import calls.
#include "import/fakes/upcall_fakes.h"
#include "import/upcalls.h"
#include "database/upcalls.h"
#include "runtime/string_slots.h"

// Stands in for the session and layout routines that the import calls, so that a test can run it
// without them. Many calls only append their name, and sometimes an argument, to the log in
// import_upcall_fakes, while queries answer from values the test put there. Sub-drawing reads and
// writes go to lists of their own. All of it lives in one global object, so what one call stores
// is seen by later ones until something resets it.
void DEL_LST_ADDED_FROM_SESSION_HIST() { import_fake_call("DEL_LST_ADDED_FROM_SESSION_HIST"); }
int32_t IDX_CUR_HIST() { return import_upcall_fakes.current_position; }
int32_t current_session_display_flags() { return import_upcall_fakes.slot_flags; }
void reset_session_display_flags() { import_fake_call("reset_session_display_flags"); }
void update_window_title() { import_fake_call("update_window_title"); }
int32_t empty_block_insert_mode() { return import_upcall_fakes.empty_block_mode; }
// The page count comes back as the return value and the current page through the argument; layouts
// is 0 whatever the test scripts.
int32_t INQ_CUR_DRWG_PAGES(int32_t& page, int32_t& layouts) {
  page = import_upcall_fakes.page;
  layouts = 0;
  return import_upcall_fakes.pages;
}
void read_layer_states(int32_t& count) { import_fake_call("read_layer_states " + std::to_string(count)); }
int32_t write_layer_states_file() {
  // The file name travels in string slot 1, so the caller has to fill that slot before the call.
  import_fake_call("write_layer_states_file " + get_cstring(1));
  return 0;
}
void write_layer_state_name() { import_fake_call("write_layer_state_name " + get_cstring(1)); }
// The layout data of the session slots and the sub-drawings written, as
// "file name" lines.
int32_t& session_layout_index(int32_t slot, int32_t layout) {
  // The reference lets the import write the entry as well as read it. A pair not met before is
  // created as 0, and std::map keeps the reference valid when more entries are added.
  return import_upcall_fakes.layout_index[{slot, layout}];
}
int32_t& session_current_layout(int32_t slot) { return import_upcall_fakes.current_layout[slot]; }
void VW_WRITE_DTA(TextRef file, TextRef name, int32_t& error) {
  import_upcall_fakes.subdrawings.push_back(file.str() + " " + name.str());
  // Sampled at the moment of the write. The model save below adds to subdrawings without an entry
  // here, so the indices of the two lists can differ.
  import_upcall_fakes.visible_only_writes.push_back(import_visible_only_switch());
  error = 0;
}
void LOAD_VW_PSPACE_SUBD() { import_fake_call("LOAD_VW_PSPACE_SUBD"); }
int32_t acad_layout_pending() { return import_upcall_fakes.acad_layout; }
int32_t IS_ACAD_LAYOUT() {
  const int32_t once = import_upcall_fakes.acad_layout;
  // Asking uses the answer up: with 1 scripted, the first call gives 1 and the next 0, while
  // acad_layout_pending looks without clearing.
  import_upcall_fakes.acad_layout = 0;
  return once;
}
void goto_named_view_arg() { import_fake_call("goto_named_view_arg"); }
void clear_zoom_switch() { import_fake_call("clear_zoom_switch"); }
void mark_current_layout_viewed() { import_fake_call("mark_current_layout_viewed"); }
void IHIST_COUNT(int32_t& count) { count = import_upcall_fakes.hist_count; }
void store_session_display_flags(int32_t flags) {
  import_upcall_fakes.display_flags.push_back(flags);
  // Makes current_session_display_flags answer with the flags just stored.
  import_upcall_fakes.slot_flags = flags;
}
void flag_imported_layout() { import_fake_call("flag_imported_layout"); }
int32_t& session_model_layouts(int32_t slot) { return import_upcall_fakes.model_layouts[slot]; }
void SAVE_VW_MSPACE_SUBD() {
  // Logged ahead of the check, so repeated calls show in the log though only the first adds a
  // sub-drawing.
  import_fake_call("SAVE_VW_MSPACE_SUBD");
  // Written once, as the session's model sub-drawing of the slot.
  if (import_upcall_fakes.model_saved != 0) return;
  import_upcall_fakes.model_saved = 1;
  import_upcall_fakes.subdrawings.push_back("VIEWHIST.DTA " + std::to_string(import_upcall_fakes.current_position));
}
void SAVE_SUBD() {
  if (import_upcall_fakes.paper_space_shown == 0) SAVE_VW_MSPACE_SUBD();
}
void LOAD_SUBD() { import_fake_call(import_upcall_fakes.paper_space_shown != 0 ? "LOAD_SUBD layout" : "LOAD_SUBD model"); }
void LOAD_MSPACE_SUBD(int32_t& first_show) {
  import_upcall_fakes.subdrawings_read.push_back("VIEWHIST.DTA " + std::to_string(import_upcall_fakes.current_position));
  import_fake_call("LOAD_MSPACE_SUBD " + std::to_string(first_show));
}
// Layout L's record is L + 100, in file 1.
void GET_LAYOUT_DTA_SUBNM(int32_t& layout, TextRef name, int32_t& file_number) {
  name.assign(std::to_string(layout + 100));
  file_number = 1;
}
void VW_READ_DTA(TextRef file, TextRef name, int32_t& error, int32_t&) {
  import_upcall_fakes.subdrawings_read.push_back(file.str() + " " + name.str());
  error = 0;
}
void note_unreadable_markup_edits(const std::string& path) { import_fake_call("note_unreadable_markup_edits " + path); }
