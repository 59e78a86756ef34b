// Opening a document by its file type.
#include "documents/open_document.h"
#include "documents/zoom_switches.h"
#include "documents/markup_edit_files.h"
#include "documents/preferences.h"

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>

#include "database/clear_database.h"
#include "database/upcalls.h"
#include "documents/document_kinds.h"
#include "documents/document_readers.h"
#include "documents/frame_services.h"
#include "documents/open_file_name.h"
#include "documents/session_list.h"
#include "documents/upcalls.h"
#include "dwgread/reader_settings.h"
#include "dwgread/upcalls.h"
#include "dwgread/run_and_wait.h"
#include "files/drawing_stream.h"
#include "geometry/upcalls.h"
#include "import/dxf_state.h"
#include "import/import_driver.h"
#include "import/upcalls.h"
#include "views/toggle_settings.h"
#include "resources/string_table.h"
#include "runtime/file_tests.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/message_box.h"
#include "runtime/path_names.h"
#include "runtime/string_slots.h"
#include "runtime/time_stamps.h"
#include "runtime/trace.h"
#include "runtime/view_helpers.h"

namespace {

// A path goes through a fixed chain: open_document_file settles the name and waits for the file,
// prepare_open converts it or stops the open, add_opened_to_session makes the session entry, and
// load_by_type runs the reader. The type is worked out again in that last step, so a converted
// file is read as what it has become. An open that stops early returns 0 just as a successful one
// does, so callers need the flags below to tell them apart. open_document_file clears the four
// flags that describe a single open; the layer-states and insert-images switches are set through
// their own setters and are not cleared there.
int32_t g_layer_states = 0;
int32_t g_insert_images = 0;
int32_t g_shapefile_converted = 0;
int32_t g_open_refused = 0;
int32_t g_open_incomplete = 0;
int32_t g_open_handed_over = 0;
std::string g_last_folder;

// File-type codes.
constexpr int32_t kTypeDta = 1, kTypeDxf = 2, kTypeDwg = 3, kTypeDf3 = 4, kTypeBmp = 5, kTypeTif = 6,
                  kTypeJpg = 7, kTypeZip = 18, kTypePlot = 19, kTypeXyz = 20, kTypeCals = 21, kTypeShp = 22,
                  kTypeBln = 23, kTypeDwf = 24, kTypePdf = 25, kTypeMarkup = 27;

std::string open_upper(std::string text) {
  // toupper is undefined for negative values other than EOF, so a char above 127 must pass through
  // unsigned char first.
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}
std::string ext_without_dot(const std::string& path) {
  const std::string ext = get_file_ext(path);
  return ext.empty() ? ext : ext.substr(1);
}

void wait_cursor_off() {
  int32_t off = 0;
  HOURGLASS(off);
}

// Box 1501 "Could not open file %s." captioned 1158.
void report_cannot_open(const std::string& path) {
  g_open_refused = 1;
  // The path is put in by replacement, not by a printf format, so percent signs in a file name
  // stay as they are.
  std::string text = res_text(1501);
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, path);
  msg_box(nullptr, text, res_text(1158), kMbOk | kMbIconExclamation);
}

// The file is looked for once more after half a second: a file that is still
// being written or copied when its open is asked for opens all the same.
bool wait_for_file(const std::string& path) {
  if (file_exists(path)) return true;
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  return file_exists(path);
}

// The rotation preference of a raster kind as radians; codes other than 0..3 give 0.
double rotation_of(const char* kind) {
  const int32_t code = load_rotation_pref(kind);
  // Code 1 gives pi/2 and code 3 gives 3*pi/2. open_plot_file turns the same codes into degrees
  // instead.
  return code >= 0 && code <= 3 ? code * std::numbers::pi / 2.0 : 0.0;
}

int32_t launch_without_asking() { return viewer_prefs.launch_without_asking; }

// Box 1254 offering the associated program (at once with "LaunchWithoutAsking").
void offer_associated_program(const std::string& path) {
  if (launch_without_asking() == 0) {
    std::string text = res_text(1254);
    size_t at = text.find("%s");
    if (at != std::string::npos) {
      const std::string ext = open_upper(ext_without_dot(path));
      text.replace(at, 2, ext);
      // The search resumes behind the inserted extension, so only a marker of the box text itself
      // can take the path.
      at = text.find("%s", at + ext.size());
      if (at != std::string::npos) text.replace(at, 2, path);
    }
    if (msg_box(nullptr, text, "Vistrane", kMbOkCancel | kMbIconQuestion) != kIdOk) return;
  }
  launch_program(nullptr, path, "", 0);
}

}  // namespace

void set_layer_states_switch(int32_t value) { g_layer_states = value; }
int32_t layer_states_switch() { return g_layer_states; }
void set_insert_images(int32_t flag) { g_insert_images = flag; }
const std::string& last_open_folder() { return g_last_folder; }
int32_t last_open_refused() { return g_open_refused; }
void note_open_incomplete() { g_open_incomplete = 1; }
int32_t last_open_incomplete() { return g_open_incomplete; }
int32_t last_open_handed_over() { return g_open_handed_over; }

std::string path_without_extension(const std::string& path) {
  // get_file_ext counts the dot as part of the extension: "plan.dwg" has 8 characters, less 4 for
  // ".dwg", which leaves "plan".
  return path.substr(0, path.size() - get_file_ext(path).size());
}

std::string drawing_of_markup_file(const std::string& markup_path) {
  // The last underscore counts, so underscores in the drawing's own name survive:
  // "site_plan_dwg.vtm" gives "site_plan.dwg".
  const size_t underscore = markup_path.rfind('_');
  if (underscore == std::string::npos) return "";
  // The extension ends at the first dot or hyphen after the underscore, so "plan_dwg-2.vtm" also
  // gives "plan.dwg". With neither present, it runs to the end of the name.
  const size_t end = markup_path.find_first_of(".-", underscore + 1);
  const std::string ext =
      markup_path.substr(underscore + 1, (end == std::string::npos ? markup_path.size() : end) - underscore - 1);
  return markup_path.substr(0, underscore) + "." + ext;
}

int32_t open_document_file(const std::string& given) {
  ctrace_printf("open_document_file: %s\n", given.c_str());
  std::string path = given;
  clear_last_view_known();
  g_shapefile_converted = 0;
  g_open_refused = 0;
  g_open_incomplete = 0;
  g_open_handed_over = 0;
  int32_t audit = 0;
  // File > Recover queues its drawings with an "A" after the extension.
  const std::string ext = ext_without_dot(path);
  if (strcasecmp(ext.c_str(), "dwgA") == 0 || strcasecmp(ext.c_str(), "dxfA") == 0 ||
      strcasecmp(ext.c_str(), "dxbA") == 0) {
    // Dropping the last character turns "plan.dwgA" back into the real name "plan.dwg". This must
    // come before the file is looked for; the request itself lives on in audit, which load_by_type
    // turns into an import option.
    path.pop_back();
    audit = 1;
  }
  if (strcasecmp(ext.c_str(), "vtm") == 0) {
    const std::string drawing = drawing_of_markup_file(path);
    // The mark-up file's own path is kept when its drawing is not there, and the open goes on with
    // that.
    if (!drawing.empty() && file_exists(drawing)) path = drawing;
  }
  if (!wait_for_file(path)) {
    report_cannot_open(path);
    return 0;
  }
  // Taken before prepare_open, which may replace path with the name of a converted file; the
  // folder remembered is that of the file asked for.
  const std::string folder = get_drive_dir(path);
  int32_t dwf = 0;
  if (prepare_open(path, dwf) == 0) return 0;
  int32_t position = -1;
  // The entry must exist before the reader runs, because readers that fail take the last added
  // entry out again.
  if (add_opened_to_session(position) == 0) {
    g_open_refused = 1;
    return 0;
  }
  remember_open_file_name(path);
  const int32_t status = load_by_type(path, position, dwf, audit);
  if (status == 0) {
    std::string name;
    if (retrieve_current_drawing_name(name) != 0) add_recent_file(name);
  }
  // Reached even when the reader returned an error, but not when the open stopped before
  // load_by_type.
  g_last_folder = folder;
  time_stamp("opened");
  return status;
}

int32_t reopen_document() {
  const std::string first = get_cstring(1);
  // A first part shorter than 128 characters is the whole path, so slot 2 is read only when slot 1
  // is full.
  const std::string path = first.size() >= 128 ? first + get_cstring(2) : first;
  return open_document_file(path);
}

int32_t prepare_open(std::string& path, int32_t& dwf) {
  std::string typed = path;
  const int32_t code = file_type_of(typed);
  // An archive does not become the open file's name, since it is no document itself; the drawings
  // queued from it are opened later.
  if (code != kTypeZip) set_open_file_name(typed);
  path = typed;
  switch (code) {
    case kTypeZip:
      // An archive refused (damaged, too large to unpack, no drawing in it)
      // is a file that could not be opened.
      if (open_zip_archive(path) != 0) g_open_refused = 1;
      else g_open_handed_over = 1;
      wait_cursor_off();
      return 0;
    case kTypeShp:
      if (convert_shapefile(path) != 0) {
        g_shapefile_converted = 0;
        g_open_refused = 1;
        return 0;
      }
      // load_by_type reads this flag to add the shapefile option when it imports the converted
      // file.
      g_shapefile_converted = 1;
      set_open_file_name(path);
      return 1;
    case kTypeDwf:
      if (convert_dwf(path) != 0) {
        g_open_refused = 1;
        return 0;
      }
      dwf = 1;
      set_open_file_name(path);
      return 1;
    default:
      break;
  }
  // Codes 13 to 17 and those outside 1 to 26 need a translator. Code 20 (XYZ) goes straight on to
  // its reader, while -1 is sent to run_translator.
  const bool translated_kind = (code >= 13 && code <= 17) || code == kTypeMarkup || code < 1 || code > 26;
  if (!translated_kind) return 1;
  // Any exit code from 0 up lets the open go on with the path run_translator left. A negative
  // result counts as refused, even if the user then starts the associated program.
  if (run_translator(path) >= 0) return 1;
  g_open_refused = 1;
  wait_cursor_off();
  offer_associated_program(path);
  return 0;
}

int32_t add_opened_to_session(int32_t& position) {
  const std::string& path = open_file_name();
  // A path of 200 characters puts its first 128 in slot 1 and the other 72 in slot 2;
  // reopen_document joins them again. Slot 2 is written for short paths too, so no tail of an
  // earlier path remains.
  put_cstring(1, path.substr(0, std::min<size_t>(path.size(), 128)).c_str());
  put_cstring(2, path.size() > 128 ? path.substr(128).c_str() : "");
  int32_t member = 1, count = 1, error = 0;
  ADD_TO_SESSION_HISTORY(member, count, error);
  reset_reader_state();
  if (error != 0) {
    wait_cursor_off();
    reset_cursor_f();
    return 0;
  }
  // Only now does the new entry have a slot, which is what the translator's output folders are
  // tied to.
  claim_translation_output(IDX_CUR_HIST());
  SET_RENDER_MODE_OFF();
  position = session_list.hist_current;
  return 1;
}

int32_t load_by_type(const std::string& path, int32_t position, int32_t dwf, int32_t audit) {
  // The drawing opened now shows the command line's start-up view in a saved
  // image only when its own first view takes that view.
  zoom_switch.image_view = 0;
  std::string typed = path;
  const int32_t code = file_type_of(typed);
  int32_t status = 0;
  switch (code) {
    case kTypeDta:
      status = READ_DTA();
      break;
    case kTypeDf3:
      status = READ_DF3();
      break;
    case kTypeDxf:
    case kTypeDwg: {
      int32_t kind = code == kTypeDwg ? 1 : 0;
      int32_t options = 0x30;
      if (g_shapefile_converted != 0) options |= kImportShapefile;
      // Bit 0 is set in both switch values, 1 and 3, so either one asks for layer states here.
      if ((g_layer_states & 1) != 0) options |= kImportLayerStates;
      if (audit != 0) options |= kImportAudit;
      if (code == kTypeDwg && dwf != 0) options |= kImportDwf;
      ctrace_printf("load_by_type: %s options 0x%X\n", kind == 1 ? "DWG" : "DXF", unsigned(options));
      int32_t error = 0;
      XJRDXF(kind, options, error);
      if (error == 0) XJVWHD.dwf_file = DXF.dwf;
      // Value 1 is used up by this read, whether or not it succeeded; value 3 stays for the reads
      // that follow.
      if (g_layer_states == 1) g_layer_states = 0;
      status = error;
      break;
    }
    case kTypePlot:
      status = open_plot_file(path);
      break;
    case kTypeXyz:
    case kTypeBln: {
      // The reader gives its own messages and takes its own entry out again.
      int32_t form = code == kTypeXyz ? 1 : 2;
      RDXYZ(form, status);
      // Set only after a good read: 1 for an XYZ file, 2 for a BLN file.
      if (status == 0) XJVWHD.point_file = form;
      if (status != 0) g_open_refused = 1;
      break;
    }
    case kTypePdf:
      // A document that cannot be read leaves no entry behind.
      status = open_pdf_document(path);
      if (status != 0) DEL_LST_ADDED_FROM_SESSION_HIST();
      break;
    default: {
      const char* kind = code == kTypeBmp    ? "Bmp"
                         : code == kTypeTif  ? "Tif"
                         : code == kTypeJpg  ? "Jpg"
                         : code == kTypeCals ? "Cal"
                                             : nullptr;
      ctrace_printf("load_by_type: raster rotation code %s\n", kind != nullptr ? kind : "none");
      // status stays 0 for rasters; a failed load shows only in g_open_refused, set by
      // load_raster_into_drawing.
      open_raster_file(path, kind != nullptr ? rotation_of(kind) : 0.0);
      break;
    }
  }
  (void)position;
  return status;
}

// The reader gives its own messages and takes its own entries out again;
// its status is the open's. Mark-up edits found for the plot are merged into
// the sheet shown, and the view fits the drawing.
int32_t open_plot_file(const std::string& path) {
  int32_t rotation = load_rotation_pref("Hpg");
  // Codes 0 to 3 become whole degrees, so 3 gives 270; other codes give 0.
  rotation = rotation >= 0 && rotation <= 3 ? rotation * 90 : 0;
  set_open_file_name(path);
  XJCLR_NGAS();
  reset_markup_qa_state();
  int32_t markups = find_markup_edits() > 0 ? 1 : 0;
  int32_t error = 0;
  RDPLT(rotation, markups, error);
  if (error != 0) {
    g_open_refused = 1;
  } else if (markups != 0) {
    int32_t status = 1, options = kImportNameGiven, merge_error = 0;
    // Copied before XJRDXF runs, so the note about unreadable edits does not depend on slot 9
    // keeping its text through the import.
    const std::string edits = get_cstring(9);
    XJRDXF(status, options, merge_error);
    if (merge_error != 0) note_unreadable_markup_edits(edits);
    int32_t fit = -1;
    XJZOOM(fit);
  }
  // Only the plot reader's error is returned. Edits that fail to merge are noted, but the sheet
  // still counts as opened.
  return error;
}

void open_raster_file(const std::string& path, double rotation) {
  DXFIN_INIT_VARS();
  load_raster_into_drawing(path, 1, raster_image_count(path), rotation);
}

void load_raster_into_drawing(const std::string& path, int32_t value, int32_t images, double rotation) {
  // The drawing is cleared first unless the insert flag is set; clearing it then would lose the
  // drawing the raster is to be added to.
  if (g_insert_images == 0) {
    int32_t mode = 2;
    XJCLR(mode);
  }
  if (load_raster_base(path, value, images, rotation) == -1) {
    g_open_refused = 1;
    DEL_LST_ADDED_FROM_SESSION_HIST();
  }
  // The cursor, FINISH_READ and the window title are dealt with after a failed load as well as a
  // good one.
  wait_cursor_off();
  reset_cursor_f();
  FINISH_READ();
  update_window_title();
}

void refuse_document_kind(const std::string& kind, const std::string& path, int32_t added_slot) {
  g_open_refused = 1;
  std::string text = res_text(9500);
  size_t at = text.find("%s");
  if (at != std::string::npos) {
    text.replace(at, 2, open_upper(kind));
    // kind.size() is also the length of the inserted text, because open_upper changes characters
    // one for one.
    at = text.find("%s", at + kind.size());
    if (at != std::string::npos) text.replace(at, 2, path);
  }
  wait_cursor_off();
  msg_box(nullptr, text, res_text(1046), kMbOk | kMbIconExclamation);
  // The entry is removed only while the caller's slot is still the current one, since the delete
  // call takes no slot and acts on the last added entry. A caller that added nothing passes 0.
  if (added_slot > 0 && session_list.hist_current >= 1 && IDX_CUR_HIST() == added_slot)
    DEL_LST_ADDED_FROM_SESSION_HIST();
}
