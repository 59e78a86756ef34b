#pragma once
// The reader's session with the drawing kit: the reader drawing (the drawing
// being imported) and a second drawing open beside it (an external
// reference whose header is needed), opened with every failure reported, and
// the entries that once converted drawings (the kit reads every version
// itself, so nothing is converted any more).
#include <cstdint>
#include <memory>
#include <string>

#include "dwgkit/kit.h"

struct KitSession {
  bool started = false;
  std::unique_ptr<dwgkit::Drawing> drawing;  // the reader drawing
  // Counts every change of the reader drawing (opened, closed, swapped for a
  // mark-up drawing and back), so that what was looked up in one drawing is
  // not taken for the next, which may sit at the same address.
  uint64_t drawing_changes = 0;
  bool drawing_open = false;
  std::unique_ptr<dwgkit::Drawing> second;   // a drawing open beside it
  int32_t last_error = 0;       // the kit's error number of the last load
  std::string last_message;     // its text with reason and place
  int32_t last_converter_result = 0;
};
extern KitSession kit_session;

// The reader drawing; null while none is open.
inline const dwgkit::Drawing* reader_drawing() { return kit_session.drawing.get(); }

// 0 ready (started once; later calls return 0 at once), -1 not.
int32_t begin_kit_session();
void end_kit_session();

// Engine entries (all by reference; the file name in string slot 1).
// Opens the reader drawing: -1 the session could not start, -2 refused (the
// box captioned 3172 told why), 0 open.
void rwdg_open(int32_t& status);
// Starts the kit's read of a file the open queue will open next, on a thread
// of its own (dwgread/read_ahead.h): rwdg_open of that file takes the read.
void read_reader_drawing_ahead(const std::string& path);
void rwdg_close();
// No copy is made: status 0 with the file's own name left in slot 1, or -2
// (and a message) for a version the kit refuses; the same with audit.
void convert_to_acad2000(int32_t& audit, int32_t& status);
void set_dxf_read_method(int32_t& value);
void set_caller_named_flag(int32_t& flag);
void clear_converter_flag();
int32_t get_converter_flag();

// The converter entries that remain: each tells that the file's version is
// not supported and gives -2.
int32_t convert_with_brannix(const std::string& source, const std::string& target, int32_t version);
int32_t recover_with_brannix(const std::string& source, const std::string& target, int32_t version);
int32_t run_brannix_command(const std::string& source, const std::string& target, const std::string& options);
// The target name of a second drawing: the source itself.
void convert_if_newer(const std::string& source, std::string& target);
// "This file's version (<tag>) is not supported: <file>".
std::string unsupported_version_text(const std::string& path);
// The version tag of a DWG (its first six bytes) or a DXF ($ACADVER, "" when
// none).
std::string peek_version_tag(const std::string& path);
// True when the kit reads files of that tag.
bool kit_reads_version(const std::string& path);

// The second drawing: status 0 open, -2 refused (with the box of 3172).
void open_second_drawing(const std::string& path, int32_t convert, int32_t& status);
void close_second_drawing();
// A mark-up edit file opened as the reader drawing (status 0; -2 refused,
// with the box of 3172), the drawing open before put back when it closes.
// With report false a drawing the kit refuses leaves only a trace line: the
// caller tells the user itself.
void open_markup_drawing(const std::string& path, int32_t convert, int32_t& status, bool report = true);
void close_markup_drawing();
// INSBASE of another drawing (0, 0, 0 when it cannot be opened); the status
// of the open.
int32_t read_xref_insbase(const std::string& path, double point[3]);

// Kit errors: the trace of string 3138 filled with the site, the kit's last
// error number and its text; the kit's I/O error hook (read failures end the
// load as errors: nothing is asked, the program goes on); the last error.
void report_kit_error(int32_t site);
int32_t kit_io_error(int32_t kind);
int32_t kit_last_error();
