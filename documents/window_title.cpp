// The main window's title and the drawing's print title.
#include "documents/window_title.h"

#include <QString>
#include <QWidget>
#include <strings.h>

#include <algorithm>
#include <climits>
#include <cstdio>

#include "display/image_saving.h"
#include "documents/layout_selection.h"
#include "documents/layouts_pages.h"
#include "documents/menu_commands.h"
#include "documents/session_list.h"
#include "documents/upcalls.h"
#include "dwgread/field_expressions.h"
#include "dwgread/layouts.h"
#include "graphics/upcalls.h"
#include "import/upcalls.h"
#include "resources/string_table.h"
#include "runtime/file_tests.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/path_names.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"
#include "runtime/string_slots.h"
#include "views/named_views.h"
#include "views/upcalls.h"

namespace {

constexpr const char* kProgramName = "Vistrane";

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...) {
  // Text past 1023 characters is cut here, so callers append parts that may be long, such as
  // folders, outside this function.
  char buffer[1024];
  va_list args;
  va_start(args, pattern);
  std::vsnprintf(buffer, sizeof buffer, pattern, args);
  va_end(args);
  return buffer;
}

// "*" while the shown raster image is edited or the drawing has unsaved
// mark-up edits.
const char* unsaved_marker() {
  int32_t position = session_list.hist_current;
  if ((IS_SINGLE_BITMAP() != 0 && get_image_edited() != 0) || IHAS_UNSAVED_MU_EDITS(position) != 0) return "*";
  return "";
}

}  // namespace

namespace {

// The name of layout index layout of the drawing entry (-1 model_name, -2 the
// layout whose block is model space's); empty without a record.
std::string layout_name_of(int32_t slot, int32_t layout, const char* model_name) {
  const int32_t index = find_drawing_layouts(slot);
  // This test comes before the model-space case, so a drawing without a layout record gets an
  // empty name even for layout -1.
  if (index < 0) return "";
  const DrawingLayouts& entry = layout_table[size_t(index)];
  if (layout == -1) return model_name;
  if (layout == -2) {
    for (const LayoutRecord& r : entry.layouts)
      if (r.block_handle == entry.model_block) return r.name;
  } else if (layout >= 0 && layout < entry.count()) {
    return entry.layouts[size_t(layout)].name;
  }
  return "";
}

}  // namespace

int32_t current_layout_name(std::string& name) {
  // -3 stands for "no layout" and survives if the call sets nothing; the name is then emptied
  // rather than left with the caller's old text. The returned index lets callers tell this from
  // model space (-1).
  int32_t slot = 0, layout = -3;
  GET_C_IDX_CUR_LAYOUT(slot, layout);
  name = layout == -3 ? "" : layout_name_of(slot, layout, res_text(3209));
  return layout;
}

int32_t drawing_layout_name(std::string& name, int32_t slot, int32_t layout) {
  // Uses the fixed word "Model" where current_layout_name takes the name from the string table.
  // The index comes back unchanged even when no name was found.
  name = layout_name_of(slot, layout, "Model");
  return layout;
}

// In model space (a drawing without layouts shows nothing else) the named
// view last shown, else the layout's name.
void current_layout_or_view_name(std::string& name) {
  int32_t view = current_named_view();
  const int32_t layout = current_layout_name(name);
  // The view number is checked against the present count, so a number beyond the list falls back
  // to the layout name. The view's name arrives through string slot 1, whose former content is
  // lost.
  if ((layout == -1 || layout == -3) && view >= 1 && view <= NUM_NAMED_VIEWS()) {
    NEXT_NAMED_VIEW(view);
    name = get_cstring(1);
  }
}

std::string print_title_text() {
  std::string path;
  if (retrieve_current_drawing_name(path) == 0) return "";
  std::string title = get_file_title(path), layout;
  current_layout_or_view_name(layout);
  int32_t page = 1, layouts = 0;
  const int32_t pages = INQ_CUR_DRWG_PAGES(page, layouts);
  // A layout or view name takes precedence; the page number appears only when that name is empty
  // and there are at least two pages, as in "plan  -  3".
  if (!layout.empty()) title += "  -  " + layout;
  else if (pages >= 2) title += format("  -  %d", page);
  return title;
}

std::string window_title_text() {
  std::string path;
  // n serves twice: 0 means that no drawing is open, otherwise it is the position shown before the
  // count, as in "(2/5)".
  const int32_t n = retrieve_current_drawing_name(path);
  if (n == 0) return kProgramName;
  int32_t page = 1, layouts = 0, m = 0;
  const int32_t pages = INQ_CUR_DRWG_PAGES(page, layouts);
  DRAWINGS_COUNT(m);
  const std::string name = get_name_ext(path);
  // Pages are shown only for a drawing without layouts. A PDF takes this form even with a single
  // page, ending in "1/1"; everything else goes on to the layout or view name.
  if (layouts == 0 && (pages > 1 || IS_PDF_DOCUMENT() != 0))
    return format("%s  -  [ %s %s] (%d/%d)  -  %s %d/%d", kProgramName, name.c_str(), unsaved_marker(), n, m,
                  res_text(5248), page, pages);
  std::string title = format("%s  -  [ %s %s] (%d/%d)", kProgramName, name.c_str(), unsaved_marker(), n, m);
  std::string layout;
  current_layout_or_view_name(layout);
  if (!layout.empty()) title += "  -  " + layout;
  return title;
}

void update_window_title() {
  std::string path;
  const bool open = retrieve_current_drawing_name(path) != 0;
  int32_t page = 1, layouts = 0;
  // With no drawing open the count is taken as 1, which hides the page field; the print title is
  // then empty and the window shows the program name alone. Unlike the window title, the page
  // field ignores whether the drawing has layouts.
  const int32_t pages = open ? INQ_CUR_DRWG_PAGES(page, layouts) : 1;
  if (open && pages >= 2) show_page_field(page, pages);
  else hide_page_field();
  set_diesel_title(print_title_text().c_str());
  if (QWidget* frame = frame_window()) frame->setWindowTitle(QString::fromLatin1(window_title_text().c_str()));
}

void goto_recent_file(int32_t index) {
  ctrace_printf("goto_recent_file: %d\n", index);
  ini_set_file(user_ini_path().c_str());
  ini_set_section("RecentlyUsed");
  char path[261] = {};
  ini_get_string_n(index, "", path, sizeof path);
  if (path[0] == '\0') return;
  // Look for the file among the open drawings first, ignoring case, so that it is not opened a
  // second time. A match ends the search even when it is already the current drawing and no switch
  // is needed.
  for (int32_t p = 1; p <= session_list.hist_count; ++p) {
    std::string open;
    retrieve_drawing_name(p, open);
    if (strcasecmp(open.c_str(), path) != 0) continue;
    if (p != session_list.hist_current) GOTO_DRAWING(p);
    return;
  }
  // The queue's timer opens it (it stops whenever the queue runs empty).
  if (add_to_open_queue(path, 0) != -1) set_window_timer(view_window_index(), 3335, 200);
}

void drawing_file_info(int32_t& markups, int32_t& size) {
  // Emptied before the early return, so that without a drawing, or for a line that is skipped
  // below, no text of an earlier call remains in the slots.
  for (int32_t k = 1; k <= 4; ++k) put_cstring(k, "");
  size = 0;
  std::string path;
  if (retrieve_current_drawing_name(path) == 0) return;
  auto label = [](int32_t id) { return format("%s:", res_text(id)); };
  // Labels are padded to 20 columns so that the values line up: a label of 9 characters with its
  // colon is followed by 11 blanks.
  put_cstring(1, format("%-20s%s", label(1290).c_str(), get_name_ext(path).c_str()).c_str());
  put_cstring(2, (format("%-20s", label(1294).c_str()) + get_drive_dir(path)).c_str());
  if (markups != 0) {
    std::string folder;
    get_edits_file_path(IGET_IDX_MARKUPS_FOLDER(), path, folder);
    put_cstring(3, (format("%-20s", label(1373).c_str()) + folder).c_str());
  }
  const int64_t bytes = file_size(path);
  // The size is held to the 32-bit maximum, so a file of 3,000,000,000 bytes is reported as
  // 2147483647. A size below 1 leaves slot 4 empty.
  size = int32_t(std::min<int64_t>(bytes, INT32_MAX));
  if (size >= 1) put_cstring(4, format("%-20s%d bytes", label(1237).c_str(), size).c_str());
}

std::string format_page_count(int32_t page, int32_t count) { return format("%-16s%d/%d", res_text(5248), page, count); }

// The engine's status-bar message: the text (n characters) goes through
// string slot 6 to the frame's status bar. The line is traced as well.
void SBMESSAGE(TextRef text, int32_t& n) {
  // The length is held to 0..255, so a negative n gives an empty message. The line must be in slot
  // 6 before sbmessage_c is called, because that routine takes no argument and reads the slot.
  const std::string line(text.prefix(std::clamp(n, 0, 255)));
  ctrace_printf("SBMESSAGE %s\n", line.c_str());
  put_cstring(6, line.c_str());
  sbmessage_c();
}
