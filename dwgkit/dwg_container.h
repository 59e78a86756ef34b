#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "dwgkit/dwg_version.h"
#include "dwgkit/warning.h"

namespace dwgkit {

// What went wrong while reading a DWG: warnings for parts skipped or checks
// that failed while the read went on (damage), or for what strays from the
// format without loss (notices), and one error when it cannot go on. Every
// text names the section it concerns.
struct DwgLog {
  enum class Error { none, not_dwg, version, damaged, io };
  Error error = Error::none;
  std::string error_text;
  std::vector<Warning> warnings;

  bool failed() const { return error != Error::none; }
  void fail(Error kind, std::string text);
  void warn(std::string text);
  void notice(std::string text);
};

// Little-endian numbers of raw file bytes.
inline uint16_t read_le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t read_le32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline uint64_t read_le64(const uint8_t* p) { return uint64_t(read_le32(p)) | (uint64_t(read_le32(p + 4)) << 32); }

// What the sections of a 2004 or later file (with its page and section maps)
// may expand to, all together: a fixed multiple of the file's length plus a
// megabyte (real drawings expand three to five times), so that sizes read
// from a damaged file cannot make the reader ask for more memory than the
// file could expand to.
uint64_t section_memory_budget(size_t file_bytes);

// Bound for a page's size read from a 2004 or later file: no page of a real
// drawing comes near it.
inline constexpr uint64_t max_page_bytes = 16u << 20;

struct DwgSpan {
  const uint8_t* data = nullptr;
  size_t size = 0;
  bool present() const { return data != nullptr; }
};

// The container of a DWG file: its version and code page from the file
// header, and its named sections ("AcDb:Header", "AcDb:Classes",
// "AcDb:Handles", "AcDb:AcDbObjects", ...) as byte spans. For R13 to 2000 the
// spans lie in the file itself, and objects sit at absolute file offsets (the
// objects span is the whole file); from 2004 on each section is assembled from
// its decompressed pages.
class DwgContainer {
 public:
  // Reads the file header and the section maps from file bytes it keeps.
  bool open(std::vector<uint8_t> file, DwgLog& log);

  DwgVersion version() const { return version_; }
  const std::string& tag() const { return tag_; }
  int32_t maintenance() const { return maintenance_; }
  int32_t code_page() const { return code_page_; }
  DwgSpan section(const std::string& name) const;
  DwgSpan file() const { return DwgSpan{file_.data(), file_.size()}; }
  // 2004 and later: where the page map and the section map lie in the file
  // (for 2007, where their Reed-Solomon coded pages begin).
  uint64_t page_map_address() const { return page_map_address_; }
  uint64_t section_map_address() const { return section_map_address_; }

  // The R13-2000 locator numbers of the sections read here.
  static constexpr int locator_header = 0;
  static constexpr int locator_classes = 1;
  static constexpr int locator_handles = 2;

 private:
  bool open_r13(DwgLog& log);
  bool open_r2004(DwgLog& log);
  bool open_r2007(DwgLog& log);

  struct SectionDescriptor;
  bool read_system_page(uint64_t address, uint32_t expected_type, const char* what,
                        std::vector<uint8_t>& out, uint64_t& budget, DwgLog& log);
  void assemble_section(const SectionDescriptor& section, const std::map<int32_t, uint64_t>& pages,
                        uint64_t& budget, DwgLog& log);

  std::vector<uint8_t> file_;
  std::string tag_;
  DwgVersion version_ = DwgVersion::unknown;
  int32_t maintenance_ = 0;
  int32_t code_page_ = 0;
  uint64_t page_map_address_ = 0;
  uint64_t section_map_address_ = 0;
  std::map<std::string, DwgSpan> sections_;
  std::deque<std::vector<uint8_t>> buffers_;  // decompressed sections (2004 and later)
};

}  // namespace dwgkit
