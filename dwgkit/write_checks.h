#pragma once
// What an AutoCAD 2000 file can hold, checked before anything is written.
#include <cstdint>
#include <string>
#include <string_view>

#include "dwgkit/writer.h"

namespace dwgkit {

// Limits of an AutoCAD 2000 file.
inline constexpr size_t kMaxNameBytes = 255;          // a table record's name
inline constexpr size_t kMaxTextBytes = 2049;         // a text value
inline constexpr size_t kMaxXDataStringBytes = 255;   // 1000
inline constexpr size_t kMaxXDataBinaryBytes = 127;   // 1004
inline constexpr size_t kMaxApplicationBytes = 31;    // 1001
inline constexpr size_t kMaxXDataBytes = 16383;       // one record's extended data

// Why a name cannot be a record's name in the table; "" when it can.
std::string table_name_fault(std::string_view name, TableKind t);

// The index of a line weight in the standard table (0 to 23; -1 by layer,
// -2 by block, -3 default give 29, 30, 31 as DWG keeps them); -1000 when the
// weight is no standard one.
int32_t lineweight_index(int32_t weight);

// Whether a table record is written: records the reader passes over (a
// name given twice) are not, but for styles of shape files, which have no
// names and may be several.
bool is_written_table_record(const Record& r);

// The bytes a record's extended data takes in a DWG file.
size_t xdata_bytes(const Record& r);

}  // namespace dwgkit
