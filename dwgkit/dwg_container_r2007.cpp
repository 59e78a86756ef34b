#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "dwgkit/dwg_container.h"
#include "dwgkit/dwg_lz77.h"
#include "dwgkit/dwg_reed_solomon.h"

namespace dwgkit {
namespace {

// The 2007 file lays its system pages (page map, section map) and its data
// pages out as Reed-Solomon codewords of 255 bytes, interleaved: with n
// codewords, byte i of codeword j lies at j + i * n. System pages and the
// file header carry 239 data bytes per codeword, data pages 251 (in a field
// of their own). Every codeword's check bytes are verified: a few damaged
// bytes are mended (a warning), more make the file damaged, naming the page.
constexpr size_t system_data_bytes = 239;
constexpr size_t page_data_bytes = 251;
// Page addresses count from here.
constexpr uint64_t pages_base = 0x480;
// The file header: three codewords at 0x80, holding a 32-byte preamble and
// the compressed header fields, 0x110 bytes expanded.
constexpr size_t file_header_at = 0x80;
constexpr size_t file_header_codewords = 3;
constexpr size_t file_header_fields = 0x110;
// Bounds for sizes read from a file: no real drawing comes near them.
constexpr uint64_t max_correction_factor = 16;
constexpr size_t max_name_bytes = 512;
// Section map entries: eight 64-bit fields, the name, then seven 64-bit
// fields per page.
constexpr size_t section_entry_bytes = 64;
constexpr size_t section_page_bytes = 56;
// Encoding of a section whose pages are Reed-Solomon coded.
constexpr uint64_t encoding_coded = 4;

// The data bytes of `codewords` interleaved codewords at coded (which holds
// codewords * 255 bytes), mended where the code allows (a warning naming the
// part); false, the file failed as damaged, when a codeword is damaged beyond
// mending.
bool decode_codewords(const uint8_t* coded, size_t codewords, size_t data_bytes, uint8_t* out, const std::string& what,
                      DwgLog& log, DwgRsCode code = DwgRsCode::system_page) {
  const DwgRsResult r = dwg_rs_decode(coded, codewords, data_bytes, out, code);
  if (r.corrected > 0) log.notice(what + ": " + std::to_string(r.corrected) + " damaged codewords mended");
  if (r.failed == 0) return true;
  log.fail(DwgLog::Error::damaged, what + ": " + std::to_string(r.failed) + " of " + std::to_string(codewords) +
                                       " codewords damaged beyond mending (their check bytes do not match)");
  return false;
}

size_t codewords_for(uint64_t bytes, size_t data_bytes) { return size_t((bytes + data_bytes - 1) / data_bytes); }

std::string page_text(int64_t number) { return "page " + std::to_string(number); }

// The fields of the file header that the reader needs.
struct FileHeader2007 {
  uint64_t file_size = 0;
  uint64_t page_map_offset = 0;
  uint64_t page_map_compressed = 0;
  uint64_t page_map_size = 0;
  uint64_t page_map_factor = 0;
  uint64_t section_map_id = 0;
  uint64_t section_map_compressed = 0;
  uint64_t section_map_size = 0;
  uint64_t section_map_factor = 0;
};

// A system page: where it lies (from pages_base), its sizes and how many
// times its compressed data were repeated before coding.
struct SystemPage {
  uint64_t offset;
  uint64_t compressed;
  uint64_t size;
  uint64_t factor;
};

bool read_coded_page(const std::vector<uint8_t>& file, const SystemPage& page, const std::string& what,
                      std::vector<uint8_t>& out, DwgLog& log) {
  if (page.size == 0 || page.size > max_page_bytes || page.compressed == 0 || page.compressed > max_page_bytes ||
      page.size > section_memory_budget(page.compressed) || page.factor == 0 ||
      page.factor > max_correction_factor) {
    log.fail(DwgLog::Error::damaged, what + ": page sizes out of range");
    return false;
  }
  const uint64_t aligned = (page.compressed + 7) & ~uint64_t(7);
  const size_t codewords = codewords_for(aligned * page.factor, system_data_bytes);
  const uint64_t coded_size = uint64_t(codewords) * codeword_bytes;
  const uint64_t size = file.size();
  if (page.offset > size || size - page.offset < pages_base || size - page.offset - pages_base < coded_size) {
    log.fail(DwgLog::Error::damaged, what + ": page at " + std::to_string(page.offset + pages_base) +
                                         " lies outside the file (cut short)");
    return false;
  }
  std::vector<uint8_t> plain(codewords * system_data_bytes);
  if (!decode_codewords(file.data() + pages_base + page.offset, codewords, system_data_bytes, plain.data(), what, log))
    return false;
  out.assign(size_t(page.size), 0);
  if (page.compressed >= page.size) {
    std::memcpy(out.data(), plain.data(), out.size());
    return true;
  }
  size_t produced = 0;
  const DwgLz77Result result =
      dwg_decompress_2007(plain.data(), size_t(page.compressed), out.data(), out.size(), produced);
  if (result != DwgLz77Result::ok || produced != out.size()) {
    log.fail(DwgLog::Error::damaged, what + ": compressed data damaged");
    return false;
  }
  return true;
}

bool read_file_header(const std::vector<uint8_t>& file, FileHeader2007& h, DwgLog& log) {
  uint8_t plain[file_header_codewords * system_data_bytes];
  if (!decode_codewords(file.data() + file_header_at, file_header_codewords, system_data_bytes, plain, "File header",
                        log))
    return false;
  // Preamble: CRC, key, CRC of the compressed data (8 bytes each), the
  // compressed length and a second length (4 bytes each). A negative length
  // stands for fields stored as they are.
  const int32_t length = int32_t(read_le32(plain + 24));
  const size_t room = sizeof plain - 32;
  uint8_t fields[file_header_fields] = {};
  if (length < 0 && uint64_t(-int64_t(length)) <= room) {
    std::memcpy(fields, plain + 32, std::min<size_t>(size_t(-int64_t(length)), sizeof fields));
  } else if (length > 0 && size_t(length) <= room) {
    size_t produced = 0;
    if (dwg_decompress_2007(plain + 32, size_t(length), fields, sizeof fields, produced) != DwgLz77Result::ok) {
      log.fail(DwgLog::Error::damaged, "File header: compressed data damaged");
      return false;
    }
  } else {
    log.fail(DwgLog::Error::damaged, "File header: data length " + std::to_string(length) + " out of range");
    return false;
  }
  if (read_le64(fields) != 0x70) log.notice("File header: unexpected header size " + std::to_string(read_le64(fields)));
  h.file_size = read_le64(fields + 0x08);
  h.page_map_factor = read_le64(fields + 0x18);
  h.page_map_offset = read_le64(fields + 0x38);
  h.page_map_compressed = read_le64(fields + 0x50);
  h.page_map_size = read_le64(fields + 0x58);
  h.section_map_compressed = read_le64(fields + 0xB0);
  h.section_map_id = read_le64(fields + 0xC0);
  h.section_map_size = read_le64(fields + 0xC8);
  h.section_map_factor = read_le64(fields + 0xD8);
  return true;
}

// A page of the page map: where it lies from pages_base and its size there.
struct PageSpot {
  uint64_t offset;
  uint64_t size;
};

struct SectionPage2007 {
  uint64_t offset;  // in the section
  int64_t id;
  uint64_t size;
  uint64_t compressed;
};

struct Section2007 {
  std::string name;
  uint64_t size = 0;
  uint64_t encrypted = 0;
  uint64_t encoding = 0;
  std::vector<SectionPage2007> pages;
};

// Assembles a section from its pages into buffer and gives the section's
// size; a coded page damaged beyond mending fails the file (log.error is set). Sizes and offsets are checked against a budget for all sections
// together, a fixed multiple of the file's length: damaged numbers cannot
// make the reader ask for more memory than the file could expand to.
size_t assemble_section_2007(const std::vector<uint8_t>& file, const Section2007& d,
                             const std::map<int64_t, PageSpot>& pages, uint64_t& budget, std::vector<uint8_t>& buffer,
                             DwgLog& log) {
  const size_t size = file.size();
  uint64_t reach = 0;
  for (const auto& page : d.pages)
    if (page.size <= max_page_bytes && page.offset < budget && page.size <= budget - page.offset)
      reach = std::max(reach, page.offset + page.size);
  uint64_t total = d.size;
  if (total > budget) {
    log.warn(d.name + ": section size beyond what the file can hold, cut to its pages");
    total = reach;
  }
  buffer.assign(size_t(std::max(total, reach)), 0);
  budget -= buffer.size();
  std::vector<uint8_t> plain;
  for (const auto& page : d.pages) {
    const std::string where = d.name + ": " + page_text(page.id);
    if (page.size > max_page_bytes || page.offset >= buffer.size() || page.size > buffer.size() - page.offset ||
        page.compressed == 0 || page.compressed > max_page_bytes) {
      log.warn(where + " sizes out of range, left out");
      continue;
    }
    auto spot = pages.find(page.id);
    if (spot == pages.end()) {
      log.warn(where + " is not in the page map, left empty");
      continue;
    }
    const uint64_t address = spot->second.offset + pages_base;
    if (address > size || spot->second.offset > size) {
      log.warn(where + " lies outside the file, left empty");
      continue;
    }
    const uint64_t available = std::min<uint64_t>(spot->second.size, size - address);
    const uint8_t* data = file.data() + address;
    if (d.encoding == encoding_coded) {
      const size_t codewords = codewords_for((page.compressed + 7) & ~uint64_t(7), page_data_bytes);
      if (uint64_t(codewords) * codeword_bytes > available) {
        log.warn(where + " cut short, left empty");
        continue;
      }
      plain.resize(codewords * page_data_bytes);
      if (!decode_codewords(data, codewords, page_data_bytes, plain.data(), where, log, DwgRsCode::data_page)) return 0;
      data = plain.data();
    } else if (page.compressed > available) {
      log.warn(where + " cut short, left empty");
      continue;
    }
    uint8_t* out = buffer.data() + page.offset;
    if (page.compressed < page.size) {
      size_t produced = 0;
      if (dwg_decompress_2007(data, size_t(page.compressed), out, size_t(page.size), produced) != DwgLz77Result::ok)
        log.warn(where + " compressed data damaged, partly read (" + std::to_string(produced) + " bytes)");
    } else {
      std::memcpy(out, data, size_t(page.size));
    }
  }
  return size_t(total);
}

}  // namespace

bool DwgContainer::open_r2007(DwgLog& log) {
  const size_t size = file_.size();
  if (size < pages_base) {
    log.fail(DwgLog::Error::damaged, "File header: cut short at " + std::to_string(size) + " bytes");
    return false;
  }
  const uint8_t* p = file_.data();
  maintenance_ = p[0x0B];
  code_page_ = read_le16(p + 0x13);
  if (read_le32(p + 0x18) & 1) {
    log.fail(DwgLog::Error::damaged, "File header: the drawing is password-protected");
    return false;
  }
  FileHeader2007 h;
  if (!read_file_header(file_, h, log)) return false;
  if (h.file_size > size)
    log.warn("File header: the file ends at " + std::to_string(size) + " bytes, before the " +
             std::to_string(h.file_size) + " it should have (cut short)");

  page_map_address_ = h.page_map_offset + pages_base;
  std::vector<uint8_t> map;
  if (!read_coded_page(file_, {h.page_map_offset, h.page_map_compressed, h.page_map_size, h.page_map_factor},
                        "Section page map", map, log))
    return false;
  // Pairs of size and page number; pages follow one another from pages_base.
  // A negative number marks a free page.
  std::map<int64_t, PageSpot> pages;
  uint64_t offset = 0;
  for (size_t at = 0; at + 16 <= map.size(); at += 16) {
    const uint64_t page_size = read_le64(map.data() + at);
    const int64_t number = int64_t(read_le64(map.data() + at + 8));
    if (page_size > size) {
      log.warn("Section page map: " + page_text(number) + " size out of range, map cut there");
      break;
    }
    if (number > 0) pages[number] = PageSpot{offset, page_size};
    offset += page_size;
  }

  auto section_map_page = pages.find(int64_t(h.section_map_id));
  if (section_map_page == pages.end()) {
    log.fail(DwgLog::Error::damaged,
             "Section map: its page " + std::to_string(int64_t(h.section_map_id)) + " is not in the page map");
    return false;
  }
  section_map_address_ = section_map_page->second.offset + pages_base;
  std::vector<uint8_t> sm;
  if (!read_coded_page(file_,
                        {section_map_page->second.offset, h.section_map_compressed, h.section_map_size,
                         h.section_map_factor},
                        "Section map", sm, log))
    return false;

  uint64_t budget = section_memory_budget(size);
  for (size_t at = 0; sm.size() - at >= section_entry_bytes;) {
    const uint8_t* q = sm.data() + at;
    Section2007 d;
    d.size = read_le64(q);
    d.encrypted = read_le64(q + 16);
    const uint64_t name_bytes = read_le64(q + 32);
    d.encoding = read_le64(q + 48);
    const uint64_t page_count = read_le64(q + 56);
    at += section_entry_bytes;
    if (name_bytes > max_name_bytes || name_bytes > sm.size() - at) {
      log.warn("Section map: a section's name length is out of range, map cut there");
      break;
    }
    // The name in UTF-16 with a closing zero; section names are plain ASCII.
    for (size_t k = 0; k + 1 < name_bytes; k += 2) {
      const uint16_t c = read_le16(sm.data() + at + k);
      if (c == 0) break;
      d.name.push_back(c < 0x80 ? char(c) : '?');
    }
    at += size_t(name_bytes);
    if (page_count > (sm.size() - at) / section_page_bytes) {
      log.warn("Section map: " + d.name + ": page list cut short");
      break;
    }
    for (uint64_t k = 0; k < page_count; ++k) {
      const uint8_t* e = sm.data() + at;
      // Offset, size in the file, number, size, compressed size, checksum, CRC.
      d.pages.push_back(
          SectionPage2007{read_le64(e), int64_t(read_le64(e + 16)), read_le64(e + 24), read_le64(e + 32)});
      at += section_page_bytes;
    }
    if (d.name.empty()) continue;
    // Sections are assembled here, while the page list is at hand.
    if (d.encrypted == 1) {
      log.warn(d.name + ": section is encrypted, skipped");
      continue;
    }
    std::vector<uint8_t>& buffer = buffers_.emplace_back();
    const size_t total = assemble_section_2007(file_, d, pages, budget, buffer, log);
    if (log.error != DwgLog::Error::none) return false;
    sections_[d.name] = DwgSpan{buffer.data(), total};
  }
  return true;
}

}  // namespace dwgkit
