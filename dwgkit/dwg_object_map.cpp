/*
 * Builds the object list in two passes. The first walks the handle section's chunks and gives each
 * entry its handle and offset, with a hash index into the list; the second seeks to each offset in
 * the objects span and fills in size, type and validity. A chunk whose size is out of range ends
 * the first pass with what was read so far. Damage is logged as warnings, and decoding fails
 * outright only when the handle section is absent.
 */
#include "dwgkit/dwg_object_map.h"

#include "dwgkit/dwg_bits.h"
#include "dwgkit/dwg_crc.h"

namespace dwgkit {
namespace {

const std::string handles_name = "AcDb:Handles";
const std::string objects_name = "AcDb:AcDbObjects";

void read_object_head(DwgBits& bits, DwgVersion version, DwgObjectEntry& e, size_t& crc_failures) {
  const uint64_t span_bytes = bits.size();
  if (e.offset >= span_bytes) return;
  // The reader is shared by the whole map, so damage noted at an earlier object must not count
  // against this one.
  bits.clear_damage();
  bits.set_position(e.offset * 8);
  const int64_t size = bits.ms();
  if (version >= DwgVersion::r2010) e.handle_bits = bits.umc();
  const uint64_t data_at = bits.position() / 8;
  // The two CRC bytes must fit after the data: with 100 bytes left behind the head, 98 is the
  // largest size accepted. An early return leaves the entry invalid, and the caller counts it.
  if (bits.damaged() || size <= 0 || uint64_t(size) > span_bytes - data_at || span_bytes - data_at - uint64_t(size) < 2)
    return;
  e.size = uint32_t(size);
  e.data_offset = uint32_t(data_at - e.offset);
  e.type = bits.ot();
  e.valid = !bits.damaged();
  const uint8_t* start = bits.data() + e.offset;
  const size_t covered = size_t(e.data_offset + e.size);
  // Low byte first here, unlike the map's own chunks. The sum covers the size field as well as the
  // data, and a mismatch is only counted: the entry stays valid.
  const uint16_t stored = uint16_t(start[covered] | (start[covered + 1] << 8));
  if (dwg_crc8(0xC0C1, start, covered) != stored) ++crc_failures;
}

}  // namespace

const DwgObjectEntry* DwgObjectMap::find(uint64_t handle) const {
  auto it = index.find(handle);
  return it == index.end() ? nullptr : &objects[it->second];
}

bool decode_dwg_object_map(const DwgSpan& handles, const DwgSpan& objects, DwgVersion version, DwgObjectMap& map,
                           DwgLog& log) {
  if (!handles.present()) {
    log.fail(DwgLog::Error::damaged, handles_name + ": section missing");
    return false;
  }
  // Chunks of at most 2032 bytes: a big-endian size (counting itself), pairs
  // of handle step (UMC) and offset step (MC), a big-endian CRC. A chunk of
  // size 2 ends the map.
  size_t at = 0;
  size_t chunks = 0;
  bool ended = false;
  while (handles.size - at >= 2) {
    const uint32_t size = uint32_t(handles.data[at] << 8) | handles.data[at + 1];
    if (size == 2) {
      ended = true;
      break;
    }
    if (size < 2 || size > handles.size - at || handles.size - at - size < 2) {
      log.warn(handles_name + ": chunk " + std::to_string(chunks + 1) + " size out of range, map cut there");
      break;
    }
    const uint16_t stored = uint16_t(handles.data[at + size] << 8) | handles.data[at + size + 1];
    if (dwg_crc8(0xC0C1, handles.data + at, size) != stored)
      log.warn(handles_name + ": chunk " + std::to_string(chunks + 1) + " CRC mismatch");
    DwgBits bits(handles.data + at + 2, size - 2, version);
    // Both running sums restart with each chunk, so a damaged chunk cannot shift the entries of
    // the next.
    uint64_t handle = 0;
    int64_t offset = 0;
    while (bits.remaining() >= 8) {
      const uint64_t step = bits.umc();
      // Added without overflow: a damaged step may push the offset out of
      // range, and the entry is then dropped or found outside the file.
      offset = int64_t(uint64_t(offset) + uint64_t(bits.mc()));
      if (bits.damaged()) {
        log.warn(handles_name + ": chunk " + std::to_string(chunks + 1) + " damaged");
        break;
      }
      handle += step;
      // The sums above have already moved on, so dropping this pair leaves the following ones
      // right.
      if (step == 0 || offset < 0) continue;  // not a usable entry
      DwgObjectEntry e;
      e.handle = handle;
      e.offset = uint64_t(offset);
      auto [it, added] = map.index.emplace(handle, map.objects.size());
      if (added) {
        map.objects.push_back(e);
      } else {
        // A repeated handle takes over the earlier entry's place, which keeps the index true.
        map.objects[it->second] = e;
      }
    }
    at += size + 2;
    ++chunks;
  }
  if (!ended) log.warn(handles_name + ": end of the map not found, read " + std::to_string(map.objects.size()) + " objects");

  if (!objects.present()) {
    log.warn(objects_name + ": section missing");
    // The handles and offsets are still usable, but every entry stays invalid with no size or
    // type.
    return true;
  }
  DwgBits bits(objects.data, objects.size, version);
  size_t bad = 0, crc_failures = 0;
  for (DwgObjectEntry& e : map.objects) {
    read_object_head(bits, version, e, crc_failures);
    if (!e.valid) ++bad;
  }
  if (bad != 0) log.warn(objects_name + ": " + std::to_string(bad) + " objects lie outside the section or are cut short");
  if (crc_failures != 0) log.warn(objects_name + ": " + std::to_string(crc_failures) + " objects fail their CRC");
  return true;
}

}  // namespace dwgkit
