#pragma once
// File names and paths of the Windows layer. Paths are POSIX: folders are
// separated by '/', and a '\' (as names read from drawings carry them) is
// accepted as a separator when a path is split. A leading '/' takes the place
// of a drive letter or a network prefix. Folders handed out end in '/'.
// Results are returned as strings, so no path is ever cut to a fixed buffer.
#include <cstdint>
#include <string>
#include <string_view>

// The platform's longest path (bytes, terminator excluded); longer results of
// the path builders are reported as failures instead of being cut.
inline constexpr size_t kMaxPathLength = 4095;

// A path split into its folder (with trailing separator), name and extension
// (the part from the last dot of the last component, dot included).
struct PathParts {
  std::string dir;
  std::string name;
  std::string ext;
};
PathParts split_path(std::string_view path);

// The extension with its dot ("" when none).
std::string get_file_ext(std::string_view path);
// Name and extension.
std::string get_name_ext(std::string_view path);
// Name without folder and extension.
std::string get_file_title(std::string_view path);
// Folder part with a trailing '/' ("" for a bare name).
std::string get_drive_dir(std::string_view path);
// Appends '/' unless the text already ends in '/' or '\'; an empty text stays empty.
void add_backslash(std::string& folder);
// Folder of path1 with the name and extension of path2.
std::string combine_dir_name(std::string_view path1, std::string_view path2);
// The path with a trailing '/' when it names an existing folder, else its folder part.
std::string folder_of(std::string_view path);
// An absolute name is copied; any other name is joined to folder_of(base) and
// made absolute and normalised ("." and ".." resolved). 1 on success, 0 (and a
// trace line, out unchanged) when the result would exceed kMaxPathLength.
int make_full_path(std::string_view base, std::string_view name, std::string& out);
// 1 and the full name when the name and extension of path2 exist as a file in
// folder_of(path1), else 0.
int find_beside(std::string_view path1, std::string_view path2, std::string& out);
// 1 when the path is rooted (the Linux form of a drive part).
int has_drive(std::string_view path);
// Appends ext (with its dot) when the name has no extension.
void add_default_ext(std::string& name, std::string_view ext);
// An absolute path is copied; a relative one gets the current folder in front.
std::string abs_path(std::string_view path);
// 1 when the path is not empty and absolute.
int is_abs_path(std::string_view path);
// The name the desktop shows for the file: the file's own name here. out is the
// path; the result is 1 when the file exists, else 0.
int shell_display_name(std::string_view path, std::string& out);
// Returns the value (callers pass a second argument that is not read).
inline int32_t pass_through(int32_t value, int32_t = 0) { return value; }
// Looks for a '.' among the last five characters (never the first one); when
// found cuts the name after it; then appends ext (given without its dot).
void replace_ext(std::string& name, std::string_view ext);
// Cuts the path after its last '/' or '\' and appends the name; a path without
// a separator becomes the name.
void replace_file_name(std::string& path, std::string_view name);

// Engine-callable forms over string slot 1 (Windows-layer slot rule: slot
// blanked, text copied, length word set, characters from the 129th on also
// copied into the next slot). A result longer than a slot holds is reported
// in the trace.
//
// Replaces the path in slot 1 by its name and extension.
void strip_dir_cstr();
// Splits the path in slot 1 into drive (always empty: paths are rooted at
// "/"), folder, name and extension in slots 1, 2, 3 and 4.
void split_path_cstr();
// file_exists of the name in slot 1.
int32_t file_exists_cstr();
// file_size of the name in slot 1, also returned (held to the 32-bit range).
int32_t file_size_cstr(int32_t& size);
