#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "dwgkit/dwg_bits.h"
#include "dwgkit/dwg_container.h"

namespace dwgkit {

// One header variable as the DWG header section stores it.
struct DwgHeaderValue {
  enum class Kind { integer, real, point, text, handle, color, date };
  Kind kind = Kind::integer;
  int64_t integer = 0;          // integer, and the colour number of a colour
  double x = 0, y = 0, z = 0;   // real (x), point, date (julian day in x)
  int dimensions = 0;           // 2 or 3 for points
  std::string text;
  uint64_t handle = 0;
  DwgColor color;
};

// The decoded header section: variables under their DXF names ("$LTSCALE"),
// and the handles the object walk starts from under names of their own
// ("BLOCK_CONTROL_OBJECT", "DICTIONARY_NAMED_OBJECTS", "MODEL_SPACE", ...),
// in the order of the file.
struct DwgHeaderVars {
  std::vector<std::pair<std::string, DwgHeaderValue>> values;
  std::unordered_map<std::string, size_t> index;

  const DwgHeaderValue* find(const std::string& name) const;
  uint64_t handle(const std::string& name) const;  // 0 when absent
};

// Decodes the "AcDb:Header" section. A damaged section gives the values read
// before the damage and a warning naming the section.
bool decode_dwg_header(const DwgSpan& section, DwgVersion version, int32_t maintenance, int32_t code_page,
                       DwgHeaderVars& vars, DwgLog& log);

// Where a section's data lie for R2007 and later: the main data, the string
// stream found back from the end bit, and the handle stream after it. For
// older versions all three are the main data.
struct DwgSubStreams {
  uint64_t main_end = 0;    // end of the main data (bits)
  uint64_t text_begin = 0;  // string stream (bits), when present
  uint64_t text_end = 0;
  bool has_text = false;
  uint64_t handles_begin = 0;
};
// end_bit is the bit after the object's or section's data (its size in bits
// from where that size counts).
DwgSubStreams locate_dwg_sub_streams(DwgBits& bits, uint64_t end_bit);

}  // namespace dwgkit
