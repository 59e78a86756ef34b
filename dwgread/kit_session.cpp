/*
 * Loads the drawings that the import works on and holds them in kit_session. The reader drawing is
 * replaced by rwdg_open; a second drawing can stand beside it, and a mark-up drawing can take its
 * place while the former one is put aside. These loads go through load_drawing, which notes the
 * error and message that later reports print. drawing_changes goes up whenever the reader drawing
 * is dropped or exchanged. The converter entries convert nothing: they refuse the file or hand its
 * own name back.
 */
#include "dwgread/kit_session.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "dwgkit/dwg_version.h"
#include "dwgread/converter_status.h"
#include "dwgread/dxf_version.h"
#include "dwgread/read_ahead.h"
#include "dwgread/reader_file_names.h"
#include "graphics/upcalls.h"
#include "dwgread/reader_messages.h"
#include "dwgread/reader_progress.h"
#include "dwgread/reader_settings.h"
#include "dwgread/upcalls.h"
#include "runtime/file_tests.h"
#include "runtime/res_strings.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

KitSession kit_session;

namespace {

// Names read from the engine may differ in letter case from the file's.
std::string real_name(const std::string& path) {
  // The name as given wins when such a file exists. When no other spelling is found either, it is
  // returned unchanged and the load fails on it.
  if (file_exists(path)) return path;
  std::string real = find_real_case(path);
  return real.empty() ? path : real;
}

// The drawing read; for the reader drawing, the file's read ahead when one
// was made of it (its progress shown now, as a read now would show it).
dwgkit::LoadResult load_drawing(const std::string& path, bool reader = false) {
  const std::string real = real_name(path);
  dwgkit::LoadResult r;
  std::vector<int32_t> steps;
  if (reader && take_read_ahead(real, r, steps)) {
    for (int32_t p : steps) load_progress_callback(p);
  } else {
    r = read_reader_drawing(real, [](int32_t p) { load_progress_callback(p); });
  }
  // Noted after successful loads too, and for the second and mark-up drawings as well, so
  // kit_last_error speaks of the latest load, whichever drawing it was for.
  kit_session.last_error = int32_t(r.error);
  kit_session.last_message = r.message;
  return r;
}

// Must be called before another load, which would replace the error and message it prints.
std::string kit_error_line(const char* label, const std::string& path) {
  return format_text("%s : %s\nError code is %d: %s\n", label, path.c_str(), kit_session.last_error,
                     kit_session.last_message.c_str());
}

// A drawing read in part: one message naming the file and what was skipped.
void report_skipped_parts(const dwgkit::Drawing& d, const std::string& path) {
  if (d.warnings.empty()) return;
  std::string skipped;
  size_t shown = 0;
  for (const dwgkit::Warning& w : d.warnings) {
    ctrace_printf("rwdg_open:skipped: %s\n", w.text.c_str());
    // The trace gets each warning, the box the first ten: with 13 warnings its last line is "(3
    // more)".
    if (shown < 10) {
      skipped += w.text + "\n";
      ++shown;
    }
  }
  if (d.warnings.size() > shown) skipped += format_text("(%zu more)\n", d.warnings.size() - shown);
  message_box_text_id(3205, format_text(get_res_string(3204), path.c_str(), skipped.c_str()));
  // Shown in part (not for notices alone, which lose nothing): a batch run
  // that saves or prints it fails, as for a cut plot, while its outputs are
  // still written.
  if (d.damaged()) note_open_incomplete();
}

}  // namespace

int32_t begin_kit_session() {
  kit_session.started = true;
  return 0;
}

void end_kit_session() {
  kit_session.drawing.reset();
  ++kit_session.drawing_changes;
  kit_session.drawing_open = false;
  kit_session.second.reset();
  kit_session.started = false;
}

// status tells how far the open came: -1 when the session did not start, -2 when the drawing did
// not load, 0 when it is open.
void rwdg_open(int32_t& status) {
  status = -1;
  const std::string path = get_cstring(1);
  copy_dxf_name_to_engine();
  if (begin_kit_session() != 0) return;
  status = -2;
  // The old drawing goes before the new one is read, so two are not held at once here; after a
  // failed open there is no reader drawing.
  kit_session.drawing.reset();
  ++kit_session.drawing_changes;
  kit_session.drawing_open = false;
  ctrace_printf("rwdg_open:Load drawing: %s\n", path.c_str());
  dwgkit::LoadResult r = load_drawing(path, true);
  if (!r.drawing) {
    const std::string line = kit_error_line("Pathname(1)", path);
    ctrace_printf("%s", line.c_str());
    message_box_text_id(3172, line + "\n" + get_res_string(1338));
    set_busy_cursor(0);
    return;
  }
  kit_session.drawing = std::move(r.drawing);
  // A successful open raises the counter twice, once for the drawing dropped and once for the new
  // one.
  ++kit_session.drawing_changes;
  report_skipped_parts(*kit_session.drawing, path);
  kit_session.drawing_open = true;
  status = 0;
}

// The name goes through real_name just as in load_drawing, so that both ask for the file under the
// same spelling.
void read_reader_drawing_ahead(const std::string& path) { start_read_ahead(real_name(path)); }

void rwdg_close() {
  kit_session.drawing.reset();
  ++kit_session.drawing_changes;
  kit_session.drawing_open = false;
}

// A DWG gives its first six bytes, such as "AC1015"; a DXF gives the value of $ACADVER. The result
// is empty when the file cannot be opened or neither is found.
std::string peek_version_tag(const std::string& path) {
  FILE* f = std::fopen(real_name(path).c_str(), "rb");
  if (f == nullptr) return "";
  char head[7] = {};
  const size_t n = std::fread(head, 1, 6, f);
  std::string tag;
  if (n == 6 && head[0] == 'A' && head[1] == 'C') {
    tag.assign(head, 6);
  } else {
    bool any_section = false;
    if (sniff_dxf_file(f, any_section) == 1) {
      char value[kDxfLineSize];
      while (!std::feof(f)) {
        const int32_t code = read_dxf_group(f, value);
        if (code == 0) break;
        if (code == 9 && std::strncmp(value, "$ACADVER", 8) == 0) {
          // In a DXF header, group 9 names the variable and the next group holds its value, hence
          // the second read.
          if (read_dxf_group(f, value) != 0) tag = value;
          break;
        }
      }
    }
  }
  std::fclose(f);
  return tag;
}

bool kit_reads_version(const std::string& path) {
  const std::string tag = peek_version_tag(path);
  // DXF files of every version are read; a DWG by its tag.
  if (tag.size() != 6 || get_dxf_version(real_name(path)) != -1) return true;
  return dwgkit::kit_reads_dwg_tag(tag);
}

std::string unsupported_version_text(const std::string& path) {
  return format_text("This file's version (%s) is not supported: %s", peek_version_tag(path).c_str(),
                     path.c_str());
}

// Converts nothing: status 0 lets the caller go on with the file as it is, and -2 follows the
// message box.
void convert_to_acad2000(int32_t& audit, int32_t& status) {
  (void)audit;  // every read takes all it can of a damaged file
  const std::string path = get_cstring(1);
  if (kit_reads_version(path)) {
    status = 0;
    return;
  }
  message_box_text_id(3172, unsupported_version_text(path));
  status = -2;
}

namespace {
int32_t unsupported(const std::string& source) {
  message_box_text_id(3172, unsupported_version_text(source));
  return -2;
}
}  // namespace

// This entry and the two below ignore their other arguments, show the box and return -2.
int32_t convert_with_brannix(const std::string& source, const std::string&, int32_t) { return unsupported(source); }
int32_t recover_with_brannix(const std::string& source, const std::string&, int32_t) { return unsupported(source); }
int32_t run_brannix_command(const std::string& source, const std::string&, const std::string&) {
  return unsupported(source);
}

void convert_if_newer(const std::string& source, std::string& target) { target = source; }

// A negative value selects method 1, zero or above method 0.
void set_dxf_read_method(int32_t& value) { reader_read.read_method = value < 0 ? 1 : 0; }
void set_caller_named_flag(int32_t& flag) { reader_read.caller_named = flag; }
void clear_converter_flag() { reader_read.converter_flag = 0; }
int32_t get_converter_flag() { return reader_read.converter_flag; }
int32_t converter_exit_status() { return kit_session.last_converter_result; }

namespace {
// A drawing opened beside or instead of the reader drawing (converted first
// when asked); null, after the box of 3172 named it under the label, when
// the kit refuses it.
std::unique_ptr<dwgkit::Drawing> load_other_drawing(const char* label, const std::string& path, int32_t convert,
                                                    bool report = true) {
  // Lets a drawing be loaded here without an rwdg_open before it.
  begin_kit_session();
  std::string name = path;
  if (convert != 0) convert_if_newer(path, name);
  dwgkit::LoadResult r = load_drawing(name);
  if (!r.drawing) {
    const std::string line = kit_error_line(label, name);
    ctrace_printf("%s", line.c_str());
    if (report) message_box_text_id(3172, line);
  }
  return std::move(r.drawing);
}
}  // namespace

void open_second_drawing(const std::string& path, int32_t convert, int32_t& status) {
  // The earlier second drawing is released before the load, so after a failure none is left open.
  kit_session.second.reset();
  kit_session.second = load_other_drawing("Pathname(2)", path, convert);
  status = kit_session.second ? 0 : -2;
}

void close_second_drawing() { kit_session.second.reset(); }

namespace {
// The drawing that was the reader drawing while a mark-up drawing is open.
std::unique_ptr<dwgkit::Drawing> drawing_before_markup;
bool markup_drawing_open = false;
bool drawing_open_before_markup = false;
}  // namespace

void open_markup_drawing(const std::string& path, int32_t convert, int32_t& status, bool report) {
  std::unique_ptr<dwgkit::Drawing> markup = load_other_drawing("Pathname(3)", path, convert, report);
  status = -2;
  if (!markup) return;
  // The new drawing is loaded by now, so a failed load has left everything as it was. Closing an
  // earlier mark-up first puts the real reader drawing back; otherwise the lines below would put
  // aside the old mark-up in its stead.
  close_markup_drawing();
  drawing_before_markup = std::move(kit_session.drawing);
  drawing_open_before_markup = kit_session.drawing_open;
  kit_session.drawing = std::move(markup);
  ++kit_session.drawing_changes;
  kit_session.drawing_open = true;
  markup_drawing_open = true;
  status = 0;
}

void close_markup_drawing() {
  // Without this test, a call with no mark-up open would exchange the reader drawing for the empty
  // pointer.
  if (!markup_drawing_open) return;
  // The assignment also destroys the mark-up drawing, so pointers into it end here.
  kit_session.drawing = std::move(drawing_before_markup);
  ++kit_session.drawing_changes;
  kit_session.drawing_open = drawing_open_before_markup;
  markup_drawing_open = false;
}

// Borrows the slot of the second drawing, so one that was open there is closed. The point is 0, 0,
// 0 when the drawing cannot be loaded.
int32_t read_xref_insbase(const std::string& path, double point[3]) {
  point[0] = point[1] = point[2] = 0;
  int32_t status = 0;
  open_second_drawing(path, 1, status);
  if (status == 0) {
    const dwgkit::Point3 p = kit_session.second->header.point("$INSBASE");
    point[0] = p.x;
    point[1] = p.y;
    point[2] = p.z;
  }
  close_second_drawing();
  return status;
}

// Writes to the trace without a message box. The error and message are those of the latest load,
// while site tells which caller reported.
void report_kit_error(int32_t site) {
  const std::string text =
      format_text(get_res_string(3138), site, kit_session.last_error, kit_session.last_message.c_str());
  ctrace_printf("i==%d\n", site);
  ctrace_printf("ad_error\n%s\n", text.c_str());
}

// The result is 0 whatever the kind, which goes to the trace and nowhere else.
int32_t kit_io_error(int32_t kind) {
  ctrace_printf("kit_io_error: kind %d: the read ends as a load error\n", kind);
  return 0;
}

int32_t kit_last_error() { return kit_session.last_error; }
