#include "dwgkit/dwg_classes.h"

#include <cstring>

#include "dwgkit/dwg_bits.h"
#include "dwgkit/dwg_crc.h"
#include "dwgkit/dwg_sentinels.h"
#include "dwgkit/dwg_header_vars.h"

namespace dwgkit {
namespace {

const std::string section_name = "AcDb:Classes";

}  // namespace

bool decode_dwg_classes(const DwgSpan& section, DwgVersion version, int32_t maintenance, int32_t code_page,
                        std::vector<DwgClass>& classes, DwgLog& log) {
  if (!section.present()) {
    log.warn(section_name + ": section missing");
    return false;
  }
  DwgBits bits(section.data, section.size, version);
  bits.set_code_page(code_page);
  if (!bits.sentinel(classes_start_sentinel)) log.warn(section_name + ": start sentinel not found");
  const uint64_t size_at = bits.position();
  const uint32_t size = uint32_t(bits.rl());
  if ((version >= DwgVersion::r2010 && maintenance > 3) || version >= DwgVersion::r2018) bits.rl();
  const uint64_t data_begin = bits.position();
  if (size > section.size || section.size - data_begin / 8 < uint64_t(size) + 2) {
    log.warn(section_name + ": size " + std::to_string(size) + " does not fit the section, skipped");
    return false;
  }
  const uint64_t data_end = data_begin + uint64_t(size) * 8;
  bits.set_end(data_end);
  uint64_t classes_end = data_end;
  DwgBits text = bits;
  if (version >= DwgVersion::r2007) {
    const uint64_t end_bit = bits.position() + uint32_t(bits.rl());
    const uint64_t resume = bits.position();
    const DwgSubStreams s = locate_dwg_sub_streams(bits, end_bit);
    bits.set_position(resume);
    text.set_position(s.has_text ? s.text_begin : 0);
    text.set_end(s.has_text ? s.text_end : 0);
    bits.set_text_stream(&text);
    classes_end = s.main_end;
  }
  if (version >= DwgVersion::r2004) {
    bits.bs();  // the highest class number
    bits.rc();
    bits.rc();
    bits.b();
  }
  // Before R2007 the data end on a whole byte: bits left over in the last
  // one are padding.
  const bool whole_bytes = version < DwgVersion::r2007;
  while (!bits.damaged() && (whole_bytes ? (bits.position() + 7) / 8 < classes_end / 8 : bits.position() < classes_end)) {
    DwgClass c;
    c.number = uint16_t(bits.bs());
    c.proxy_flags = uint16_t(bits.bs());
    c.app_name = bits.tv();
    c.cpp_name = bits.tv();
    c.dxf_name = bits.tv();
    c.was_zombie = bits.b();
    c.item_class_id = uint16_t(bits.bs());
    if (version >= DwgVersion::r2004) {
      c.instance_count = bits.bl();
      bits.bl();  // version and maintenance version of the class's writer
      bits.bl();
      bits.bl();
      bits.bl();
    }
    if (bits.damaged() || text.damaged()) break;
    classes.push_back(std::move(c));
  }
  if (bits.damaged() || text.damaged())
    log.warn(section_name + ": data damaged after " + std::to_string(classes.size()) + " classes");

  const size_t crc_at = size_t(data_end / 8);
  const uint16_t crc = dwg_crc8(0xC0C1, section.data + size_at / 8, crc_at - size_at / 8);
  const uint16_t stored = uint16_t(section.data[crc_at] | (section.data[crc_at + 1] << 8));
  if (crc != stored) log.warn(section_name + ": CRC mismatch");
  if (section.size - crc_at < 2 + 16 || std::memcmp(section.data + crc_at + 2, classes_end_sentinel, 16) != 0)
    log.warn(section_name + ": end sentinel not found");
  return true;
}

}  // namespace dwgkit
