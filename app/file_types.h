#pragma once
// The file-type table: file extensions (upper case, without the dot) with
// their file-type codes, as the file-type dispatch of the documents layer
// uses them, and whether the type is picked up when a whole folder or archive
// of drawings is opened. Lookups ignore letter case.
#include <cstdint>
#include <string>

inline constexpr int32_t kFileTypeSlots = 80;

struct FileTypeRow {
  char ext[7];         // NUL-padded, at most 6 characters
  int32_t code;        // -1 for an empty slot
  int32_t opens_direct;
};

struct FileTypeTable {
  FileTypeRow rows[kFileTypeSlots];
  int32_t used;          // slots filled, from slot 0
  int32_t current_type;  // code of the last path classified, -1 at start
};
extern FileTypeTable file_type_table;

// The code of an extension given without its dot; -1 when it is not listed.
int32_t file_type_from_ext(const std::string& ext);
// 1 when the extension (without dot) is listed and opens directly.
int32_t is_known_image_ext(const std::string& ext);
// 1 when the text after the path's last dot is a listed extension.
int32_t has_known_ext(const std::string& path);
// The file-type code of a path, recorded as the current file type. A file
// without extension that holds a DWG or DXF is copied into the work folder's
// "~t/" folder under a name ending in ".dwg" or ".dxf", and path becomes the
// copy's path.
int32_t file_type_of(std::string& path);
// The copy of an extension-less drawing: "~t/" of the work folder, the file's
// name with "%20" read as a blank, and ext appended; "" when it cannot be made.
std::string copy_extensionless_drawing(const std::string& path, const std::string& ext);
// The name with every "%20" (a blank as web addresses write it) read as a
// blank.
std::string blanks_for_escapes(std::string name);
