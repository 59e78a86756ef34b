// The unpacking of a zip archive into the unpack folder: the names its
// members get there and the limit of the bytes it may unpack to.
#include <filesystem>
#include <set>

#include "documents/zip_archives.h"
#include "platform/zip_archive.h"

namespace {

std::string folded_name(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Name and extension apart: "plan.dwg" gives "plan" and ".dwg".
void split_member_ext(const std::string& name, std::string& stem, std::string& ext) {
  const size_t dot = name.rfind('.');
  stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
  ext = dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
}

}  // namespace

std::vector<std::string> unzip_file_names(const std::vector<ZipMember>& members) {
  std::vector<std::string> names;
  std::set<std::string> taken;
  for (const ZipMember& m : members) {
    std::string name = m.folder ? std::string() : m.name;
    const size_t cut = name.find_last_of("/\\");
    if (cut != std::string::npos) name.erase(0, cut + 1);
    // Drive prefixes and names that only point at folders leave nothing.
    const size_t colon = name.find(':');
    if (colon != std::string::npos) name.erase(0, colon + 1);
    if (name == "." || name == "..") name.clear();
    if (!name.empty()) {
      std::string stem, ext;
      split_member_ext(name, stem, ext);
      for (int n = 2; taken.count(folded_name(name)) != 0; ++n) name = stem + "_" + std::to_string(n) + ext;
      taken.insert(folded_name(name));
    }
    names.push_back(name);
  }
  return names;
}

uint64_t unzip_budget(uint64_t limit, uint64_t available) {
  return std::min(limit, available > kUnzipSpaceMargin ? available - kUnzipSpaceMargin : 0);
}

ZipUnpack unpack_zip_members(const std::string& archive, const std::vector<ZipMember>& members,
                             const std::vector<std::string>& names, const std::string& folder, uint64_t budget,
                             std::string& error) {
  // The sizes the members declare are checked first, so that an archive that
  // says it is too large writes nothing; the bytes really written are counted
  // as they come.
  uint64_t declared = 0;
  for (size_t i = 0; i < members.size() && i < names.size(); ++i) {
    if (names[i].empty()) continue;
    if (members[i].size > budget - declared) {
      error = "the members declare more than " + std::to_string(budget) + " bytes";
      return ZipUnpack::too_large;
    }
    declared += members[i].size;
  }
  std::vector<std::string> written;
  for (size_t i = 0; i < members.size() && i < names.size(); ++i) {
    if (names[i].empty()) continue;
    const std::string target = folder + "/" + names[i];
    bool too_large = false;
    if (!zip_extract_member(archive, int64_t(i), target, budget, error, too_large)) {
      error = members[i].name + ": " + error;
      // Nothing of this archive is left half unpacked.
      std::error_code ec;
      for (const std::string& path : written) std::filesystem::remove(path, ec);
      return too_large ? ZipUnpack::too_large : ZipUnpack::failed;
    }
    written.push_back(target);
  }
  return ZipUnpack::done;
}
