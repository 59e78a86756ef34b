#include <algorithm>
#include <cstring>

#include "dwgkit/dwg_container.h"
#include "dwgkit/dwg_crc.h"
#include "dwgkit/dwg_lz77.h"

namespace dwgkit {

struct DwgContainer::SectionDescriptor {
  std::string name;
  uint64_t size = 0;
  uint32_t max_page_size = 0;
  int32_t compressed = 2;  // 1 stored, 2 compressed
  int32_t encrypted = 0;
  struct Page {
    int32_t number;
    uint32_t data_size;
    uint64_t offset;
  };
  std::vector<Page> pages;
};

namespace {

constexpr uint32_t page_map_type = 0x41630E3B;
constexpr uint32_t section_map_type = 0x4163003B;
constexpr uint32_t data_page_type = 0x4163043B;
constexpr size_t encrypted_header_offset = 0x80;
constexpr size_t encrypted_header_size = 0x6C;
// Bound for a section's size read from a file: no real drawing comes near it.
constexpr uint64_t max_section_bytes = 1ull << 30;
// Pages of zeros that a section may end with, beyond the pages it lists.
constexpr uint64_t zero_tail_pages = 16;

// Bytes 0x80 to 0xEB of the file header are xor-ed with the byte sequence of
// the linear congruential generator r = r * 0x343FD + 0x269EC3 seeded with 1,
// each step giving bits 16 to 23 of r.
void decrypt_file_header(uint8_t* p, size_t n) {
  uint32_t r = 1;
  for (size_t i = 0; i < n; ++i) {
    r = r * 0x343FDu + 0x269EC3u;
    p[i] ^= uint8_t(r >> 16);
  }
}

std::string page_text(int32_t number) { return "page " + std::to_string(number); }

}  // namespace

bool DwgContainer::read_system_page(uint64_t address, uint32_t expected_type, const char* what,
                                    std::vector<uint8_t>& out, uint64_t& budget, DwgLog& log) {
  const size_t size = file_.size();
  if (address > size || size - address < 20) {
    log.fail(DwgLog::Error::damaged, std::string(what) + ": address " + std::to_string(address) +
                                         " lies outside the file");
    return false;
  }
  const uint8_t* header = file_.data() + address;
  const uint32_t type = read_le32(header);
  const uint32_t data_size = read_le32(header + 4);
  const uint32_t compressed_size = read_le32(header + 8);
  const uint32_t compression = read_le32(header + 12);
  const uint32_t checksum = read_le32(header + 16);
  if (type != expected_type) {
    log.fail(DwgLog::Error::damaged, std::string(what) + ": page type mismatch at " + std::to_string(address));
    return false;
  }
  if (compressed_size > size - address - 20 || data_size > max_page_bytes) {
    log.fail(DwgLog::Error::damaged, std::string(what) + ": page sizes out of range");
    return false;
  }
  // The maps come out of the same budget as the sections: a damaged size
  // cannot make a small file expand its maps to megabytes.
  if (data_size > budget) {
    log.fail(DwgLog::Error::damaged, std::string(what) + ": page would expand to " + std::to_string(data_size) +
                                         " bytes, more than the file can hold");
    return false;
  }
  budget -= data_size;
  const uint8_t* data = header + 20;
  uint8_t zeroed[20];
  std::memcpy(zeroed, header, 20);
  std::memset(zeroed + 16, 0, 4);
  const uint32_t sum = dwg_page_checksum(dwg_page_checksum(0, zeroed, 20), data, compressed_size);
  if (sum != checksum) log.warn(std::string(what) + ": page checksum mismatch");
  out.assign(data_size, 0);
  if (compression == 2) {
    size_t produced = 0;
    const DwgLz77Result result = dwg_decompress_2004(data, compressed_size, out.data(), out.size(), produced);
    if (result != DwgLz77Result::ok || produced != data_size) {
      log.fail(DwgLog::Error::damaged, std::string(what) + ": compressed data damaged");
      return false;
    }
  } else {
    std::memcpy(out.data(), data, std::min<size_t>(data_size, compressed_size));
  }
  return true;
}

bool DwgContainer::open_r2004(DwgLog& log) {
  const size_t size = file_.size();
  if (size < 0x100) {
    log.fail(DwgLog::Error::damaged, "File header: cut short at " + std::to_string(size) + " bytes");
    return false;
  }
  const uint8_t* p = file_.data();
  maintenance_ = p[0x0B];
  code_page_ = read_le16(p + 0x13);
  const uint32_t security = read_le32(p + 0x18);
  if (security & 1) {
    log.fail(DwgLog::Error::damaged, "File header: the drawing is password-protected");
    return false;
  }

  uint8_t h[encrypted_header_size];
  std::memcpy(h, p + encrypted_header_offset, encrypted_header_size);
  decrypt_file_header(h, encrypted_header_size);
  if (std::memcmp(h, "AcFssFcAJMB", 12) != 0) {
    log.fail(DwgLog::Error::damaged, "File header: encrypted header damaged (file ID not found)");
    return false;
  }
  const uint32_t stored_crc = read_le32(h + 0x68);
  std::memset(h + 0x68, 0, 4);
  if (dwg_crc32(0, h, encrypted_header_size) != stored_crc) log.warn("File header: CRC mismatch");
  // A copy of the file header ends the file: a file that stops before it was cut short.
  const uint64_t second_header = read_le64(h + 0x34);
  if (second_header > size || size - second_header < encrypted_header_size)
    log.warn("File header: the file ends before the copy of its header at " + std::to_string(second_header) +
             " (cut short)");
  const uint32_t section_map_id = read_le32(h + 0x5C);
  const uint64_t page_map_address = read_le64(h + 0x54) + 0x100;

  page_map_address_ = page_map_address;
  // What the page map, the section map and the sections may expand to together.
  uint64_t budget = section_memory_budget(size);
  std::vector<uint8_t> map;
  if (!read_system_page(page_map_address, page_map_type, "Section page map", map, budget, log)) return false;
  // Page numbers with their file addresses; pages follow one another from 0x100.
  std::map<int32_t, uint64_t> pages;
  uint64_t address = 0x100;
  for (size_t at = 0; at + 8 <= map.size();) {
    const int32_t number = int32_t(read_le32(map.data() + at));
    const uint32_t page_size = read_le32(map.data() + at + 4);
    at += 8;
    if (number >= 0) {
      // A page's own bounds are checked where it is read: the last page
      // (the page map's) may claim padding past the end of the file.
      if (address < size) pages[number] = address;
    } else {
      at += 16;  // a gap: parent, left, right and a zero
    }
    address += page_size;
  }

  auto section_map_page = pages.find(int32_t(section_map_id));
  if (section_map_page == pages.end()) {
    log.fail(DwgLog::Error::damaged, "Section map: its page " + std::to_string(section_map_id) + " is not in the page map");
    return false;
  }
  section_map_address_ = section_map_page->second;
  std::vector<uint8_t> sm;
  if (!read_system_page(section_map_page->second, section_map_type, "Section map", sm, budget, log)) return false;
  if (sm.size() < 20) {
    log.fail(DwgLog::Error::damaged, "Section map: cut short");
    return false;
  }
  const uint32_t count = read_le32(sm.data());
  size_t at = 20;
  for (uint32_t i = 0; i < count; ++i) {
    if (sm.size() - at < 0x60) {
      log.warn("Section map: cut short after " + std::to_string(i) + " sections");
      break;
    }
    SectionDescriptor d;
    const uint8_t* q = sm.data() + at;
    d.size = read_le64(q);
    const uint32_t page_count = read_le32(q + 8);
    d.max_page_size = read_le32(q + 12);
    d.compressed = int32_t(read_le32(q + 20));
    d.encrypted = int32_t(read_le32(q + 28));
    const char* name = reinterpret_cast<const char*>(q + 32);
    d.name.assign(name, strnlen(name, 64));
    at += 0x60;
    if (uint64_t(page_count) * 16 > sm.size() - at) {
      log.warn("Section map: " + d.name + ": page list cut short");
      break;
    }
    for (uint32_t k = 0; k < page_count; ++k) {
      const uint8_t* e = sm.data() + at;
      d.pages.push_back(SectionDescriptor::Page{int32_t(read_le32(e)), read_le32(e + 4), read_le64(e + 8)});
      at += 16;
    }
    if (!d.name.empty()) assemble_section(d, pages, budget, log);
  }
  return true;
}

void DwgContainer::assemble_section(const SectionDescriptor& d, const std::map<int32_t, uint64_t>& pages,
                                    uint64_t& budget, DwgLog& log) {
  if (d.encrypted == 1) {
    log.warn(d.name + ": section is encrypted, skipped");
    return;
  }
  if (d.max_page_size == 0 || d.max_page_size > max_page_bytes || d.size > max_section_bytes) {
    log.warn(d.name + ": section sizes out of range, skipped");
    return;
  }
  // Pages that hold only zeros are not written; a section may end with such
  // pages. A page said to start beyond the section's size is left out (it is
  // skipped below), so that a damaged offset cannot ask for a huge buffer.
  // Nor may a page end past the room of the pages listed plus that tail of
  // zeros: the buffer stays within a fixed multiple of what the pages hold.
  // Each page lies in the file with at least its 32-byte header, so a list
  // longer than the file can hold counts only what the file can hold.
  const uint64_t listed = std::min<uint64_t>(d.pages.size(), file_.size() / 32);
  const uint64_t room_of_pages = (listed + zero_tail_pages) * d.max_page_size;
  auto within_pages = [&](uint64_t offset) {
    return offset < d.size && offset <= room_of_pages - d.max_page_size;
  };
  uint64_t reach = 0;
  for (const auto& page : d.pages)
    if (within_pages(page.offset)) reach = std::max(reach, page.offset + d.max_page_size);
  uint64_t total = d.size;
  if (total > reach + zero_tail_pages * d.max_page_size) {
    log.warn(d.name + ": section size beyond its pages, cut to them");
    total = reach;
  }
  // Each page expands to up to the page size, the last one too (its tail
  // beyond the section's size is padding): room for all of them, within what
  // the file's sections may expand to together.
  const uint64_t needed = std::max(total, reach);
  if (needed > budget) {
    log.warn(d.name + ": section would expand to " + std::to_string(needed) +
             " bytes, more than the file can hold, skipped");
    return;
  }
  budget -= needed;
  std::vector<uint8_t>& buffer = buffers_.emplace_back(size_t(needed), 0);
  const size_t file_size = file_.size();
  for (const auto& page : d.pages) {
    if (page.offset < d.size && !within_pages(page.offset)) {
      log.warn(d.name + ": " + page_text(page.number) + " starts at " + std::to_string(page.offset) +
               ", beyond what the section's pages can fill, left out");
      continue;
    }
    auto where = pages.find(page.number);
    if (where == pages.end()) {
      log.warn(d.name + ": " + page_text(page.number) + " is not in the page map, left empty");
      continue;
    }
    const uint64_t address = where->second;
    if (address > file_size || file_size - address < 32) {
      log.warn(d.name + ": " + page_text(page.number) + " lies outside the file, left empty");
      continue;
    }
    // The 32-byte page header is xor-ed with 0x4164536B ^ its file address.
    uint8_t header[32];
    std::memcpy(header, file_.data() + address, 32);
    const uint32_t mask = 0x4164536Bu ^ uint32_t(address);
    uint32_t field[8];
    for (int f = 0; f < 8; ++f) field[f] = read_le32(header + 4 * f) ^ mask;
    const uint32_t data_size = field[2];
    const uint64_t offset = page.offset;
    if (field[0] != data_page_type || data_size > file_size - address - 32 || offset >= total) {
      log.warn(d.name + ": " + page_text(page.number) + " header damaged, left empty");
      continue;
    }
    const uint8_t* data = file_.data() + address + 32;
    // Header fields: type, section number, data size, page size, start
    // offset (8 bytes), header checksum, data checksum. The data checksum
    // seeds the header's, taken with its own field zero.
    const uint32_t data_sum = dwg_page_checksum(0, data, data_size);
    uint8_t plain[32];
    for (int f = 0; f < 8; ++f) {
      const uint32_t v = f == 6 ? 0 : field[f];
      for (int k = 0; k < 4; ++k) plain[4 * f + k] = uint8_t(v >> (8 * k));
    }
    if (data_sum != field[7] || dwg_page_checksum(data_sum, plain, 32) != field[6])
      log.warn(d.name + ": " + page_text(page.number) + " checksum mismatch");
    uint8_t* out = buffer.data() + offset;
    const size_t room = d.max_page_size;
    if (d.compressed == 2) {
      size_t produced = 0;
      const DwgLz77Result result = dwg_decompress_2004(data, data_size, out, room, produced);
      if (result != DwgLz77Result::ok) {
        log.warn(d.name + ": " + page_text(page.number) + " compressed data damaged, partly read (" +
                 std::to_string(produced) + " bytes)");
      }
    } else {
      std::memcpy(out, data, std::min<size_t>(room, data_size));
    }
  }
  sections_[d.name] = DwgSpan{buffer.data(), size_t(total)};
}

}  // namespace dwgkit
