#pragma once
// Reading zip archives through libzip (the zip plug-in, loaded by the first
// archive read; platform/zip_library.h): the members' names and sizes in the
// order the archive lists them, and one member written out to a file.
#include <cstdint>
#include <string>
#include <vector>

struct ZipMember {
  std::string name;  // as stored, with the folders inside the archive
  uint64_t size = 0;
  bool folder = false;  // a folder entry (name ending in "/")
};

// The archive's members; false (and a message in error) when it cannot be
// read as a zip archive.
bool zip_list_members(const std::string& archive, std::vector<ZipMember>& members, std::string& error);

// Writes member index (0-based, as listed) to target, replacing a file of
// that name but never writing through a symbolic link. budget is the number
// of bytes it may write and is lowered by the bytes written: the bytes the
// member really unpacks to are counted, not the size it declares. False and a
// message when the member cannot be read, the file written or the budget
// would be passed (too_large is then set); nothing is left then.
bool zip_extract_member(const std::string& archive, int64_t index, const std::string& target, uint64_t& budget,
                        std::string& error, bool& too_large);
