// Test fakes of the frame's routines that the reader calls.
#include "dwgread/fakes/reader_fakes.h"
#include "dwgread/upcalls.h"

#include <strings.h>

// Stands in for the application frame while the reader is tested. Calls that would show something
// leave their text or numbers in the shared reader_fakes record, and queries answer from fields a
// test sets there before it runs the reader. The help context goes both ways: what the reader sets
// is what it later gets back.
void show_status_text(const char* text) { reader_fakes.status_texts.emplace_back(text); }
void suppress_next_status_message() { reader_fakes.log.push_back("suppress_next_status_message"); }
void set_progress(int32_t low, int32_t high, int32_t step, int32_t steps) {
  reader_fakes.log.push_back("set_progress " + std::to_string(low) + " " + std::to_string(high) + " " +
                             std::to_string(step) + " " + std::to_string(steps));
}
int32_t command_line_print_active() { return reader_fakes.print_run; }
int32_t image_save_run_active() { return reader_fakes.image_save_run; }
int32_t choose_folder(std::string& path, const std::string& filter, const std::string&, const std::string& title,
                      int32_t) {
  // The request is recorded before the cancel check and with the path as passed in: title "Open",
  // path "a.dwg" and filter "*.dwg" give "Open [a.dwg] *.dwg".
  reader_fakes.dialog_titles.push_back(title + " [" + path + "] " + filter);
  // A cancelled dialog returns 0 and leaves the caller's path as it was.
  if (reader_fakes.chosen_file.empty()) return 0;
  path = reader_fakes.chosen_file;
  return 1;
}
void set_frame_help_context(int32_t context) { reader_fakes.help_context = context; }
int32_t frame_help_context() { return reader_fakes.help_context; }
// Image and drawing types are known, plot and point files by their codes;
// anything else is not.
int32_t file_type_of(std::string& path) {
  // The last dot counts, so "a.b.DWG" is tested as "DWG" and gives 1; a name with no dot matches
  // no list and gives -1.
  const size_t dot = path.rfind('.');
  const std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
  for (const char* plot : {"plt", "hpgl", "hpg", "prn", "gl2"})
    if (strcasecmp(ext.c_str(), plot) == 0) return 19;
  if (strcasecmp(ext.c_str(), "xyz") == 0 || strcasecmp(ext.c_str(), "csv") == 0) return 20;
  if (strcasecmp(ext.c_str(), "bln") == 0) return 23;
  for (const char* known : {"jpg", "png", "bmp", "tif", "gif", "cal", "dwg", "dxf"})
    if (strcasecmp(ext.c_str(), known) == 0) return 1;
  return -1;
}
