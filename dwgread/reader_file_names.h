#pragma once
// The name of the DWG or DXF file the reader reads, as the engine hands it
// over in string slot 1, and a kept copy of it that stays while other names
// pass through the slots.
#include <cstdint>

inline constexpr int32_t kReaderFileNameSize = 257;  // a slot's 256 characters and a NUL

// The reader's own file-name buffer and the kept copy (NUL-terminated).
extern char dxf_file_name[kReaderFileNameSize];
extern char kept_dxf_file_name[kReaderFileNameSize];

// Copies the NUL-terminated file name from string slot 1 into the reader's
// file-name buffer; its length.
int32_t copy_dxf_name_to_engine();
// With flag 0, keeps the reader's file name in the second buffer; any other
// flag leaves both as they are.
void save_dxf_name(int32_t flag);
