// The command line's image-save switches and the save they ask for.
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "display/image_saving.h"
#include "display/upcalls.h"
#include "platform/message_box.h"
#include "runtime/folders.h"
#include "runtime/message_box.h"
#include "runtime/path_names.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

// Turns the command line's image switches into a pending image save and later carries it out. Each
// switch goes through save_image_switch, which records it in image_save_state, the shared save
// settings or the save-requested flag. No image is written until save_image_as reads these back,
// settles the file name and calls save_view_image. The stored settings are loaded at the first
// image switch, and clear_bilevel_image_flag re-arms that load for a later command line.
ImageSaveRequest image_save_state;

namespace {

constexpr const char* kSwitchCaption = "Command line parameters error";

bool starts(const std::string& a, const char* prefix) {
  return strncasecmp(a.c_str(), prefix, std::strlen(prefix)) == 0;
}
bool same(const std::string& a, const char* text) { return strcasecmp(a.c_str(), text) == 0; }

// The sub-type in force: the one given, else the format's remembered one.
int32_t effective_subtype(int32_t format, int32_t subtype) { return subtype >= 0 ? subtype : default_subtype(format); }

// "/s=type[,n]": the type word (at most 7 characters) and the sub-type n.
void take_type(const std::string& value) {
  ImageSaveRequest& r = image_save_state;
  const size_t comma = value.find(',');
  // Without a comma, find gives npos and the minimum falls to 7. For "jpg,3" the comma is at 3, so
  // the word is "jpg" and n is 3.
  const std::string word = value.substr(0, std::min<size_t>(comma, 7));
  r.format = image_type_code(word, 1);
  image_save_request() = 1;
  if (comma == std::string::npos) return;
  char* end = nullptr;
  const long n = std::strtol(value.c_str() + comma + 1, &end, 10);
  // A missing or out-of-range number, such as 300, leaves the earlier sub-type in force.
  if (end != value.c_str() + comma + 1 && n >= 0 && n <= 255) r.subtype = static_cast<int32_t>(n);
}

// "/sf=" and "/out=": a writable folder is the output folder, anything else
// the output file.
void take_output_path(const std::string& path) {
  ImageSaveRequest& r = image_save_state;
  // The extension picks the format only while no save is requested, so an earlier "/s=png" wins
  // over a later "/out=x.bmp".
  if (image_save_request() == 0) {
    const std::string ext = get_file_ext(path);
    const int32_t code = ext.size() > 1 ? image_type_code(ext.substr(1), 0) : 0;
    if (code != 0) r.format = code;
  }
  const std::string folder = !path.empty() && path.back() == '/' ? path : path + "/";
  // The empty check matters because an empty path has just become "/", which would test the root
  // folder.
  if (!path.empty() && check_dir_writable(folder) != 0) {
    r.output_folder = folder;
    // save_image_as prefers a file name to a folder, so an older one must go or this folder would
    // be ignored.
    r.output_file.clear();
  } else {
    r.output_file = path;
  }
  // A pending print request keeps these switches from asking for an image save as well.
  if (print_request() == 0) image_save_request() = 1;
}

void take_size(const std::string& value) {
  std::string text = value;
  // The sscanf pattern matches only a small x, so "100X200" must be lowered first.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  int w = 0, h = 0;
  if (std::sscanf(text.c_str(), "%dx%d", &w, &h) == 2 && w >= 10 && w <= 20000 && h >= 10 && h <= 20000) {
    save_image_settings().width = w;
    save_image_settings().height = h;
    return;
  }
  image_save_state.malformed = 1;
  msg_box(view_window(), "Invalid image width or height.\nIgnoring and using default values.", kSwitchCaption,
          kMbIconStop);
}

// A whole number after the switch's "=", or false.
bool number_after(const std::string& a, size_t at, long& value) {
  char* end = nullptr;
  value = std::strtol(a.c_str() + at, &end, 10);
  // strtol leaves end at the start when it finds no digits; text after the digits is accepted.
  return end != a.c_str() + at;
}

}  // namespace

void clear_bilevel_image_flag() {
  image_save_state.monochrome = 0;
  image_save_state.switches_seen = 0;
}

void save_image_switch(const std::string& a) {
  if (a.size() < 2 || !(starts(a, "/s") || starts(a, "/col") || starts(a, "/out") || starts(a, "/dpi"))) return;
  ImageSaveRequest& r = image_save_state;
  SaveImageSettings& s = save_image_settings();
  // The settings are read once per command line, before its first image
  // switch, so that every switch given after that one counts.
  if (image_save_request() == 0 && r.switches_seen == 0) {
    load_save_image_cmd_settings();
    load_save_image_subtypes();
    r.subtype = -1;
  }
  r.switches_seen = 1;
  if (same(a, "/s")) {
    r.format = 2;
    r.subtype = s.tif_subtype;
    // Once a save is requested, a bare "/s" keeps the destination already given.
    if (image_save_request() == 0) {
      r.output_file.clear();
      r.output_folder.clear();
    }
    r.monochrome = 0;
    return;
  }
  long n = 0;
  if (starts(a, "/s=")) {
    take_type(a.substr(3));
  } else if (same(a, "/sb")) {
    r.black_and_white = 1;
  } else if (same(a, "/sc")) {
    r.black_and_white = 0;
  } else if (starts(a, "/sf=")) {
    take_output_path(a.substr(4));
  } else if (starts(a, "/out=")) {
    take_output_path(a.substr(5));
  } else if (starts(a, "/sl=")) {
    const double x = std::atof(a.c_str() + 4);
    // atof yields 0 for text that is no number, and the lower bound refuses it.
    if (x > 0.01 && x < 25.0) s.relthick = x;
  } else if (starts(a, "/col=")) {
    if (number_after(a, 5, n) && n >= 0 && n <= 2) s.colour = static_cast<int32_t>(n);
  } else if (starts(a, "/dpi=")) {
    if (number_after(a, 5, n) && n >= 72 && n <= 7200) s.dpi = static_cast<int32_t>(n);
  } else if (starts(a, "/sz=")) {
    take_size(a.substr(4));
  } else {
    r.malformed = 1;
    msg_box(view_window(), "Invalid /S.. save switch.", kSwitchCaption, kMbIconStop);
    ctrace_printf("Invalid /S.. save switch.\n");
  }
  // Worked out afresh after each switch that gets here, since format and sub-type may come from
  // different ones: "/s=tif,3" gives 1, and a following "/s=png" gives 0.
  r.monochrome = (r.format == 2 && effective_subtype(2, r.subtype) == 3) || r.format == 4 ? 1 : 0;
}

int32_t save_image_as(int32_t flags) {
  ImageSaveRequest& r = image_save_state;
  if ((flags & 1) == 0 && is_save_locked(0) != 0) return 0;
  std::string name = r.output_file;
  if (name.empty()) {
    if (get_current_drawing_name(name) == 0 || name.empty()) return 0;
    // With folder "/out/" and format 2, "/drawings/plan.dwg" becomes "/out/plan.tif"; without a
    // folder the image goes beside the drawing.
    if (!r.output_folder.empty()) name = r.output_folder + get_name_ext(name);
    static const char* const kExtensions[] = {"bmp", "tif", "jpg", "cal", "gif", "png"};
    // Format codes start at 1 and the table at 0; the range check keeps code 7 from reading past
    // its end.
    if (r.format >= 1 && r.format <= 6) replace_ext(name, kExtensions[r.format - 1]);
  }
  const int32_t subtype = effective_subtype(r.format, r.subtype);
  const int32_t saved = save_view_image(name, r.format, subtype, 1);
  // After a failure the flag stays set, so the next save_view_image still renders the edited view
  // instead of converting the unedited source file.
  if (saved == 1) set_image_edited(0);
  // The file name serves one save attempt, successful or not, while the folder, format and
  // sub-type stay for later ones.
  r.output_file.clear();
  return saved;
}
