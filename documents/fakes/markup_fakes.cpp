// Fakes of the mark-up settings for tests below the mark-up folder: the
// explode-all choice is kept, not written.
#include "documents/fakes/markup_fakes.h"
#include "documents/upcalls.h"

int32_t g_written_explode_all = -1;

void write_explode_all(int32_t flag) { g_written_explode_all = flag; }

// No mark-ups are made and no QA symbol is used in these tests.
int32_t markups_in_progress() { return 0; }
int32_t qa_symbols_in_use() { return 0; }
int32_t qa_attribute_mode() { return 0; }

// The QA and mark-up settings keep their built-in values.
void load_qa_settings() {}
void load_markup_settings() {}
MarkupEditsFakes markup_edits_fakes;

int32_t edits_folder_count() { return int32_t(markup_edits_fakes.folders.size()); }
int32_t edits_saved_beside_drawing() { return markup_edits_fakes.beside_drawing; }
void get_edits_file_path(int32_t index, const std::string& drawing, std::string& folder) {
  if (index < 0 || size_t(index) >= markup_edits_fakes.folders.size()) {
    folder = drawing.substr(0, drawing.find_last_of('/') + 1);
  } else {
    folder = markup_edits_fakes.folders[size_t(index)];
    if (!folder.empty() && folder.back() != '/') folder += '/';
  }
}
void get_edits_folder_path(int32_t index, std::string& name) {
  name = index < 0 ? "Same Folder as Drawing"
                   : size_t(index) < markup_edits_fakes.names.size() ? markup_edits_fakes.names[size_t(index)] : "";
}
int32_t IGET_IDX_MARKUPS_FOLDER() { return markup_edits_fakes.folder_index; }
void STO_IDX_MARKUPS_FOLDER(int32_t& index) { markup_edits_fakes.folder_index = index; }
void FLAG_MARKUP_EDITS_SAVED(int32_t& position) { markup_edits_fakes.saved_positions.push_back(position); }
void FLAG_MARKUPS_ICUR_SAVED() { ++markup_edits_fakes.current_saved; }
void DELETE_MARKUPS() { ++markup_edits_fakes.deleted; }
