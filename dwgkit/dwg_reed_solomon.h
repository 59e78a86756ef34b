#pragma once

#include <cstddef>
#include <cstdint>

namespace dwgkit {

// Bytes of one Reed-Solomon codeword.
inline constexpr size_t codeword_bytes = 255;

// How the Reed-Solomon codewords of a page fared.
struct DwgRsResult {
  size_t corrected = 0;  // codewords with wrong bytes that were mended
  size_t failed = 0;     // codewords with more wrong bytes than the code can mend
};

// The two codes of a 2007 file: the file header and the system pages are
// coded over GF(256) of x^8 + x^6 + x^5 + x^3 + 1, data pages over GF(256)
// of x^8 + x^4 + x^3 + x^2 + 1.
enum class DwgRsCode { system_page, data_page };

// Decodes the interleaved Reed-Solomon codewords of a DWG 2007 page: with n
// codewords, byte i of codeword j lies at coded[j + i * n] (coded holds
// n * 255 bytes). Each codeword's first data_bytes bytes are its data, the
// rest check bytes; up to half as many wrong bytes as there are check bytes
// are mended. out receives n * data_bytes bytes, codeword after codeword;
// a codeword that cannot be mended gives its data bytes as they are.
DwgRsResult dwg_rs_decode(const uint8_t* coded, size_t codewords, size_t data_bytes, uint8_t* out,
                          DwgRsCode code = DwgRsCode::system_page);

}  // namespace dwgkit
