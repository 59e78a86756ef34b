/*
 * Builds the byte image of an AutoCAD 2000 drawing in memory from sections and objects that are
 * already encoded. assemble_dwg drives the work: it reserves room for the file header, lays down
 * preview, header variables and classes, then frames the objects one by one, noting their file
 * offsets, and turns those offsets into the object map. The file header is made last and copied
 * over the reserved room, because its locators need the final positions and sizes. Checksums are
 * taken over bytes already in a buffer, so a size has to be in place before its CRC is computed.
 */
#include "dwgkit/dwg_section_writer.h"

#include <algorithm>

#include "dwgkit/dwg_crc.h"
#include "dwgkit/dwg_sentinels.h"

namespace dwgkit {

void append_object(std::vector<uint8_t>& file, const std::vector<uint8_t>& object) {
  DwgBitWriter size;
  size.ms(object.size());
  const size_t start = file.size();
  file.insert(file.end(), size.data().begin(), size.data().end());
  file.insert(file.end(), object.begin(), object.end());
  // The sum runs from the size just appended, not from the object's first byte, and is stored low
  // byte first, unlike the CRC of a map section.
  const uint16_t crc = dwg_crc8(0xC0C1, file.data() + start, file.size() - start);
  file.push_back(uint8_t(crc & 0xFF));
  file.push_back(uint8_t(crc >> 8));
}

namespace {

// Fills the two bytes the caller reserved at start, then appends the CRC. The size counts those
// two bytes but not the CRC, so a section without pairs is stored as 00 02.
void close_section(std::vector<uint8_t>& file, size_t start) {
  const size_t size = file.size() - start;
  file[start] = uint8_t(size >> 8);
  file[start + 1] = uint8_t(size & 0xFF);
  const uint16_t crc = dwg_crc8(0xC0C1, file.data() + start, size);
  file.push_back(uint8_t(crc >> 8));
  file.push_back(uint8_t(crc & 0xFF));
}

}  // namespace

void append_object_map(std::vector<uint8_t>& file, const std::vector<std::pair<uint64_t, uint64_t>>& handle_offsets) {
  size_t start = file.size();
  file.resize(file.size() + 2);
  uint64_t handle = 0;
  int64_t offset = 0;
  for (const auto& [h, at] : handle_offsets) {
    DwgBitWriter pair;
    // The handle step is unsigned, so handles must ascend, while offsets may step back. Pairs
    // (0x10, 500) and (0x12, 420) are stored as 0x10, 500 and then 2, -80.
    pair.umc(h - handle);
    pair.mc(int64_t(at) - offset);
    // Steps count from zero again in each section, so a pair that would overflow this one is coded
    // anew with its full handle and offset.
    if (file.size() - start + pair.data().size() > kMaxObjectMapSection) {
      close_section(file, start);
      start = file.size();
      file.resize(file.size() + 2);
      handle = 0;
      offset = 0;
      pair = DwgBitWriter();
      pair.umc(h);
      pair.mc(int64_t(at));
    }
    file.insert(file.end(), pair.data().begin(), pair.data().end());
    handle = h;
    offset = int64_t(at);
  }
  // Closes the last section with pairs and reserves two bytes for the terminator. For an empty
  // list the bytes reserved at the top already serve as the terminator.
  if (file.size() - start > 2) {
    close_section(file, start);
    start = file.size();
    file.resize(file.size() + 2);
  }
  close_section(file, start);  // the empty section that ends the map
}

std::vector<uint8_t> framed_section(const uint8_t start[16], const DwgBitWriter& data, const uint8_t end[16]) {
  std::vector<uint8_t> out(start, start + 16);
  const uint32_t size = uint32_t(data.data().size());
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(size >> (8 * i)));
  out.insert(out.end(), data.data().begin(), data.data().end());
  // The 16 sentinel bytes are skipped, so the sum starts at the size; the end sentinel is added
  // afterwards and stays out of it too.
  const uint16_t crc = dwg_crc8(0xC0C1, out.data() + 16, out.size() - 16);
  out.push_back(uint8_t(crc & 0xFF));
  out.push_back(uint8_t(crc >> 8));
  out.insert(out.end(), end, end + 16);
  return out;
}

std::vector<uint8_t> classes_section(const std::vector<ClassDef>& classes) {
  DwgBitWriter w;
  for (size_t i = 0; i < classes.size(); ++i) {
    const ClassDef& c = classes[i];
    // A class numbered below 500 gets its number from its place in the list: the third becomes
    // 502.
    w.bs(int16_t(c.number >= 500 ? c.number : int32_t(500 + i)));
    w.bs(int16_t(c.proxy_flags));
    w.tv(c.app_name);
    w.tv(c.cpp_name);
    w.tv(c.dxf_name);
    w.b(c.was_proxy);
    w.bs(int16_t(c.is_entity ? 0x1F2 : 0x1F3));
  }
  w.align_to_byte();
  return framed_section(classes_start_sentinel, w, classes_end_sentinel);
}

std::vector<uint8_t> file_header(const std::vector<DwgLocator>& locators, uint32_t image_seeker, uint8_t maintenance) {
  // These 13 bytes put the image seeker at 0x0D and, with the fields after it, the first locator
  // record at 0x19, the base file_header_size counts from.
  std::vector<uint8_t> out = {'A', 'C', '1', '0', '1', '5', 0, 0, 0, 0, 0, maintenance, 1};
  auto le32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
  };
  le32(image_seeker);
  out.push_back(0);  // 0x11: two bytes the reader does not use
  out.push_back(0);
  out.push_back(30);  // code page 30 (ANSI 1252)
  out.push_back(0);
  le32(uint32_t(locators.size()));
  for (const DwgLocator& l : locators) {
    out.push_back(l.number);
    le32(l.seeker);
    le32(l.size);
  }
  uint16_t crc = dwg_crc8(0, out.data(), out.size());
  switch (locators.size()) {
    case 3: crc ^= 0xA598; break;
    case 4: crc ^= 0x8101; break;
    case 5: crc ^= 0x3CC4; break;
    case 6: crc ^= 0x8461; break;
    default: break;
  }
  out.push_back(uint8_t(crc & 0xFF));
  out.push_back(uint8_t(crc >> 8));
  out.insert(out.end(), file_header_end_sentinel, file_header_end_sentinel + 16);
  return out;
}

std::vector<uint8_t> empty_preview_section() {
  std::vector<uint8_t> out(preview_start_sentinel, preview_start_sentinel + 16);
  for (uint8_t b : {1, 0, 0, 0}) out.push_back(b);  // size: the image count that follows
  out.push_back(0);                                    // no images
  out.insert(out.end(), preview_end_sentinel, preview_end_sentinel + 16);
  return out;
}

std::vector<uint8_t> assemble_dwg(const std::vector<uint8_t>& header, const std::vector<uint8_t>& classes,
                                  const std::vector<std::pair<uint64_t, std::vector<uint8_t>>>& objects) {
  std::vector<DwgLocator> locators(6);
  for (uint8_t i = 0; i < 6; ++i) locators[i].number = i;
  // Six locators take 0x19 + 54 + 18 = 97 bytes, so the preview starts at offset 97.
  const size_t head = file_header_size(locators.size());
  std::vector<uint8_t> body = empty_preview_section();
  const uint32_t image_seeker = uint32_t(head);
  body.reserve(body.size() + header.size() + classes.size());
  // body will follow the file header, so head is added to each position within it.
  locators[0].seeker = uint32_t(head + body.size());
  locators[0].size = uint32_t(header.size());
  body.insert(body.end(), header.begin(), header.end());
  locators[1].seeker = uint32_t(head + body.size());
  locators[1].size = uint32_t(classes.size());
  body.insert(body.end(), classes.begin(), classes.end());
  // Objects lie at absolute file offsets.
  std::vector<uint8_t> file(head, 0);
  file.insert(file.end(), body.begin(), body.end());
  std::vector<std::pair<uint64_t, uint64_t>> map;
  map.reserve(objects.size());
  for (const auto& [handle, data] : objects) {
    map.emplace_back(handle, file.size());
    append_object(file, data);
  }
  // Objects stay in the file in the order given; only the map is sorted, as its unsigned handle
  // steps require.
  std::sort(map.begin(), map.end());
  locators[2].seeker = uint32_t(file.size());
  const size_t map_start = file.size();
  append_object_map(file, map);
  locators[2].size = uint32_t(file.size() - map_start);
  for (uint8_t i : {3, 4, 5}) locators[i].seeker = uint32_t(file.size());
  const std::vector<uint8_t> front = file_header(locators, image_seeker);
  // The finished header must be exactly head bytes long, or it would run into the preview or leave
  // a gap.
  std::copy(front.begin(), front.end(), file.begin());
  return file;
}

}  // namespace dwgkit
