#pragma once
// The layout record of the text last measured (global data block XJPRTW):
// written by the width pass (SYMWID), read by the stroke drawing core for its
// over- and underlines and, through the section queries, by the TrueType
// output.
#include <cstdint>

// Engine texts are at most 256 characters; the record has room for 260.
inline constexpr int32_t kMaxTextLength = 256;
inline constexpr int32_t kLayoutEntries = 260;

// Over- or underline sections of the code-free text: boundaries in
// increasing order, odd entries section starts (the first character), even
// entries section ends (the position just after the last character). An odd
// count leaves the last section open to the end of the text.
struct LineSections {
  int32_t count = 0;
  int32_t bounds[kLayoutEntries] = {};
  int32_t bound(int32_t i) const { return bounds[i - 1]; }
};

struct XjPrtwBlock {
  double end_x = 0.0;            // pen x at the end of the string (the width when below 0.01)
  int32_t first_char = 1;        // first measured character
  int32_t last_char = 0;         // characters processed by the width pass
  double char_ends[kLayoutEntries] = {};  // entry k: pen x after the k-th processed character
  LineSections under;
  LineSections over;
  LineSections strike;
  double& char_end(int32_t k) { return char_ends[k - 1]; }
};
extern XjPrtwBlock XJPRTW;
