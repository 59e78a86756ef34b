#pragma once
// Zip archives of drawings: an archive is not a document; opening it unpacks
// it into the work folder's private "~Z" folder and queues every member the
// program can open, in the archive's order, ahead of the files waiting.
#include <cstdint>
#include <string>
#include <vector>

struct ZipMember;

// The unpack folder: the work folder followed by "~Z" (no slash behind).
std::string unzip_folder();
// Before an archive is unpacked: at the first archive of a run the folder is
// emptied and made again (and the translated extensions read); later only
// its "*.dxf" files are deleted.
void prepare_unzip_folder();
// Empties and removes the unpack folder (at exit).
void remove_unzip_folder();
// 1 when a member of this extension (no dot) opens: it opens directly or
// through a translator.
int32_t zip_member_wanted(const std::string& ext);
// The file names the members get in the unpack folder: the stored name
// without its folders ("../" and absolute prefixes go with them), made unique
// within the archive regardless of case; "" for folder entries and names
// that leave nothing.
std::vector<std::string> unzip_file_names(const std::vector<ZipMember>& members);

// The bytes an archive may unpack to when limit is the user's limit of
// unpacked archives (the preference "UnzipLimitMB") in bytes and available
// the free space of the unpack folder: never more than that space less a
// margin.
inline constexpr uint64_t kUnzipSpaceMargin = uint64_t(64) << 20;
uint64_t unzip_budget(uint64_t limit, uint64_t available);

// Unpacks every member with a name (names as unzip_file_names gives them)
// into folder, within budget bytes: an archive whose members declare more, or
// unpack to more than they declare, is refused (too_large), as is one that
// cannot be read or written (failed); then no member of it is left in the
// folder, and error says why.
enum class ZipUnpack { done, too_large, failed };
ZipUnpack unpack_zip_members(const std::string& archive, const std::vector<ZipMember>& members,
                             const std::vector<std::string>& names, const std::string& folder, uint64_t budget,
                             std::string& error);
