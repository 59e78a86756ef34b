#pragma once
// One group of a drawing record: a DXF group code with its typed value.
//
// Records of the model are told by their DXF names and group codes, whatever
// kind of file they came from. A point is one group: the x code (10..18,
// 110..112, 210, 1010..1013) holds x, y and z together; the y and z codes never
// appear as groups of their own after an x. Texts and binary chunks live in the
// text pool of the record (or header) that owns the group.
#include <cstdint>

namespace dwgkit {

using Handle = uint64_t;  // an 8-byte object handle; 0 is the null handle

enum class ValueType : uint8_t {
  Text,     // 0-9, 100-102, 300-309, 410-419, 430-439, 470-479, 999, 1000-1003, 1005 as text
  Real,     // 38-59, 140-149, 460-469, 1040-1042, and a lone y or z code
  Point,    // x codes of points (see above); y/z come with it
  Integer,  // 60-99, 160-179, 270-289, 370-389, 400-409, 420-429, 440-459, 1060-1071
  Boolean,  // 290-299
  Handle,   // 105, 320-369, 390-399, 480-481, and 1005 in extended data
  Binary,   // 310-319, 1004
};

// The x code of a point (10..18, 110..112, 210, 1010..1013).
constexpr bool is_point_code(int32_t code) {
  return (code >= 10 && code <= 18) || (code >= 110 && code <= 112) || code == 210 ||
         (code >= 1010 && code <= 1013);
}

// The value type DXF gives to a group code (text for codes it does not list).
constexpr ValueType value_type_of_code(int32_t code) {
  if (code < 0) return ValueType::Text;
  if (code < 10) return ValueType::Text;
  if (code < 60) return is_point_code(code) ? ValueType::Point : ValueType::Real;
  if (code < 100) return ValueType::Integer;  // 60-79 16-bit, 90-99 32-bit
  if (code <= 102) return ValueType::Text;
  if (code == 105) return ValueType::Handle;
  if (code >= 110 && code < 150) return is_point_code(code) ? ValueType::Point : ValueType::Real;
  if (code >= 160 && code < 180) return ValueType::Integer;
  if (code >= 210 && code < 240) return is_point_code(code) ? ValueType::Point : ValueType::Real;
  if (code >= 270 && code < 290) return ValueType::Integer;
  if (code >= 290 && code < 300) return ValueType::Boolean;
  if (code >= 300 && code < 310) return ValueType::Text;
  if (code >= 310 && code < 320) return ValueType::Binary;
  if (code >= 320 && code < 370) return ValueType::Handle;
  if (code >= 370 && code < 390) return ValueType::Integer;
  if (code >= 390 && code < 400) return ValueType::Handle;
  if (code >= 400 && code < 410) return ValueType::Integer;
  if (code >= 410 && code < 420) return ValueType::Text;
  if (code >= 420 && code < 430) return ValueType::Integer;
  if (code >= 430 && code < 440) return ValueType::Text;
  if (code >= 440 && code < 460) return ValueType::Integer;
  if (code >= 460 && code < 470) return ValueType::Real;
  if (code >= 470 && code < 480) return ValueType::Text;
  if (code == 480 || code == 481) return ValueType::Handle;
  if (code == 1004) return ValueType::Binary;
  if (code == 1005) return ValueType::Handle;
  if (code >= 1000 && code < 1010) return ValueType::Text;
  if (code >= 1010 && code < 1060) return is_point_code(code) ? ValueType::Point : ValueType::Real;
  if (code >= 1060 && code <= 1071) return ValueType::Integer;
  return ValueType::Text;
}

struct Group {
  int16_t code = 0;
  ValueType type = ValueType::Text;
  bool has_z = false;  // points: the file gave a z value
  union {
    double real;
    int64_t integer;  // also Boolean (0 or 1)
    Handle handle;
    double point[3];
    struct {
      uint32_t offset;  // into the owner's text pool
      uint32_t length;
    } text;
  };
  Group() : point{0, 0, 0} {}
};

}  // namespace dwgkit
