/*
 * Holds the program, work, user and ini paths in file-level strings and works out at start which
 * folders they name. init_app_dir() sets the program folder; check_user_path() passes it and the
 * work folder to setup_user_path(), which picks a work folder from the registry key file, the
 * network user list or the main ini, and stores what comes back. init_user_dirs() settles the
 * user's own folder and ini file from the paths those steps left, so it belongs after them. The
 * later functions look for data files, test folders for writing and find free file names.
 */
#include "runtime/folders.h"

#include <cstring>
#include <strings.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "platform/message_box.h"
#include "platform/user_folders.h"
#include "resources/string_table.h"
#include "runtime/exit_hook.h"
#include "runtime/file_tests.h"
#include "runtime/ini_file.h"
#include "runtime/message_box.h"
#include "runtime/path_names.h"
#include "runtime/replace_file.h"
#include "runtime/string_slots.h"
#include "runtime/text_format.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

namespace {
std::string g_main_ini_path;
std::string g_user_ini_path;
std::string g_work_dir;
std::string g_kept_work_dir;  // the user's work folder while a run works in a private one
std::string g_program_dir;

// A value of kMaxPath characters or more is refused and the target keeps its old path, so a stored
// path and its final null fit a buffer of kMaxPath bytes.
bool set_bounded(std::string& target, const std::string& value) {
  if (value.size() >= static_cast<size_t>(kMaxPath)) return false;
  target = value;
  return true;
}

// The folder with a trailing "/" (an empty folder stays empty).
std::string with_slash(const std::string& folder) {
  if (folder.empty() || folder.back() == '/') return folder;
  return folder + "/";
}
}  // namespace

const std::string& main_ini_path() { return g_main_ini_path; }
bool set_main_ini_path(const std::string& path) { return set_bounded(g_main_ini_path, path); }
const std::string& user_ini_path() { return g_user_ini_path; }
bool set_user_ini_path(const std::string& path) { return set_bounded(g_user_ini_path, path); }

// The caller's buffer must have room for kMaxPath bytes; set_bounded() keeps the path and its null
// within that.
void get_work_dir(char* buffer) {
  std::memcpy(buffer, g_work_dir.c_str(), g_work_dir.size() + 1);
}
// The pointer goes into the global string, so it holds only until the work folder is next set;
// copy the text to keep it longer.
const char* get_workfile_dir() { return g_work_dir.c_str(); }
// The separator is added before the length test, so it counts towards the limit.
bool set_work_dir(const std::string& folder) { return set_bounded(g_work_dir, with_slash(folder)); }

// While no folder is kept, the user's work folder is the current one.
const char* user_work_dir() { return g_kept_work_dir.empty() ? g_work_dir.c_str() : g_kept_work_dir.c_str(); }
void keep_user_work_dir(const std::string& folder) { g_kept_work_dir = folder.empty() ? "" : with_slash(folder); }

const char* get_program_dir() { return g_program_dir.c_str(); }
// The stored folder ends in "/" unless empty, which lets locate_data_file() append
// "../share/vistrane/" directly.
bool set_app_dir(const std::string& folder) {
  return set_bounded(g_program_dir, with_slash(folder));
}

// Puts no separator between the parts, so folder must bring its own; when the result would be too
// long, out stays as it was.
bool join_folder_name(const std::string& folder, const std::string& name, std::string& out) {
  if (folder.size() + name.size() >= static_cast<size_t>(kMaxPath)) return false;
  out = folder + name;
  return true;
}


namespace {
constexpr const char* kMainSection = "Vistrane 9.0";
constexpr const char* kMainIniName = "vistrane.ini";
constexpr const char* kUserIniName = "vtuser.ini";

// The vistrane.ini of the program folder. It keeps this path when network_user_setup() moves the
// main ini path to the user's own file.
std::string g_shared_ini_path;
// The registry's WorkFileDir as setup_user_path() read it, kept even when it names no folder;
// init_user_dirs() compares its candidate with it.
std::string g_reg_user_path;
int g_network_server = 0;
// Nonzero places the user folder under the application data folder; 0 uses the work folder itself,
// provided it is writable.
int g_user_app_data_path = 1;
int g_reg_work_result = 0;
// True until read_reg_work_dir() has found a key file and settled its answer.
bool g_reg_work_first = true;

std::string main_ini_string(const char* key) {
  return profile_read(main_ini_path(), kMainSection, key).value_or("");
}

// Folder names compare without their trailing separators and without regard
// to case.
bool same_folder(std::string a, std::string b) {
  while (a.size() > 1 && a.back() == '/') a.pop_back();
  while (b.size() > 1 && b.back() == '/') b.pop_back();
  // The loops above leave a lone "/" alone, so the root folder never equals an empty name.
  return ::strcasecmp(a.c_str(), b.c_str()) == 0;
}

// A registry value of the program's key; nothing when the key or the value
// is missing.
std::optional<std::string> reg_value(const char* name) {
  std::string file = registry_key_file();
  if (file.empty()) return std::nullopt;
  return profile_read(file, kRegistrySection, name);
}

// A box of the network set-up (exclamation icon, owned by the frame) whose
// text begins with a newline; then the program ends with exit code 1.
void network_error(const std::string& text, int32_t caption_id) {
  show_message_box(frame_window(), "\n" + text, res_text(caption_id), kMbIconExclamation);
  program_exit(1);
}

// Appends a sub-folder to the candidate, creating it when it is not a folder
// yet (which marks the set-up as new); the creation's result.
int append_user_folder(std::string& candidate, const char* name, bool& is_new) {
  // Adds one level per call because make_dir() fails when the parent is missing. The candidate
  // stays extended even when the creation fails.
  add_backslash(candidate);
  candidate += name;
  if (is_dir(candidate)) return 0;
  is_new = true;
  return make_dir(candidate);
}
}  // namespace

const std::string& shared_ini_path() { return g_shared_ini_path; }
const std::string& reg_user_path() { return g_reg_user_path; }
int network_server() { return g_network_server; }

void get_application_directory(std::string& buffer, int mode) {
  ctrace_printf("g e t _ a p p l i c a t i o n _ d i r e c t o r y  :\n");
  // In mode 2 the buffer brings in the path whose folder is wanted; in other modes its old content
  // is ignored.
  std::string path = mode == 2 ? buffer : executable_path();
  buffer = get_drive_dir(path);
  ctrace_printf("szhomepath==%s\n", buffer.c_str());
}

std::string program_data_folder(const std::string& program_folder) {
  std::string shared = program_folder;
  add_backslash(shared);
  shared += "../share/vistrane/";
  if (program_folder.empty() || !is_dir(shared)) return program_folder;
  // Normalizing works on the text alone: "/opt/vt/bin/../share/vistrane/" becomes
  // "/opt/vt/share/vistrane/".
  return std::filesystem::path(shared).lexically_normal().string();
}

void init_app_dir() {
  std::string dir;
  get_application_directory(dir, 0);
  dir = program_data_folder(dir);
  if (!set_app_dir(dir)) ctrace_printf("init_app_dir(): program folder too long: %s\n", dir.c_str());
}

int read_reg_work_dir() {
  if (!g_reg_work_first) return g_reg_work_result;
  std::string file = registry_key_file();
  if (file.empty() || !file_exists(file)) return 0;  // no key: try again next time
  std::optional<std::string> local = reg_value("Local");
  if (local && !local->empty() && (*local)[0] == '1') {
    if (std::optional<std::string> dir = reg_value("WorkFileDir")) {
      std::string folder = *dir;
      add_backslash(folder);
      if (!folder.empty() && file_exists(folder + kMainIniName) && set_work_dir(folder))
        g_reg_work_result = 1;
    }
  }
  g_reg_work_first = false;
  return g_reg_work_result;
}

// A missing value leaves the buffer untouched, but a value that names no folder is still stored
// with result 0, so callers must go by the result or test the folder themselves.
int read_reg_user_path(std::string& buffer) {
  std::optional<std::string> value = reg_value("WorkFileDir");
  if (!value) return 0;
  buffer = *value;
  return !buffer.empty() && is_dir(buffer) ? 1 : 0;
}

void write_reg_work_dir(const std::string& folder) {
  std::string file = registry_key_file();
  if (file.empty()) return;
  std::error_code ec;
  // The key file's folder may not exist yet. An error here is not reported by itself; a failed
  // write below leaves a trace line.
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
  if (!profile_write(file, kRegistrySection, "WorkFileDir", folder.c_str()))
    ctrace_printf("write_reg_work_dir(): cannot write %s\n", file.c_str());
}

// A missing key reads as 0, so the registry path is allowed unless the ini forbids it with a
// nonzero number.
int user_path_in_reg_allowed() {
  return profile_read_int(main_ini_path(), kMainSection, "DisallowUserPathInReg", 0) != 0 ? 0 : 1;
}

// The user name is handed back even when no entry matches, since network_user_setup() shows it in
// its error box.
int find_user_entry(std::string& user) {
  user = current_user_name().substr(0, 64);
  int num = profile_read_int(main_ini_path(), "Users", "NumUsers", 0);
  // Each entry is a read of the file: a corrupt count must not stall the start.
  constexpr int kMaxUsers = 10000;
  if (num > kMaxUsers) {
    ctrace_printf("find_user_entry(): NumUsers=%d, only the first %d are read\n", num, kMaxUsers);
    num = kMaxUsers;
  }
  // Entries are keyed by number from 1: with NumUsers=3 the keys "1", "2" and "3" are read. Both
  // names are cut to 64 characters, so longer ones match on their first 64.
  for (int i = 1; i <= num; ++i) {
    std::string entry = profile_read(main_ini_path(), "Users", std::to_string(i)).value_or("");
    entry = entry.substr(0, 64);
    if (!entry.empty() && ::strcasecmp(entry.c_str(), user.c_str()) == 0) return 1;
  }
  return 0;
}

// With report set, a user without an entry and an entry that names no folder get different boxes,
// and either one ends the program; without it the caller just gets 0.
int get_user_work_dir(const std::string& user, std::string& folder, int report) {
  folder = profile_read(main_ini_path(), "UserDirectories", user).value_or("");
  if (!folder.empty() && is_dir(folder)) return 1;
  if (!report) return 0;
  if (folder.empty())
    network_error(str_printf(res_text(1415), user.c_str()), 1414);
  else
    network_error(str_printf(res_text(1417), folder.c_str(), user.c_str()), 1416);
  return 0;
}

int network_user_setup(const std::string& program_dir, std::string& user_dir) {
  std::string program = program_dir;
  add_backslash(program);
  g_shared_ini_path = program + kMainIniName;
  set_main_ini_path(g_shared_ini_path);
  // The main ini path must already point at the program's file here, because Server, Users and
  // UserDirectories are all read through it.
  int server = profile_read_int(main_ini_path(), kMainSection, "Server", g_network_server);
  if (server == 0) return 0;
  if (profile_read_int(main_ini_path(), "Users", "NumUsers", 0) == 0) {
    network_error(res_text(1411), 1410);
    return 0;
  }
  std::string user;
  if (!find_user_entry(user)) {
    network_error(str_printf(res_text(1413), user.c_str()), 1412);
    return 0;
  }
  // The result needs no test: with report set, a failure ends the program inside the call.
  get_user_work_dir(user, user_dir, 1);
  add_backslash(user_dir);
  // From here on main ini reads go to the user's own file, no longer to the shared one that lists
  // the users.
  set_main_ini_path(user_dir + kMainIniName);
  return 1;
}

// Sources in order: the local work folder of the registry key, the network user's folder, the
// registry's user path if allowed, and last WorkFileDir of the main ini. Returns 1 only when the
// chosen folder exists.
int setup_user_path(std::string& program_dir, std::string& work_dir, int report) {
  int iret = 0;
  if (read_reg_work_dir() == 1) {
    work_dir = get_workfile_dir();
  } else {
    g_network_server = network_user_setup(program_dir, work_dir);
    if (g_network_server < 1) {
      if (user_path_in_reg_allowed()) {
        iret = read_reg_user_path(g_reg_user_path);
        if (is_dir(g_reg_user_path)) {
          work_dir = g_reg_user_path;
          add_backslash(work_dir);
        }
        put_cstring(1, work_dir.c_str());
        SET_LOCK_CHECK_PATH();
      }
      // iret is still 0 when the registry path is forbidden, missing or no folder, and the main
      // ini then decides.
      if (iret == 0) work_dir = main_ini_string("WorkFileDir");
    }
    add_backslash(program_dir);
    add_backslash(work_dir);
  }
  if (work_dir.empty() || !is_dir(work_dir)) {
    if (report) {
      // Calling read_reg_work_dir() again for the dump is harmless: a settled answer is only
      // repeated.
      std::string dump = str_printf(
          "Error Dump:\n\nlocal=%d\nserver=%d\nreg=%d\niret=%d\nvt2=%d\nini=%s\nhome=%s\n",
          read_reg_work_dir(), g_network_server, user_path_in_reg_allowed(), iret,
          second_copy_flag(), main_ini_path().c_str(), program_dir.c_str());
      const char* caption = "Error: No user path";
      if (!work_dir.empty()) {
        dump += str_printf("User Path=%s\n", work_dir.c_str());
        caption = "Error: User path does not exist";
      }
      show_message_box(nullptr, dump, caption, kMbIconStop);
      missing_work_dir_box(work_dir);
    }
    return 0;
  }
  return 1;
}

int check_user_path(int report) {
  // Both folders are copied because setup_user_path() changes its arguments and may set the global
  // work folder meanwhile.
  std::string program = get_program_dir();
  std::string work = get_workfile_dir();
  int result = setup_user_path(program, work, report);
  set_app_dir(program);
  if (!set_work_dir(work)) ctrace_printf("check_user_path(): work folder too long: %s\n", work.c_str());
  return result;
}

int init_user_dirs() {
  // Copied before set_work_dir() below can replace it: the default ini files are copied with the
  // old work folder as argument.
  const std::string work_copy = get_workfile_dir();
  std::string appdata;
  if (int r = get_appdata_folder(appdata); r != 0) return r;
  g_user_app_data_path =
      profile_read_int(main_ini_path(), kMainSection, "UserAppDataPath", g_user_app_data_path);
  bool writable = test_folder_writable() != 0;

  std::string candidate = appdata;
  if (g_user_app_data_path == 0 && writable) candidate = work_copy;
  bool is_new = false;
  int result = 0;
  // Runs at most twice. If the work folder was to be used but has no user ini, the second pass
  // builds the folder under application data; is_new is true by then, so the pass ends at the
  // break.
  for (;;) {
    if (g_user_app_data_path != 0 || !writable) {
      if ((result = append_user_folder(candidate, "Orbelco", is_new)) != 0) return result;
      if ((result = append_user_folder(candidate, "VT9.0", is_new)) != 0) return result;
    }
    std::string user_ini = candidate;
    add_backslash(user_ini);
    user_ini += kUserIniName;
    set_user_ini_path(user_ini);
    // A registry path that differs from the candidate marks the set-up as new, so the registry is
    // rewritten below.
    if (!g_reg_user_path.empty() && !same_folder(g_reg_user_path, candidate)) is_new = true;
    if (!is_new && !file_exists(user_ini)) {
      is_new = true;
      if (g_user_app_data_path == 0) {
        g_user_app_data_path = 1;
        candidate = appdata;
        continue;
      }
    }
    break;
  }
  // For an existing set-up the registry's folder replaces the candidate, which may move the user
  // folder elsewhere.
  if (g_user_app_data_path != 0 && !is_new) {
    if (!read_reg_user_path(candidate)) is_new = true;
  }
  // The application data folder itself must never serve as user folder, as the program's files
  // would land directly among those of other programs.
  if (same_folder(candidate, appdata)) {
    msg_box(nullptr, "User folder is configured incorrectly\nPlease re-install the software.",
            "Error:", kMbOk);
    program_exit(1);
  }
  if (is_new) {
    copy_default_ini_files(candidate, work_copy);
    std::string base = candidate;
    add_backslash(base);
    for (const char* sub : {"xref", "~t", "edits", "editw", "editz", "editb"})
      result = make_dir(base + sub);
    // The new folder is recorded in the user ini, as current work folder and in the registry key
    // file, where read_reg_user_path() finds it at the next start.
    profile_write(user_ini_path(), kMainSection, "WorkfileDir", candidate.c_str());
    if (!set_work_dir(candidate))
      ctrace_printf("init_user_dirs(): user folder too long: %s\n", candidate.c_str());
    write_reg_work_dir(candidate);
  }
  return result;
}

int locate_data_file(std::string& name) {
  // A name with a drive is taken as complete and gives 1 without a look at the disk.
  if (has_drive(name)) return 1;
  std::string program = get_program_dir();
  const std::string folders[] = {get_workfile_dir(), program,
                                 program.empty() ? "" : program + "../share/vistrane/"};
  for (std::string folder : folders) {
    if (folder.empty()) continue;
    add_backslash(folder);
    std::string candidate = folder + name;
    // A file that exists but cannot be read is passed over, so a later folder can still supply it.
    // The name changes only on success.
    if (file_exists(candidate) && ::access(candidate.c_str(), R_OK) == 0) {
      name = std::filesystem::path(candidate).lexically_normal().string();
      return 1;
    }
  }
  return 0;
}

int probe_folder_writable(const std::string& folder) {
  std::string dir = folder.empty() ? "./" : folder;
  add_backslash(dir);
  std::string probe = dir + ".vtprobe-XXXXXX";
  // Creating a real file is the test. mkstemp() writes the unique name into probe itself, which is
  // how unlink() below removes the right file.
  int fd = ::mkstemp(probe.data());
  if (fd < 0) return 0;
  ::close(fd);
  ::unlink(probe.c_str());
  return 1;
}

int check_dir_writable(const std::string& path) {
  if (probe_folder_writable(get_drive_dir(path))) return 1;
  ctrace_printf("Error: Unable to write to directory %s", path.c_str());
  return 0;
}

// Base "plan" with "dwg" becomes "plan001.dwg", or "plan002.dwg" if that exists. With all 999
// taken, base becomes "plan.dwg" and the result is 0. Nothing is created, so the name is free only
// at the moment of the look.
int unique_numbered_name(std::string& base, const std::string& ext) {
  for (int n = 1; n <= 999; ++n) {
    std::string name = str_printf("%s%03d.%s", base.c_str(), n, ext.c_str());
    if (!file_exists(name)) {
      base = name;
      return 1;
    }
  }
  base += "." + ext;
  return 0;
}

int is_cdrom_drive(const std::string&) { return 0; }
int is_remote_drive(const std::string&) { return 0; }

void reset_folder_state() {
  g_main_ini_path.clear();
  g_user_ini_path.clear();
  g_work_dir.clear();
  g_program_dir.clear();
  g_shared_ini_path.clear();
  g_reg_user_path.clear();
  g_network_server = 0;
  g_user_app_data_path = 1;
  g_reg_work_result = 0;
  // Makes the next read_reg_work_dir() read the key file afresh.
  g_reg_work_first = true;
}
