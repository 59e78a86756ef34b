/*
 * Turns the program's arguments into settings in command_line and into files waiting to be opened
 * or run as a batch. The work is done in passes over one argument list: prescan_switches mends
 * what blank splitting tore apart and rewrites "-" switches as "/", parse_command_line takes
 * hidden mode, the second-copy flag and "/quit", and run_startup_switches applies the rest and
 * then queues the files. The order matters, because later passes compare against the "/" forms and
 * queuing reads the batch and hidden flags. find_file keeps its search in file-level variables, so
 * only one search can be in progress at a time.
 */
#include "app/command_line.h"

#include <strings.h>

#include <QDir>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/app_start.h"
#include "app/batch_run.h"
#include "app/file_types.h"
#include "app/frame_windows.h"
#include "app/open_queue.h"
#include "app/single_instance.h"
#include "app/window_timers.h"
#include "display/display_commands.h"
#include "display/image_saving.h"
#include "dwgread/upcalls.h"
#include "documents/frame_services.h"
#include "views/toggle_settings.h"
#include "print/command_line_printer.h"
#include "print/upcalls.h"
#include "runtime/exit_hook.h"
#include "runtime/file_tests.h"
#include "runtime/folders.h"
#include "runtime/path_names.h"
#include "runtime/upcalls.h"

CommandLineState command_line;

namespace {
// The search that find_file steps through.
std::vector<std::string> g_found;
// Index in g_found of the next name to hand out; it is reset together with the list, when a search
// starts and when it runs out.
size_t g_next_found = 0;

void view_timer(int32_t id, int32_t ms) { set_window_timer(view_window_index(), id, ms); }

// The period of the start-up and open-queue timers in a hidden run.
constexpr int32_t kHiddenTick = 5;

bool same_word(const std::string& a, const char* s) { return strcasecmp(a.c_str(), s) == 0; }
bool starts_with_word(const std::string& a, const char* s) { return strncasecmp(a.c_str(), s, std::strlen(s)) == 0; }

// A decimal integer from text; false when it does not begin with one.
bool read_int(const char* text, long& value) {
  // strtol leaves errno alone on success, so it is cleared first to make an overflow detectable.
  // Text after the digits is ignored: "90abc" gives 90. value is overwritten even on failure, so
  // callers must test the result before using it.
  char* end = nullptr;
  errno = 0;
  value = std::strtol(text, &end, 10);
  return end != text && errno == 0;
}

// Known switches as whole arguments; case_matters marks "/2" and "/XRUN".
struct WholeSwitch {
  const char* text;
  bool case_matters;
};
constexpr WholeSwitch kWholeSwitches[] = {
    {"/2", true},    {"/CD", false},  {"/XRUN", true}, {"/h", false},   {"/h0", false},      {"/quit", false},
    {"/m", false},   {"/x", false},   {"/qe", false},  {"/ne", false},  {"/AL", false},      {"/AL1", false},
    {"/TT0", false}, {"/TT1", false}, {"/cl", false},  {"/s", false},   {"/pconfig", false}, {"/sb", false},
    {"/sc", false},
};
// Switches that carry a value after "=" (all any case).
constexpr const char* kValueSwitches[] = {
    "/pr=",  "/pb=",  "/pc=",  "/po=", "/tif=", "/bmp=", "/jpg=", "/cal=", "/hpg=", "/z=",   "/zv=",
    "/zq=",  "/rn=",  "/s=",   "/sf=", "/sl=",  "/sz=",  "/out=", "/col=", "/dpi=",
};

// An empty tail passes too, which is how plain "/p" and "/pdf" count as switches.
bool only_chars(const std::string& a, size_t from, const char* allowed) {
  return a.find_first_not_of(allowed, from) == std::string::npos;
}

// The switch form of an argument: "-" in front stands for "/".
std::string as_slash(const std::string& a) { return !a.empty() && a[0] == '-' ? "/" + a.substr(1) : a; }

// Decides between switch and file name, and has to be strict because an absolute path also starts
// with "/". For example "/ps1" is a switch, while "/plan.dwg" fails the letter test on "l" and
// stays a file.
bool known_switch(const std::string& a) {
  if (a.size() < 2 || a[0] != '/') return false;
  for (const WholeSwitch& s : kWholeSwitches) {
    if (s.case_matters ? a == s.text : same_word(a, s.text)) return true;
  }
  for (const char* v : kValueSwitches) {
    // A value is required here: a bare "/pr=" is no switch, and run_startup_switches would take it
    // for a file name.
    if (starts_with_word(a, v) && a.size() > std::strlen(v)) return true;
  }
  if (same_word(a, "/cl=") || (starts_with_word(a, "/cl=") && a.size() > 4)) return true;
  if (starts_with_word(a, "/pdf") && only_chars(a, 4, "0123456789")) return true;
  if (starts_with_word(a, "/p") && only_chars(a, 2, "sS12xX")) return true;
  return false;
}

// Step 1 of the pre-scan: the first switch whose quoted value the blank
// splitting tore apart becomes one argument again.
void join_quoted_switch(int32_t& count, ArgList& list) {
  // Only the four-character prefixes tested below qualify, which is why the quote is looked for at
  // index 4. For example "/pr=\"My" followed by "Printer\"" becomes "/pr=My Printer", with both
  // quotes gone. Without a closing quote, all remaining arguments are swallowed into the value.
  for (int32_t i = 0; i < count; ++i) {
    const std::string& a = list[i];
    if (a.size() < 5 || a[4] != '"') continue;
    if (!starts_with_word(a, "/pr=") && !starts_with_word(a, "/rn=") && !starts_with_word(a, "/cl=") && !starts_with_word(a, "/zv=")) continue;
    std::string joined = a.substr(0, 4) + a.substr(5);
    int32_t last = i;
    // A size of 4 or less means nothing has followed the opening quote yet, so the search for the
    // closing one goes on.
    while ((joined.size() <= 4 || joined.back() != '"') && last + 1 < count) {
      ++last;
      joined += " " + list[last];
    }
    if (joined.size() > 4 && joined.back() == '"') joined.pop_back();
    list[i] = joined;
    list.erase(list.begin() + i + 1, list.begin() + last + 1);
    count -= last - i;
    return;
  }
}

bool has_dot(const std::string& a) { return a.find('.') != std::string::npos; }

// The load-rotation setting names of the "/tif=" family.
struct RotationSwitch {
  const char* prefix;
  const char* kind;
};
constexpr RotationSwitch kRotationSwitches[] = {
    {"/tif=", "Tif"}, {"/bmp=", "Bmp"}, {"/jpg=", "Jpg"}, {"/cal=", "Cal"}, {"/hpg=", "Hpg"},
};
}  // namespace

// ---- state -------------------------------------------------------------------

int32_t hidden_mode() { return command_line.hidden; }
void set_hidden_mode(int32_t mode) { command_line.hidden = mode; }
int32_t& print_request() { return command_line.print_request; }
int32_t& image_save_request() { return command_line.image_save_request; }
// What the drawing reader asks while the command line's prints or image
// saves run (from their switches to the end of the batch).
int32_t command_line_print_active() { return command_line.print_request != 0 ? 1 : 0; }
int32_t image_save_run_active() { return command_line.image_save_request != 0 ? 1 : 0; }
int32_t paper_bin() { return command_line.paper_bin; }
int32_t cmdline_copies() { return command_line.copies; }
int32_t cmdline_orientation() { return command_line.orientation; }
int32_t cmdline_pdf_options() { return command_line.pdf_options; }
int32_t print_config_switch() { return command_line.print_config; }
int32_t batch_flag() { return command_line.batch; }
void set_batch_flag(int32_t flag) { command_line.batch = flag; }

int32_t frame_quit_on_error() { return command_line.quit_on_error; }
int32_t frame_no_error_boxes() { return command_line.no_error_boxes; }

// Paper bin and orientation go back to -1 because 0 is a real choice for both ("/pb=0", "/po=0"),
// while 0 copies stands for no count given. The batch and hidden flags are left as they are, so
// this does not turn a batch run back into an ordinary one.
void clear_print_switches() {
  command_line.print_request = 0;
  command_line.image_save_request = 0;
  command_line.pdf_options = 0;
  command_line.printer_named = 0;
  command_line.copies = 0;
  command_line.paper_bin = -1;
  command_line.orientation = -1;
  command_line.layouts_option = 0;
}

// Accepts the "-" form without changing the argument. The parsers below compare with "/" only, so
// they rely on prescan_switches having rewritten it.
int32_t is_switch_argument(const std::string& a) { return known_switch(as_slash(a)) ? 1 : 0; }

std::vector<std::string> known_switch_forms() {
  std::vector<std::string> forms;
  for (const WholeSwitch& s : kWholeSwitches) forms.emplace_back(s.text);
  for (const char* v : kValueSwitches) forms.emplace_back(v);
  // These three families are matched by their own tests in known_switch, not by the tables, so a
  // new family of that sort has to be added here by hand.
  for (const char* family : {"/cl=", "/pdf", "/p"}) forms.emplace_back(family);
  return forms;
}

// ---- the passes ----------------------------------------------------------------

int32_t prescan_switches(int32_t start, int32_t count, ArgList& list) {
  // Mends the list in place and returns the new count. A negative start means begin after the
  // leading switches; 0 skips the joining of file names but still does the switch steps. Entries
  // beyond count are dropped by the final resize.
  count = std::min<int32_t>(count, static_cast<int32_t>(list.size()));
  for (int32_t i = 1; i < count; ++i) {
    // This must come before any joining: the word collector below stops only at "/", so an
    // unconverted "-h" after a file name would be glued onto it.
    if (!list[i].empty() && list[i][0] == '-' && is_switch_argument(list[i])) list[i] = as_slash(list[i]);
  }
  join_quoted_switch(count, list);

  int32_t i = start;
  if (i < 0) {
    i = 1;
    while (i < count && is_switch_argument(list[i])) ++i;
  }
  // The last argument has nothing after it to join, hence i + 1 < count. With "My", "House",
  // "Plan.dwg", "/p" the first three become "My House Plan.dwg" and "/p" stays separate. If no
  // known extension turns up, everything to the next "/" word or the end is joined.
  while (i >= 1 && i + 1 < count) {
    if (is_switch_argument(list[i]) || (has_dot(list[i]) && has_known_ext(list[i]))) {
      ++i;
      continue;
    }
    // Collect words up to a known extension; a word beginning with "/" (a
    // switch or another absolute path) starts something new.
    std::string joined = list[i];
    int32_t last = i;
    for (int32_t k = i + 1; k < count; ++k) {
      if (!list[k].empty() && list[k][0] == '/') break;
      joined += " " + list[k];
      last = k;
      if (has_dot(list[k]) && has_known_ext(joined)) break;
    }
    list[i] = joined;
    list.erase(list.begin() + i + 1, list.begin() + last + 1);
    // The count falls by the words merged: joining entries 1 to 3 removes 2.
    count -= last - i;
    ++i;
  }
  list.resize(count);
  return count;
}

void parse_command_line(int32_t count, ArgList& list) {
  is_cd_mode(list);
  for (int32_t i = 1; i < count; ++i) {
    const std::string& a = list[i];
    if (!is_switch_argument(a)) continue;
    if (a == "/2") set_second_copy_flag(1);
    bool quiet = false;
    if (same_word(a, "/h")) command_line.hidden = 1, quiet = true;
    if (same_word(a, "/h0")) command_line.hidden = 2, quiet = true;
    // The "/pdf" family hides the window just as "/h" does. If several of these switches are
    // given, the last one sets the mode.
    if (a.size() > 3 && starts_with_word(a, "/pdf")) command_line.hidden = 1, quiet = true;
    if (quiet) set_confirm_quit_pref(0);
    if (same_word(a, "/quit")) program_exit(0);
  }
  if (second_copy_flag()) {
    const std::string path = main_ini_path();
    // Keeps the folder and replaces only the file name, so a second copy has its own settings file
    // beside the first. A path without a slash becomes the bare file name.
    const size_t slash = path.rfind('/');
    set_main_ini_path(path.substr(0, slash == std::string::npos ? 0 : slash + 1) + "vistrane2.ini");
  }
}

void run_startup_switches(int32_t count, ArgList& list) {
  command_line.layouts_option = 0;
  if (count <= 1) {
    view_timer(3336, 500);
    return;
  }
  // Must precede the switch loop, which fills these fields again. The hidden mode set by
  // parse_command_line survives it.
  clear_print_switches();
  bool any_file = false;
  // All switches are applied before the first file is queued, so a "/p" written after the file
  // name still sends that file to the batch list.
  for (int32_t i = 1; i < count; ++i) {
    const std::string& a = list[i];
    if (!is_switch_argument(a)) {
      any_file = true;
      continue;
    }
    if (same_word(a, "/m")) remove_minimize_item();
    if (same_word(a, "/x")) set_confirm_quit_pref(0);
    if (same_word(a, "/qe")) command_line.quit_on_error = 1;
    if (same_word(a, "/ne")) {
      command_line.no_error_boxes = 1;
      int32_t one = 1;
      SET_NO_ERROR_MSGS(one);
    }
    if (same_word(a, "/AL")) command_line.layouts_option = 1;
    if (same_word(a, "/AL1")) command_line.layouts_option = 3;
    if (same_word(a, "/TT0")) TTF_OFF();
    if (same_word(a, "/TT1")) TTF_ON();
    // Each of these parsers receives every switch and has to ignore those that are not its own.
    parse_print_switches(a, 0);
    parse_zoom_switch(a);
    save_image_switch(a);
    parse_convert_switches(a);
  }
  // A refused image switch fails a batch job, though its image is written
  // with the defaults.
  if (image_save_state.malformed && batch_job()) command_line.failed = 1;
  if (!any_file && batch_job()) return end_batch_job_without_files();
  if (!any_file) {
    // Without a file there is nothing to print, so a pending request is dropped before the window
    // starts normally.
    command_line.print_request = 0;
    view_timer(3336, 360);
    return;
  }
  int32_t last = 0;
  bool queued = false;
  for (int32_t i = 1; i < count; ++i) {
    if (is_switch_argument(list[i])) continue;
    last = queue_command_line_files(list[i]);
    queued = queued || last == 0;
    if (last == -1 && batch_job()) refuse_missing_file(list[i]);
  }
  if ((last == -1 && command_line.batch) || (!queued && batch_job())) exit_program();
  // A shown window waits out the start-up delay before it opens its first
  // file: the drawing kit reads that file meanwhile. A hidden run opens at
  // once and has nothing to gain.
  if (queued && command_line.hidden == 0 && command_line.batch == 0) read_first_queued_drawing_ahead();
}

// A non-zero remote starts from request 7 instead of 39, the same as the letter "s" does. The
// result is the current request when the argument is not a "/p" switch, and 0 otherwise. The last
// branch takes any other "/p" text, so callers should check with is_switch_argument first.
int32_t parse_print_switches(const std::string& a, int32_t remote) {
  if (a.size() < 2 || !starts_with_word(a, "/p")) return command_line.print_request;
  // Handled before the batch flag is set, so "/pconfig" alone does not start a batch run.
  if (same_word(a, "/pconfig")) {
    command_line.print_config = 1;
    return 0;
  }
  command_line.batch = 1;
  long n = 0;
  if (starts_with_word(a, "/pdf")) {
    set_cmdline_printer("PDF-XChange 3.0", 0);
    // Missing or out-of-range digits count as 0. Plain "/pdf" then gives 8 + 16 + 32 = 56, and
    // "/pdf4" gives 4 + 16 + 32 = 52, because bit 4 keeps 8 from being added.
    int32_t options = read_int(a.c_str() + 4, n) && n > 0 && n <= 0x7fffffff ? static_cast<int32_t>(n) : 0;
    if (!(options & 4)) options |= 8;
    if (!(options & 64)) options |= 16;
    options |= 32;
    command_line.pdf_options = options;
    command_line.print_request = remote ? 7 : 39;
    command_line.image_save_request = 0;
  } else if (starts_with_word(a, "/pr=")) {
    command_line.printer_named = 1;
    set_cmdline_printer(a.substr(4), 0);
  } else if (starts_with_word(a, "/pb=")) {
    const char c = a.size() > 4 ? a[4] : '\0';
    // Only the first character after "=" is looked at; anything but "0" or "1" means no choice.
    command_line.paper_bin = c == '0' ? 0 : c == '1' ? 1 : -1;
  } else if (starts_with_word(a, "/pc=")) {
    // A single copy is stored as 0, like no count at all: "/pc=3" gives 3, while "/pc=1" and
    // "/pc=1000" give 0.
    command_line.copies = read_int(a.c_str() + 4, n) && n >= 2 && n <= 999 ? static_cast<int32_t>(n) : 0;
  } else if (starts_with_word(a, "/po=")) {
    command_line.orientation = read_int(a.c_str() + 4, n) && n >= 0 && n <= 3 ? static_cast<int32_t>(n) : -1;
  } else {
    // The letters may come in any order and count once each. For "/ps1x" the request goes from 39
    // to 7, then 5, then 21. "/ps12" comes to -1 and is stored as 0.
    int32_t request = remote ? 7 : 39;
    const std::string letters = a.substr(2);
    if (letters.find_first_of("sS") != std::string::npos) request &= ~32;
    if (letters.find('1') != std::string::npos) request -= 2;
    if (letters.find('2') != std::string::npos) request -= 6;
    if (letters.find_first_of("xX") != std::string::npos) request += 16;
    command_line.print_request = request < 0 ? 0 : request;
  }
  return 0;
}

int32_t parse_convert_switches(const std::string& a) {
  for (const RotationSwitch& r : kRotationSwitches) {
    if (!starts_with_word(a, r.prefix)) continue;
    long degrees = 0;
    // All prefixes in the table are five characters long, so the number starts at index 5. Only
    // quarter turns are stored, as a count: 270 becomes 3, and 45 leaves the setting unchanged.
    if (!read_int(a.c_str() + 5, degrees)) return 0;
    if (degrees == 0 || degrees == 90 || degrees == 180 || degrees == 270)
      set_load_rotation_pref(r.kind, static_cast<int32_t>(degrees / 90));
    return 0;
  }
  return 0;
}

int32_t close_by_name_switch(const std::string& a) {
  if (a.size() <= 2) return 0;
  if (same_word(a, "/cl")) {
    close_drawing(0, 1);
  } else if (starts_with_word(a, "/cl=")) {
    // known_switch also accepts "/cl=" with nothing behind it, so the name passed here can be
    // empty.
    close_drawing_by_name(a.substr(4));
  }
  return 0;
}

int32_t rename_switch(const std::string& a) {
  // Seven characters is the shortest complete form, "/rn=a=b". The split is at the first "=", so
  // "/rn=a=b=c" gives "a" and "b=c": the first name cannot contain "=", the second can.
  if (a.size() < 7 || !starts_with_word(a, "/rn=")) return 0;
  const std::string names = a.substr(4);
  const size_t eq = names.find('=');
  if (eq == std::string::npos) return 0;
  rename_session_entry(names.substr(0, eq), names.substr(eq + 1));
  return 0;
}

// Expands one name or pattern and returns 0 if at least one file was accepted, -1 if none was. The
// batch flag picks the destination, so it must be settled before this is called.
int32_t queue_command_line_files(const std::string& name) {
  const std::string pattern = is_abs_path(name) ? name : abs_path(name);
  bool queued = false;
  std::string path;
  // The first call starts the search and the later ones step through it. Nothing in the loop body
  // may start another find_file search, since that would replace the list being walked.
  for (int32_t first = 1; find_file(first, pattern, path); first = 0) {
    if (command_line.batch) {
      if (add_to_batch_list(path) != -1) queued = true;
    } else if (add_to_open_queue(path, 0) != -1) {
      queued = true;
    }
  }
  // The start-up delay and the queue's tick leave a shown window time to
  // appear and paint between files; a hidden run has no window to wait for,
  // so its files open as soon as the program has started, one after another.
  const bool hidden = command_line.hidden != 0;
  if (queued) view_timer(3335, hidden ? kHiddenTick : 200);
  view_timer(3336, hidden ? kHiddenTick : 300);
  set_busy_cursor(1);
  return queued ? 0 : -1;
}

// Returns 1 with the next match in path, or 0 at the end, leaving path untouched. The matches are
// gathered on the first call, so files created during the stepping are not seen. Wildcards work in
// the name part only; the folder is taken literally.
int32_t find_file(int32_t first, const std::string& pattern, std::string& path) {
  if (first) {
    g_found.clear();
    g_next_found = 0;
    const std::string folder = get_drive_dir(pattern);
    const std::string name = get_name_ext(pattern);
    if (file_exists(pattern)) {
      g_found.push_back(pattern);  // the name itself, whatever characters it holds
    } else if (!name.empty()) {
      // The name as a pattern, matched without regard to case as the shell
      // matches it; the names come back as the folder holds them.
      QDir dir(QString::fromStdString(folder.empty() ? "./" : folder));
      // QDir matches name filters without regard to case unless told otherwise; IgnoreCase here
      // affects only the sorting. entryList returns bare names, so the folder is put back in front
      // and must end with its separator.
      const QStringList names =
          dir.entryList(QStringList{QString::fromStdString(name)}, QDir::Files | QDir::Hidden,
                                              QDir::Name | QDir::IgnoreCase);
      for (const QString& n : names) g_found.push_back(folder + n.toStdString());
    }
  }
  // Clearing at the end means a further stepping call also returns 0 instead of repeating old
  // names.
  if (g_next_found >= g_found.size()) {
    g_found.clear();
    g_next_found = 0;
    return 0;
  }
  path = g_found[g_next_found++];
  return 1;
}
