#pragma once
// Pieces of an AutoCAD 2000 DWG file as the writer lays them out: each
// object framed with its size and CRC, and the object map that finds them.
#include <cstdint>
#include <utility>
#include <vector>

#include "dwgkit/drawing.h"
#include "dwgkit/dwg_bit_writer.h"
#include "dwgkit/writer.h"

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

// The classes section: its sentinels, size, per class its number (from
// 500), proxy flags, application, C++ and DXF names, was-a-proxy bit and item
// class (0x1F2 entities, 0x1F3 objects), and one CRC (seed 0xC0C1) over size
// and data. Texts are written as the drawing keeps them.
std::vector<uint8_t> classes_section(const std::vector<ClassDef>& classes);

// A section of bit data between two sentinels: size (RL), data, CRC (seed
// 0xC0C1 over size and data).
std::vector<uint8_t> framed_section(const uint8_t start[16], const DwgBitWriter& data, const uint8_t end[16]);

// One record of the file header's section locators.
struct DwgLocator {
  uint8_t number = 0;
  uint32_t seeker = 0;
  uint32_t size = 0;
};
// The AutoCAD 2000 file header: "AC1015", the maintenance version, the
// image seeker, code page 30, the locator records, their CRC (seed 0, xor-ed
// by the number of records) and the end sentinel.
std::vector<uint8_t> file_header(const std::vector<DwgLocator>& locators, uint32_t image_seeker,
                                 uint8_t maintenance = 6);
// The bytes the file header takes for that number of locators.
inline size_t file_header_size(size_t locators) { return 0x19 + 9 * locators + 2 + 16; }

// The header-variables section of the drawing (its sentinels, size, the
// variables of the AutoCAD 2000 list in their order, CRC).
std::vector<uint8_t> header_section(const Drawing& d);

// The preview section without a picture: start sentinel, its size (1: the
// image count alone), no images, end sentinel.
std::vector<uint8_t> empty_preview_section();

// A whole AutoCAD 2000 file: the file header with six locators (0 header
// variables, 1 classes, 2 object map, 3 free space, 4 template, 5 auxiliary
// header; the last three empty) and its image seeker at the empty preview
// section that follows it, the header-variables and classes sections,
// the objects (handle and data, each framed by append_object) and their map.
std::vector<uint8_t> assemble_dwg(const std::vector<uint8_t>& header, const std::vector<uint8_t>& classes,
                                  const std::vector<std::pair<uint64_t, std::vector<uint8_t>>>& objects);

// Every record of the drawing as an object (handle and bytes, unframed):
// table controls and records, block headers with their BLOCK and ENDBLK, and
// the objects. A kind the DWG form does not write refuses the whole drawing
// with an error naming the kind and the handle.
WriteStatus dwg_objects(const Drawing& d, std::vector<std::pair<uint64_t, std::vector<uint8_t>>>& out);

// The largest object map section, counting its size but not its CRC.
inline constexpr size_t kMaxObjectMapSection = 2032;

}  // namespace dwgkit
