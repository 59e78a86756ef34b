#include "dwgkit/dwg_container.h"

#include <cstring>

#include "dwgkit/dwg_crc.h"
#include "dwgkit/dwg_sentinels.h"

namespace dwgkit {

void DwgLog::fail(Error kind, std::string text) {
  if (error != Error::none) return;  // the first error is the one reported
  error = kind;
  error_text = std::move(text);
}

void DwgLog::warn(std::string text) { warnings.push_back({std::move(text), Warning::Kind::damage}); }
void DwgLog::notice(std::string text) { warnings.push_back({std::move(text), Warning::Kind::notice}); }

uint64_t section_memory_budget(size_t file_bytes) {
  constexpr uint64_t per_file_byte = 32;
  constexpr uint64_t beyond_file = 1u << 20;
  return per_file_byte * uint64_t(file_bytes) + beyond_file;
}

namespace {

// End of the R13-2000 file header, after its CRC.

const char* r13_section_name(int number) {
  switch (number) {
    case DwgContainer::locator_header: return "AcDb:Header";
    case DwgContainer::locator_classes: return "AcDb:Classes";
    case DwgContainer::locator_handles: return "AcDb:Handles";
    case 3: return "AcDb:ObjFreeSpace";
    case 4: return "AcDb:Template";
    case 5: return "AcDb:AuxHeader";
    default: return nullptr;
  }
}

}  // namespace

DwgVersion dwg_version_from_tag(const std::string& tag) {
  static const struct {
    const char* tag;
    DwgVersion version;
  } tags[] = {{"AC1012", DwgVersion::r13},   {"AC1014", DwgVersion::r14},
              {"AC1015", DwgVersion::r2000}, {"AC1018", DwgVersion::r2004},
              {"AC1021", DwgVersion::r2007}, {"AC1024", DwgVersion::r2010},
              {"AC1027", DwgVersion::r2013}, {"AC1032", DwgVersion::r2018}};
  for (const auto& t : tags)
    if (tag == t.tag) return t.version;
  return DwgVersion::unknown;
}

DwgSpan DwgContainer::section(const std::string& name) const {
  auto it = sections_.find(name);
  return it == sections_.end() ? DwgSpan{} : it->second;
}

bool DwgContainer::open(std::vector<uint8_t> file, DwgLog& log) {
  file_ = std::move(file);
  sections_.clear();
  buffers_.clear();
  if (file_.size() < 6 || file_[0] != 'A' || file_[1] != 'C') {
    log.fail(DwgLog::Error::not_dwg, "File header: not a DWG file (no version tag)");
    return false;
  }
  tag_.assign(reinterpret_cast<const char*>(file_.data()), 6);
  for (char& c : tag_)
    if (c < 0x20 || c > 0x7E) c = '?';
  version_ = dwg_version_from_tag(tag_);
  if (version_ == DwgVersion::unknown) {
    log.fail(DwgLog::Error::version, "This file's version (" + tag_ + ") is not supported");
    return false;
  }
  const bool ok = version_ <= DwgVersion::r2000   ? open_r13(log)
                  : version_ == DwgVersion::r2007 ? open_r2007(log)
                                                  : open_r2004(log);
  if (ok && version_ <= DwgVersion::r2000) sections_["AcDb:AcDbObjects"] = DwgSpan{file_.data(), file_.size()};
  return ok && !log.failed();
}

bool DwgContainer::open_r13(DwgLog& log) {
  const size_t size = file_.size();
  const uint8_t* p = file_.data();
  if (size < 0x19) {
    log.fail(DwgLog::Error::damaged, "File header: cut short at " + std::to_string(size) + " bytes");
    return false;
  }
  maintenance_ = p[0x0B];
  code_page_ = read_le16(p + 0x13);
  const int32_t count = int32_t(read_le32(p + 0x15));
  const size_t records_end = 0x19 + size_t(count < 0 ? 0 : count) * 9;
  if (count < 0 || count > 64 || records_end + 2 + 16 > size) {
    log.fail(DwgLog::Error::damaged,
             "File header: section locator count " + std::to_string(count) + " does not fit the file");
    return false;
  }
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t* record = p + 0x19 + size_t(i) * 9;
    const int number = record[0];
    const int64_t seeker = int32_t(read_le32(record + 1));
    const int64_t length = int32_t(read_le32(record + 5));
    const char* name = r13_section_name(number);
    if (name == nullptr) continue;
    if (seeker < 0 || length < 0 || uint64_t(seeker) + uint64_t(length) > size) {
      log.warn(std::string(name) + ": section locator points outside the file (offset " +
               std::to_string(seeker) + ", size " + std::to_string(length) + ")");
      continue;
    }
    sections_[name] = DwgSpan{p + seeker, size_t(length)};
  }
  // The header's CRC (seed 0) is stored xor-ed with a value that depends on
  // the number of locator records.
  uint16_t crc = dwg_crc8(0, p, records_end);
  switch (count) {
    case 3: crc ^= 0xA598; break;
    case 4: crc ^= 0x8101; break;
    case 5: crc ^= 0x3CC4; break;
    case 6: crc ^= 0x8461; break;
    default: break;
  }
  if (crc != read_le16(p + records_end)) log.warn("File header: CRC mismatch");
  if (std::memcmp(p + records_end + 2, file_header_end_sentinel, 16) != 0)
    log.warn("File header: end sentinel not found");
  return true;
}

}  // namespace dwgkit
