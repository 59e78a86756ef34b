// Mark-up edit files: names, folders, saving, the copy kept while a drawing
// is swapped out, the save offered on close, and deleting.
#include "documents/markup_edit_files.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include "display/upcalls.h"
#include "documents/menu_commands.h"
#include "documents/session_list.h"
#include "documents/upcalls.h"
#include "documents/window_title.h"
#include "dwgread/reader_messages.h"
#include "import/upcalls.h"
#include "resources/string_table.h"
#include "runtime/file_tests.h"
#include "runtime/folders.h"
#include "runtime/message_box.h"
#include "runtime/path_names.h"
#include "runtime/replace_file.h"
#include "runtime/text_format.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"
#include "views/view_rotation.h"

namespace {

// String table ids, shown through res_text or status_text_id.
constexpr int32_t kErrorCaption = 11, kEditsSaved = 1131, kFolderNotMade = 1132, kDeleteQuestion = 1309;

// The edits-folder index under which each drawing slot's temporary edits
// file was last written (the drawing is no longer current when it closes).
std::map<int32_t, int32_t> swapped_out_folder;

// Edits files found but not read or merged when their drawing was opened.
std::set<std::string> unreadable_edits_files;

// The temporary name beside path under which a new edit file is written
// before it replaces the old one.
std::string temporary_beside(const std::string& path) { return get_drive_dir(path) + ".~" + get_name_ext(path); }

void report_not_saved(const std::string& path, const std::string& why) {
  msg_box(nullptr, "Markup edits could not be saved to:\n\n" + path + "\n\n" + why, res_text(kErrorCaption),
          kMbOk | kMbIconExclamation);
}

}  // namespace

// Replaces byte by byte, so the result is as long as the input. The layout name ../../x\y becomes
// ______x_y, while the single dot in a.b stays.
std::string safe_name_part(std::string_view text) {
  std::string out(text);
  for (size_t i = 0; i < out.size(); ++i) {
    // Unsigned, because a byte of 0x80 or more could otherwise be negative and pass for a control
    // character below 0x20.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Looks at the neighbours in text, not in out: in ".." the first dot is already "_" in out
    // when the second is tested, and the second would then be kept.
    const bool dots = c == '.' && ((i + 1 < text.size() && text[i + 1] == '.') || (i > 0 && text[i - 1] == '.'));
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f || dots) out[i] = '_';
  }
  return out;
}

// Pure string work that touches no file. The folder comes by value because add_backslash changes
// it. /plans/Site.DWG with Layout1 in /d gives /d/Site_dwg_Layout1.vtm; a drawing without an
// extension keeps the underscore, as in noext_.vtm.
void markup_edits_file_path(const std::string& drawing, const std::string& layout, std::string folder,
                            std::string& main, std::string* companion) {
  add_backslash(folder);
  std::string ext = get_file_ext(drawing);
  if (!ext.empty()) ext.erase(0, 1);
  // tolower is undefined for negative values other than EOF, hence the cast to unsigned char.
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  const std::string base = folder + safe_name_part(get_file_title(drawing)) + "_" + safe_name_part(ext);
  const std::string layout_part = layout.empty() ? "" : "_" + safe_name_part(layout);
  main = base + layout_part + ".vtm";
  if (companion) *companion = base + "_vt-markup" + layout_part + ".dwg";
}

void markup_edits_file_name(const std::string& drawing, const std::string& layout, int32_t index,
                            std::string& main, std::string* companion) {
  std::string folder;
  get_edits_file_path(index, drawing, folder);
  markup_edits_file_path(drawing, layout, folder, main, index < 0 ? nullptr : companion);
  // Emptied so that a caller's earlier name cannot survive; delete_markup_edits skips an empty
  // name.
  if (index < 0 && companion) companion->clear();
}

std::string markup_layout_name() {
  std::string name;
  const int32_t index = current_layout_name(name);
  // Index -2 and indexes from 0 up keep their name. The overload for a drawing slot applies the
  // same test; the two must agree, or the copy written at swap-out would be looked for under
  // another name on close.
  return index == -1 || index < -2 ? std::string() : name;
}

std::string markup_layout_name(int32_t slot, int32_t layout_index) {
  if (layout_index == -1 || layout_index < -2) return "";
  std::string name;
  drawing_layout_name(name, slot, layout_index);
  return name;
}

int32_t ensure_folder(const std::string& folder) { return make_dir(folder) == 0 ? 0 : -1; }

int32_t make_folder_msg(const std::string& folder) {
  if (ensure_folder(folder) == 0) return 0;
  msg_box(nullptr, str_printf(res_text(kFolderNotMade), folder.c_str()), res_text(kErrorCaption),
          kMbOk | kMbIconExclamation);
  return -1;
}

// A folder index of -1 gets a subfolder named -1. save_edits_on_close builds the same path by
// itself, so a change to this layout has to be made there too.
bool temp_edits_file_name(const std::string& drawing, const std::string& layout, int32_t index,
                          std::string& path) {
  const std::string top = std::string(get_workfile_dir()) + "~edits";
  const std::string folder = top + "/" + std::to_string(index);
  // The outer folder comes first because the other lies in it. The test stops at the first
  // failure, so one message is shown.
  if (make_folder_msg(top) != 0 || make_folder_msg(folder) != 0) return false;
  markup_edits_file_path(drawing, layout, folder, path, nullptr);
  return true;
}

// Writes through string slot 1 and XJWDXF into the temporary file, then renames it over path.
// Callers make the folder beforehand and ask may_write_over_markup_edits where an existing file
// matters.
int32_t save_markup_edits_to(const std::string& path) {
  const std::string temporary = temporary_beside(path);
  // The temporary path has to fit into a string slot; one exactly kSlotSize long is refused too,
  // before anything is touched.
  if (temporary.size() >= size_t(kSlotSize)) {
    report_not_saved(path, "The path is too long.");
    return 0;
  }
  // Removes a leftover of an earlier save, so that a file found after the write comes from this
  // one.
  std::remove(temporary.c_str());
  // Paired with POST_SAVE_PDF_MU_EDITS, which runs before status is looked at and so also after a
  // failed write. For a turned PDF page the mark-ups stand in the unturned frame between the two
  // calls.
  PRE_SAVE_PDF_MU_EDITS();
  put_cstring(1, temporary.c_str());
  const int32_t status = XJWDXF();
  POST_SAVE_PDF_MU_EDITS();
  int32_t off = 0;
  // The writer tells whether it saved (its errors it reports itself); what
  // it calls failed is not taken, whatever it left behind.
  const bool written = status == 0 && file_exists(temporary) != 0 && file_size(temporary) > 0;
  // The rename is tried only for a written file; until it succeeds the old edits are untouched.
  if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    // The reason is taken before std::remove, which may change errno.
    const std::string why = written ? std::strerror(errno) : "The file was not written.";
    std::remove(temporary.c_str());
    ctrace_printf("save_markup_edits_to: %s not saved\n", path.c_str());
    HOURGLASS(off);
    report_not_saved(path, why);
    return 0;
  }
  // Comes after the rename, so the flag is not cleared while path still holds the old edits.
  FLAG_MARKUPS_ICUR_SAVED();
  HOURGLASS(off);
  return 1;
}

void note_unreadable_markup_edits(const std::string& path) {
  ctrace_printf("note_unreadable_markup_edits: %s\n", path.c_str());
  // Kept as the exact string: may_write_over_markup_edits finds it only when the save builds the
  // same spelling of the path.
  unreadable_edits_files.insert(path);
}

int32_t may_write_over_markup_edits(const std::string& path) {
  const auto found = unreadable_edits_files.find(path);
  if (found == unreadable_edits_files.end()) return 1;
  const std::string text = "The mark-up edits file\n\n" + path +
                           "\n\ncould not be read when the drawing was opened. Saving replaces it with the "
                           "mark-ups shown now.\n\nWrite over it?";
  // No is the default button. Any answer but Yes leaves the note in place, so the next save asks
  // again.
  if (msg_box(nullptr, text, "Vistrane", kMbYesNo | kMbIconQuestion | kMbDefButton2) != kIdYes) return 0;
  unreadable_edits_files.erase(found);
  return 1;
}

// Asks only when there is a real choice: with two folders or more the dialog opens on the index
// remembered for the drawing.
int32_t choose_edits_folder() {
  if (edits_saved_beside_drawing() != 0) return -1;
  const int32_t count = edits_folder_count();
  // Without an edits folder the edits go beside the drawing.
  if (count < 1) return -1;
  if (count == 1) return 0;
  return ask_edits_folder(IGET_IDX_MARKUPS_FOLDER(), count);
}

void save_markup_edits_command() {
  ctrace_printf("save_markup_edits_command\n");
  if (IHAS_MARKUP_ENTS() == 0) return;
  if (is_save_locked(1) != 0) return;
  int32_t index = choose_edits_folder();
  // Has to be caught here: the value is negative like -1, and the naming code below would take it
  // for a folder index.
  if (index == kEditsFolderCancelled) return;
  std::string drawing;
  if (retrieve_current_drawing_name(drawing) == 0) return;
  std::string main;
  markup_edits_file_name(drawing, markup_layout_name(), index, main, nullptr);
  // Kept for the later steps: swapping out, deleting and closing read the index back to find the
  // same file.
  STO_IDX_MARKUPS_FOLDER(index);
  // Each step from here on shows its own message when it stops the save, so the command just
  // returns.
  if (make_folder_msg(get_drive_dir(main)) != 0) return;
  if (may_write_over_markup_edits(main) == 0) return;
  if (save_markup_edits_to(main) == 0) return;
  status_text_id(kEditsSaved);
  // -1 stands for the current drawing; save_edits_on_close passes a position in the session list
  // instead.
  int32_t current = -1;
  FLAG_MARKUP_EDITS_SAVED(current);
  update_window_title();
}

void delete_markup_edits() {
  ctrace_printf("delete_markup_edits\n");
  std::string drawing;
  if (retrieve_current_drawing_name(drawing) == 0) return;
  std::string main, companion;
  markup_edits_file_name(drawing, markup_layout_name(), IGET_IDX_MARKUPS_FOLDER(), main, &companion);
  if (msg_box(nullptr, res_text(kDeleteQuestion), "Vistrane", kMbYesNoCancel | kMbIconQuestion) != kIdYes) return;
  // The companion name is empty for edits beside the drawing. A file that cannot be removed is
  // only traced, and the mark-ups in the drawing are deleted all the same.
  for (const std::string& file : {main, companion})
    if (!file.empty() && file_exists(file) != 0 && std::remove(file.c_str()) != 0)
      ctrace_printf("delete_markup_edits: %s not deleted (%s)\n", file.c_str(), std::strerror(errno));
  DELETE_MARKUPS();
  update_window_title();
}

void swap_out_markup_edits() {
  std::string drawing;
  if (retrieve_current_drawing_name(drawing) == 0) return;
  const int32_t index = IGET_IDX_MARKUPS_FOLDER();
  std::string path;
  if (!temp_edits_file_name(drawing, markup_layout_name(), index, path)) return;
  // The index is noted only for a copy that was written; save_edits_on_close looks it up by the
  // same slot number.
  if (save_markup_edits_to(path) != 0) swapped_out_folder[IDX_CUR_HIST()] = index;
}

// The caller learns the outcome through answer: 1 after a successful save, -1 for Cancel or a
// failed save, and any other answer of the dialog unchanged.
void save_edits_on_close(int32_t& slot, int32_t&, int32_t& layout_index, int32_t& layout_count, int32_t& answer) {
  int32_t position = 0;
  // The list counts from 1; position stays 0 when the slot is not in it.
  for (int32_t p = 1; p <= session_list.hist_count; ++p)
    if (session_list.hist_slot[p] == slot) position = p;
  std::string drawing;
  retrieve_drawing_name(position, drawing);
  const std::string layout = markup_layout_name(slot, layout_index);
  std::string shown = get_name_ext(drawing);
  if (layout_count > 1) {
    std::string name;
    drawing_layout_name(name, slot, layout_index);
    shown += " - " + name;
  }
  answer = ask_save_edits_on_close(shown);
  if (answer != 1) return;
  const bool current = position == session_list.hist_current;
  const auto swapped = swapped_out_folder.find(slot);
  // A drawing that is no longer current uses the index its copy was written under, since that
  // number is part of the copy's path. Without a noted index the one from IGET_IDX_MARKUPS_FOLDER
  // is taken.
  const int32_t index = current || swapped == swapped_out_folder.end() ? IGET_IDX_MARKUPS_FOLDER() : swapped->second;
  std::string main;
  markup_edits_file_name(drawing, layout, index, main, nullptr);
  bool saved = false;
  if (make_folder_msg(get_drive_dir(main)) != 0 || may_write_over_markup_edits(main) == 0) {
    saved = false;
  } else if (current) {
    // Only the current drawing can be written afresh, as the writer works on the drawing that is
    // loaded; others are served from their copy.
    saved = save_markup_edits_to(main) != 0;
  } else {
    std::string temporary;
    // Must match the path of temp_edits_file_name: for Site.DWG in model space with index -1 it is
    // ~edits/-1/Site_dwg.vtm in the work folder.
    markup_edits_file_path(drawing, layout, std::string(get_workfile_dir()) + "~edits/" + std::to_string(index),
                           temporary, nullptr);
    saved = copy_file_over(temporary, main);
    if (!saved) {
      ctrace_printf("CopyFile failed. why?\n");
      ctrace_printf("sz_edits_pathname_tmp==%s,sz_edits_pathname==%s\n", temporary.c_str(), main.c_str());
      ctrace_printf("GetLastError()==%ld\n", long(errno));
      report_not_saved(main, "The copy kept while the drawing was swapped out could not be copied.");
    }
  }
  // A save that failed keeps the drawing open with its mark-ups, as Cancel.
  if (!saved) {
    answer = -1;
    return;
  }
  status_text_id(kEditsSaved);
  FLAG_MARKUP_EDITS_SAVED(position);
  update_window_title();
}
