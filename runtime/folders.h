#pragma once
// Program, user and work folders and the paths of the main and user ini
// files: the stored paths with their setters and getters, and the rules that
// find them at start-up (registry values, keys of the main ini, the users of
// a network installation, the first start's set-up of the user folder).
//
// Start-up order (driven by the frame): init_app_dir; read_reg_work_dir to
// choose the folder of the main ini; check_user_path(0); later
// init_user_dirs, check_user_path(1) and set_app_dir with the install folder.
//
// On Linux the registry key is the file of platform/user_folders.h, the
// application-data folder the XDG data folder, short path names are the names
// themselves and every drive is a fixed one.
#include <cstdint>
#include <string>

// Longest path the Windows layer keeps (259 characters and a NUL).
inline constexpr int kMaxPath = 260;

// Full path of the main ini file (vistrane.ini) and of the user ini file
// (vtuser.ini). A path of kMaxPath characters or more is refused (the old
// value stays) and the setter returns false.
const std::string& main_ini_path();
bool set_main_ini_path(const std::string& path);
const std::string& user_ini_path();
bool set_user_ini_path(const std::string& path);

// The user's work folder, always ending in "/" once set (empty before).
// get_work_dir copies it into a buffer of kMaxPath characters;
// get_workfile_dir gives the stored text itself.
void get_work_dir(char* buffer);
const char* get_workfile_dir();
bool set_work_dir(const std::string& folder);
// The work folder the user keeps his own files in (the edits folders live
// there): the work folder, unless a run has put its scratch files in a
// private folder of its own and kept the user's one with
// keep_user_work_dir (empty forgets it).
const char* user_work_dir();
void keep_user_work_dir(const std::string& folder);

// The program folder, ending in "/" once set.
const char* get_program_dir();
bool set_app_dir(const std::string& folder);

// folder + name, or false when the result would not fit in kMaxPath - 1
// characters (an over-long name is an error, never cut to another name).
bool join_folder_name(const std::string& folder, const std::string& name, std::string& out);

// Full path of vistrane.ini in the program folder (settings shared by all
// users of a network installation).
const std::string& shared_ini_path();

// The folder of the program (mode 0 and any mode but 2) or of the path in
// buffer (mode 2), with a trailing "/", into buffer; traced.
void get_application_directory(std::string& buffer, int mode);
// The program folder of a program in program_folder: an installed program
// (PREFIX/bin) keeps its read-only data in PREFIX/share/vistrane/, which is
// then its program folder; elsewhere (the build folder) the program's own
// folder. Always ending in "/" when not empty.
std::string program_data_folder(const std::string& program_folder);
// program folder = the program data folder of the program's own folder.
void init_app_dir();

// 1 when the registry names a local work folder (value "Local" beginning with
// '1', "WorkFileDir" holding vistrane.ini) and it was made the work folder;
// worked out on the first call that can read the registry, then kept.
int read_reg_work_dir();
// setup_user_path on the stored program and work folders; its result (1 when
// the work folder is known and exists).
int check_user_path(int report);
// Decides the work folder; 1 when found and existing. With report set a
// missing folder is reported and ends the program.
int setup_user_path(std::string& program_dir, std::string& work_dir, int report);
// Network installation: 0 when not one, 1 after the user's folder was found;
// an unlisted user or an empty list ends the program (exit code 1).
int network_user_setup(const std::string& program_dir, std::string& user_dir);
// 1 unless "DisallowUserPathInReg" of the main ini is nonzero.
int user_path_in_reg_allowed();
// 1 when the user's entry of [UserDirectories] names an existing folder.
int get_user_work_dir(const std::string& user, std::string& folder, int report);
// 1 when the login user is listed in [Users] (letter case ignored).
int find_user_entry(std::string& user);
// 1 when registry value WorkFileDir could be read and names an existing
// folder; buffer holds the value whenever it could be read.
int read_reg_user_path(std::string& buffer);
// Stores WorkFileDir in the program's registry key (created when missing).
void write_reg_work_dir(const std::string& folder);
// Sets up the user folder and user_ini_path; 0 on success, else the failed
// folder creation's result or that of get_appdata_folder.
int init_user_dirs();

// The registry value WorkFileDir as last read.
const std::string& reg_user_path();
// The "Server" setting as last decided (nonzero: network installation).
int network_server();

// A name with a leading "/" is kept (1); else the work folder, the program
// folder and the install's share folder are tried in turn; the first that
// holds the file replaces the name (1); none gives 0.
int locate_data_file(std::string& name);
// 1 when a file can be created in the folder part of path. The probe is a new
// file of a unique name, removed again; no existing file is touched.
int check_dir_writable(const std::string& path);
// The probe itself: 1 when a new file can be created in folder.
int probe_folder_writable(const std::string& folder);
// base + "%03d." + ext for the first free n in 1..999 (1); when all are taken
// base becomes base + "." + ext and the result is 0.
int unique_numbered_name(std::string& base, const std::string& ext);
// Drive types: every drive is fixed on Linux, so both give 0.
int is_cdrom_drive(const std::string& path);
int is_remote_drive(const std::string& path);

// Test support: forgets the decisions of a run (registry cache, network and
// user flags, stored paths).
void reset_folder_state();
