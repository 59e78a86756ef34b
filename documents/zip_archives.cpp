/*
 * Opens a zip archive by listing its members, giving them flat unique names, checking that at
 * least one can be opened, unpacking them all and queueing the ones that open. The folder is
 * prepared before its free space is measured, and the queue is touched only after everything is
 * unpacked, so a refused or damaged archive leaves the queue as it was. g_first_use links
 * preparing and removing the folder.
 */
#include "documents/zip_archives.h"

#include <algorithm>
#include <filesystem>

#include "documents/document_readers.h"
#include "documents/open_document.h"
#include "documents/preferences.h"
#include "documents/upcalls.h"
#include "dwgread/upcalls.h"
#include "platform/zip_archive.h"
#include "runtime/folders.h"
#include "runtime/message_box.h"
#include "runtime/path_names.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"

namespace fs = std::filesystem;

namespace {

// True until the first archive prepares the folder, and again once the folder is removed.
bool g_first_use = true;

// The cast keeps bytes above 127 from reaching tolower as negative values, which is undefined.
std::string lower(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

void wait_cursor(int32_t on) { HOURGLASS(on); }

void unzip_failed(const std::string& archive) {
  ctrace_printf("Error unzipping...\n");
  wait_cursor(0);
  msg_box(nullptr, "Error unzipping (" + archive + ")", "", kMbOk);
}

}  // namespace

std::string unzip_folder() { return std::string(get_workfile_dir()) + "~Z"; }

// Without a work folder the path would be a bare "~Z" in the current directory, and remove_all
// would act there.
void make_unzip_folder() {
  if (*get_workfile_dir() == '\0') return;
  const fs::path folder = unzip_folder();
  std::error_code ec;
  // remove_all deletes links themselves, never what they point at.
  fs::remove_all(folder, ec);
  fs::create_directories(folder, ec);
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
}

void prepare_unzip_folder() {
  const fs::path folder = unzip_folder();
  std::error_code ec;
  if (g_first_use) {
    make_unzip_folder();
    load_translated_extensions();
    g_first_use = false;
    return;
  }
  fs::create_directories(folder, ec);
  std::vector<fs::path> drawings;
  // Matches are collected first, because deleting during the iteration may disturb it. is_symlink
  // is needed beside is_regular_file, which follows links and would miss a dangling one.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec))
    if (lower(entry.path().extension().string()) == ".dxf" && (entry.is_symlink(ec) || entry.is_regular_file(ec)))
      drawings.push_back(entry.path());
  // A link is deleted itself, never what it points at.
  for (const fs::path& p : drawings) fs::remove(p, ec);
}

// Does nothing unless an archive was prepared; afterwards the next archive starts from an emptied
// folder again.
void remove_unzip_folder() {
  if (g_first_use) return;
  std::error_code ec;
  fs::remove_all(unzip_folder(), ec);
  g_first_use = true;
}

int32_t zip_member_wanted(const std::string& ext) {
  if (ext.empty()) return 0;
  return is_known_image_ext(ext) != 0 || is_translated_extension(ext) != 0 ? 1 : 0;
}

int32_t open_zip_archive(const std::string& path) {
  wait_cursor(1);
  prepare_unzip_folder();
  std::vector<ZipMember> members;
  std::string error;
  if (!zip_list_members(path, members, error)) {
    ctrace_printf("open_zip_archive: %s: %s\n", path.c_str(), error.c_str());
    unzip_failed(path);
    return -1;
  }
  // names runs parallel to members; an empty name means the member is skipped.
  const std::vector<std::string> names = unzip_file_names(members);
  const std::string folder = unzip_folder();
  std::vector<std::string> wanted;
  for (size_t i = 0; i < members.size(); ++i) {
    if (names[i].empty()) continue;
    std::string ext = get_file_ext(names[i]);
    // The dot is cut off (".dwg" gives "dwg"); an empty extension is passed as it is, since
    // substr(1) on it would throw. Members of size 0 do not count as drawings.
    if (members[i].size > 0 && zip_member_wanted(ext.empty() ? ext : ext.substr(1)) != 0)
      wanted.push_back(folder + "/" + names[i]);
  }
  if (wanted.empty()) {
    wait_cursor(0);
    msg_box(nullptr, "No CAD drawings in " + path, "No Supported File Types", kMbOk);
    return -1;
  }
  // Every member is unpacked: a drawing's references, fonts and world files
  // travel with it. The bytes an archive may unpack to are limited, so that
  // one cannot fill the disk.
  std::error_code ec;
  const fs::space_info space = fs::space(folder, ec);
  // A negative preference counts as 0, and the value is widened before the shift: 4096 MB is
  // already 2^32 bytes.
  const uint64_t limit = uint64_t(std::max(viewer_prefs.unzip_limit_mb, 0)) << 20;
  // When the free space cannot be read it counts as 0, so the budget is 0 and the archive is
  // refused.
  const uint64_t budget = unzip_budget(limit, ec ? 0 : space.available);
  const ZipUnpack unpacked = unpack_zip_members(path, members, names, folder, budget, error);
  if (unpacked != ZipUnpack::done) {
    ctrace_printf("open_zip_archive: %s: %s\n", path.c_str(), error.c_str());
    if (unpacked == ZipUnpack::failed) {
      unzip_failed(path);
    } else {
      wait_cursor(0);
      msg_box(nullptr,
              "The archive " + path + " unpacks to more than " + std::to_string(budget >> 20) +
                  " MB, the most an archive may take now (the limit of unpacked archives, or the free space of "
                  "the work folder). Nothing of it was unpacked.",
              "Error unzipping", kMbOk | kMbIconExclamation);
    }
    return -1;
  }
  // There may be fewer places than wanted files; the first ones in archive order get them.
  const int32_t places = rewind_open_queue(int32_t(wanted.size()));
  for (int32_t k = 0; k < places; ++k) refill_open_queue(wanted[size_t(k)]);
  return 0;
}
