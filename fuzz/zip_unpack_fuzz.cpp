// Fuzz target: zip archives unpacked as an opened archive is: the members
// listed through libzip, given the names they get in the unpack folder, and
// unpacked within a budget of bytes. The names must stay inside the folder
// and apart, the bytes written within the budget, and a refused archive must
// leave nothing behind.
#include <filesystem>
#include <set>

#include "documents/zip_archives.h"
#include "fuzz/private_folder.h"
#include "platform/zip_archive.h"

namespace {

constexpr uint64_t kBudget = 1 << 20;

std::string folded(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  const std::string archive = fuzz::write_private_file("input.zip", data, size);
  const std::string folder = fuzz::private_folder() + "unpacked";
  fs::remove_all(folder);
  fs::create_directory(folder);
  std::vector<ZipMember> members;
  std::string error;
  if (!zip_list_members(archive, members, error)) return 0;
  const std::vector<std::string> names = unzip_file_names(members);
  fuzz::require(names.size() == members.size(), "a name for every member");
  std::set<std::string> taken;
  for (const std::string& name : names) {
    if (name.empty()) continue;
    fuzz::require(name.find_first_of("/\\") == std::string::npos && name != "." && name != "..",
                  "a member's name stays inside the unpack folder");
    fuzz::require(name.find('\0') == std::string::npos, "a member's name holds no NUL");
    fuzz::require(taken.insert(folded(name)).second, "members' names differ regardless of case");
  }
  const ZipUnpack result = unpack_zip_members(archive, members, names, folder, kBudget, error);
  uint64_t bytes = 0;
  size_t files = 0;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder)) {
    fuzz::require(e.is_regular_file() && !e.is_symlink(), "only plain files are unpacked");
    fuzz::require(taken.count(folded(e.path().filename().string())) != 0, "only the named members are unpacked");
    bytes += e.file_size();
    ++files;
  }
  fuzz::require(bytes <= kBudget, "the bytes unpacked stay within the budget");
  if (result != ZipUnpack::done) fuzz::require(files == 0, "a refused archive leaves nothing behind");
  fs::remove_all(folder);
  return 0;
}
