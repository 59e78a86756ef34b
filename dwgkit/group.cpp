/*
 * Sorts DXF group codes into value types by a chain of range tests in which the first match wins.
 * Ranges that mix points and plain reals ask is_point_code to tell the two apart.
 */
#include "dwgkit/group.h"

namespace dwgkit {

ValueType value_type_of_code(int32_t code) {
  if (code < 0) return ValueType::Text;
  if (code < 10) return ValueType::Text;
  // Code 10 is a Point, while 19, 20 and 40 are Real.
  if (code < 60) return is_point_code(code) ? ValueType::Point : ValueType::Real;
  if (code < 100) return ValueType::Integer;  // 60-79 16-bit, 90-99 32-bit
  // 103 and 104 match no range and reach the final return, also as Text.
  if (code <= 102) return ValueType::Text;
  if (code == 105) return ValueType::Handle;
  if (code >= 110 && code < 150) return is_point_code(code) ? ValueType::Point : ValueType::Real;
  if (code >= 160 && code < 180) return ValueType::Integer;
  // Only 210 is a Point here; 220 and 230 come out as Real.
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
  // 1004 and 1005 must be tested before the 1000-1009 range, which would otherwise make them Text.
  if (code == 1004) return ValueType::Binary;
  if (code == 1005) return ValueType::Handle;
  if (code >= 1000 && code < 1010) return ValueType::Text;
  if (code >= 1010 && code < 1060) return is_point_code(code) ? ValueType::Point : ValueType::Real;
  if (code >= 1060 && code <= 1071) return ValueType::Integer;
  // Codes in the gaps between ranges, such as 155 or 999, and those above 1071 end here.
  return ValueType::Text;
}

bool is_point_code(int32_t code) {
  return (code >= 10 && code <= 18) || (code >= 110 && code <= 112) || code == 210 ||
         (code >= 1010 && code <= 1013);
}

}  // namespace dwgkit
