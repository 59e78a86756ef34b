#pragma once
// Pieces of an AutoCAD 2000 DWG file as the writer lays them out: each
// object framed with its size and CRC, and the object map that finds them.
#include <cstdint>
#include <utility>
#include <vector>

#include "dwgkit/dwg_bit_writer.h"

namespace dwgkit {

// Appends an object to the file: its size (MS), its bytes and a CRC (seed
// 0xC0C1) over size and bytes. The object's offset in the file is where its
// size begins.
void append_object(std::vector<uint8_t>& file, const std::vector<uint8_t>& object);

// Appends the object map: per object its handle and offset, in ascending
// handle order, each as the step from the pair before (an unsigned and a
// signed modular char) in sections of at most 2,032 bytes counting their
// 2-byte size; the size and the CRC (seed 0xC0C1) are stored most
// significant byte first; a section of size 2 ends the map.
void append_object_map(std::vector<uint8_t>& file, const std::vector<std::pair<uint64_t, uint64_t>>& handle_offsets);

// The largest object map section, counting its size but not its CRC.
inline constexpr size_t kMaxObjectMapSection = 2032;

}  // namespace dwgkit
