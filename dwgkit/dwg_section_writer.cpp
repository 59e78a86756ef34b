#include "dwgkit/dwg_section_writer.h"

#include "dwgkit/dwg_crc.h"

namespace dwgkit {

void append_object(std::vector<uint8_t>& file, const std::vector<uint8_t>& object) {
  DwgBitWriter size;
  size.ms(object.size());
  const size_t start = file.size();
  file.insert(file.end(), size.data().begin(), size.data().end());
  file.insert(file.end(), object.begin(), object.end());
  const uint16_t crc = dwg_crc8(0xC0C1, file.data() + start, file.size() - start);
  file.push_back(uint8_t(crc & 0xFF));
  file.push_back(uint8_t(crc >> 8));
}

namespace {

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
    pair.umc(h - handle);
    pair.mc(int64_t(at) - offset);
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
  if (file.size() - start > 2) {
    close_section(file, start);
    start = file.size();
    file.resize(file.size() + 2);
  }
  close_section(file, start);  // the empty section that ends the map
}

}  // namespace dwgkit
