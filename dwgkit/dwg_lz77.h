#pragma once

#include <cstddef>
#include <cstdint>

namespace dwgkit {

enum class DwgLz77Result { ok, input_ended, output_full, bad_offset, bad_opcode };

// Expands R2004-style compressed data (the LZ77 variant of DWG 2004 and
// later) from in[0, in_size) into out[0, out_size). Never reads past the input
// nor writes past the output; produced tells how many bytes were written,
// also when the data turn out damaged.
DwgLz77Result dwg_decompress_2004(const uint8_t* in, size_t in_size, uint8_t* out, size_t out_size,
                                  size_t& produced);

}  // namespace dwgkit

namespace dwgkit {

// Expands data compressed the 2007 way (the file header, the system pages
// and the data pages of AC1021 files) from in[0, in_size) into
// out[0, out_size), with the same guarantees as dwg_decompress_2004.
DwgLz77Result dwg_decompress_2007(const uint8_t* in, size_t in_size, uint8_t* out, size_t out_size,
                                  size_t& produced);

}  // namespace dwgkit
