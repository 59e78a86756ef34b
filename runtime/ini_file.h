#pragma once
// Private-profile files: the plain "[section]" / "key=value" text files in
// which every part of the program keeps its settings. Section and key names
// match without regard to case; values lose the blanks around them and one
// pair of enclosing quotes. A file's lines are kept once read and used again
// while one stat shows the file unchanged (device, inode, size, modification
// and change times), so a value another process wrote is always the one read;
// files are replaced through a temporary file and a rename, so a failed write
// leaves the old file as it was. Lines may end in CR LF or LF; written lines
// end in LF. Texts are 8-bit and passed through unchanged.
//
// The program folder is read-only, as an installed program's is: its
// settings files are the defaults shipped with the program. Once the work
// folder (the user's folder) is known and differs from the program folder, a
// write to a file of the program folder goes to the file of the same name in
// the work folder, and a read of either looks at the work folder's file
// first, key by key, then at the program folder's: an administrator's
// settings apply where the user has none. (A key or section deleted in the
// user's file shows the shipped value again.)
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Section and key names compare equal without regard to (ASCII) case.
bool profile_names_equal(std::string_view a, std::string_view b);

// The value of key in section, or nothing when the file, the section or the
// key is missing.
std::optional<std::string> profile_read(const std::string& path, std::string_view section,
                                        std::string_view key);

// The entries of a section in file order (each key once, with its first
// value, read as profile_read reads it); empty when the section is missing.
std::vector<std::pair<std::string, std::string>> profile_read_section(const std::string& path,
                                                                      std::string_view section);

// The value read as an integer the way the platform reads it: a missing key
// or an empty value gives def; otherwise the number formed by the leading
// decimal digits after an optional sign (no digits gives 0; "12abc" gives 12).
// Values beyond the 32-bit range are held at its limits.
int profile_read_int(const std::string& path, std::string_view section, std::string_view key,
                     int def);

// The file a write to path changes: the work folder's file of the same name
// for a file of the program folder, else path itself.
std::string profile_write_target(const std::string& path);

// Writes value under key in section, creating the file, the section and the
// key as needed and replacing an existing value. A null value deletes the
// key; a null key deletes the whole section. Returns false when the file
// could not be written (the old file is then unchanged).
bool profile_write(const std::string& path, std::string_view section, const char* key,
                   const char* value);

// Drops every kept copy of a file's lines: the next read of each file reads
// it from the disk.
void profile_forget_cached_files();

// While a batch is open, profile_write changes a copy of each file's lines
// instead of the file, and reads of that file read the copy; when the
// outermost batch closes, each file written meanwhile is replaced once, in
// the order of their first writes. For a run of writes in one place (a
// window's placement, the settings a closed session leaves), each of which
// would otherwise rewrite the whole file through a temporary file. A write
// refused or changing nothing is as without a batch; a file that cannot be
// written at the close is left as it was (and traced).
class ProfileWriteBatch {
 public:
  ProfileWriteBatch();
  ~ProfileWriteBatch();
  ProfileWriteBatch(const ProfileWriteBatch&) = delete;
  ProfileWriteBatch& operator=(const ProfileWriteBatch&) = delete;
};
