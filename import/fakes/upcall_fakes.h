#pragma once
// Fakes of the routines above the import (tests of import/): each records its
// call in the log; scripted answers below.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct ImportUpcallFakes {
  std::vector<std::string> log;
  int32_t markup_entities = 0;      // what IHAS_MARKUP_ENTS answers
  int32_t markup_edits = 0;         // what find_markup_edits answers
  std::string edits_path;           // the path it leaves in string slot 9
  int32_t pages = 1, page = 1;      // the current document's pages
  int32_t slot_flags = 0;           // layout flags of the current session slot
  int32_t current_position = 3;     // what IDX_CUR_HIST answers (0: no drawing open)
  int32_t rotation_word = 0;        // what IROT_FROM_ANGXYZ answers
  int32_t viewer_block_kind = 0, viewer_block_number = 0;  // what classify_viewer_block answers
  int32_t empty_block_mode = 0;     // what empty_block_insert_mode answers ("DelEmptyBlocks" 1)
  int32_t acad_layout = 0;          // what IS_ACAD_LAYOUT answers, once, then 0
  // The session's layout data and the sub-drawings written ("file name").
  std::map<std::pair<int32_t, int32_t>, int32_t> layout_index;
  std::map<int32_t, int32_t> current_layout;
  std::vector<std::string> subdrawings;
  std::vector<int32_t> visible_only_writes;  // the visible-only switch at each write
  int32_t hist_count = 0;            // what IHIST_COUNT answers (0: no session list)
  std::vector<int32_t> display_flags;  // each store_session_display_flags
  std::map<int32_t, int32_t> model_layouts;
  int32_t model_saved = 0;          // the slot's model sub-drawing was written
  int32_t paper_space_shown = 0;     // what SAVE_SUBD and LOAD_SUBD go by
  // The sub-drawings read ("file name"; "VIEWHIST.DTA slot" for the model).
  std::vector<std::string> subdrawings_read;
  int32_t only_images_saved = 0;    // what only_images_saved answers
  int32_t first_view_unseen = 0;    // what first_view_unseen answers
};
inline ImportUpcallFakes import_upcall_fakes;

inline void import_fake_call(const std::string& call) { import_upcall_fakes.log.push_back(call); }
