#pragma once
// File tests and folder operations of the Windows layer (POSIX paths).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// 1 when the name is an existing file (a folder gives 0), else 0.
int file_exists(std::string_view name, int32_t = 0);
// Size in bytes; 0 when the file cannot be opened.
int64_t file_size(std::string_view name);
// The last-write time as the two 32-bit halves of a Windows file time (100-ns
// steps since 1601-01-01 UTC); 0 on success, -1 when the file cannot be read.
int get_file_time(std::string_view name, uint32_t& low, uint32_t& high);
// The path under which an existing file or folder is found: the path itself
// when it exists, else the path with each missing component looked up in its
// folder without regard to letter case (names read from drawings and ini files
// come in any case; the file system's names are exact). "" when not found.
std::string find_real_case(std::string_view path);
// 1 when the path exists and is a folder.
int is_dir(std::string_view path);
// The numbers 0..last, in increasing order, for which stem followed by the
// number (in plain decimal) names a folder, as is_dir tells it: found by one
// listing of the stem's folder instead of a look at each name.
std::vector<int32_t> numbered_folders(std::string_view stem, int32_t last);
// 1 when the path's attributes mark a folder (0 when it does not exist).
int is_folder_attr(std::string_view path);
// 0 when the folder exists already, or was made at the same moment by another
// process; else creates it writable: 0 on success, -1 on failure.
int make_dir(std::string_view path);
// Creates the folder and makes it writable; 0 on success, -1 on failure.
int mkdir_writable(std::string_view path);

// Deleting is confined to the program's own folders: the work folder and the
// folders inside it, reached without passing a symbolic link. Anything else is
// refused with a trace line.
//
// Deletes the files of the folder whose names match the pattern ("*.*" matches
// every name; letter case ignored). Sub-folders stay; a symbolic link is
// removed itself, never what it points to. Returns the number deleted, or -1
// when refused.
int delete_files(std::string_view folder, std::string_view pattern);
// Refuses paths shorter than 3 characters (result 0); else deletes the folder's
// files and removes the folder: 0 when removed, else the errno value (ENOENT
// when it did not exist, EACCES when refused).
int dir_remove(std::string_view folder);

// The check behind both: 1 when folder lies inside work_dir (or is work_dir
// itself when allow_self is set) and no component from work_dir down is a
// symbolic link.
int inside_work_tree(std::string_view folder, std::string_view work_dir, bool allow_self);
