#pragma once
// A zlib stream (RFC 1950 around RFC 1951 deflate) made for the filtered rows
// of a drawing's PNG: mostly zeros, with short stretches where a line or a
// text crosses. Bytes are coded as literals, as runs of one byte (copies at
// distance 1) and as runs of one three-byte pixel (copies at distance 3),
// found within the row handed in, never by searching earlier rows; each
// block of at most kBlockTokens codes gets Huffman codes of its own (dynamic
// blocks). A row of zeros costs a few dozen codes instead of a pass of the
// general compressor over every byte, and the Adler-32 check is carried
// along by runs, not byte by byte. Any inflater reads the stream; the bytes
// are exactly those added.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class RunDeflater {
 public:
  RunDeflater();

  // Codes the bytes as the stream's next ones.
  void add(const uint8_t* bytes, size_t size);
  // Codes count bytes that all equal byte, at once.
  void add_repeated(uint8_t byte, size_t count);
  // Ends the stream: the last block and the Adler-32 check. Nothing may be
  // added after it.
  void finish();

  // The compressed bytes made so far and not yet taken; take_output empties
  // it (the caller writes them out as they come, in chunks of its choice).
  size_t pending_output() const { return out_.size(); }
  std::vector<uint8_t> take_output();

  // Codes held back for the next block (at most this many).
  static constexpr size_t kBlockTokens = 1 << 15;

 private:
  // A literal byte (distance 0) or a copy of 3..258 bytes from distance 1 or 3.
  struct Token {
    uint16_t value;  // the byte, or the copy's length
    uint16_t distance;
  };
  void literal(uint8_t byte);
  void copies(size_t length, uint16_t distance);
  void write_block(bool last);
  void flush_bits();

  // The block's codes so far: a fixed array, filled without a capacity check
  // per code.
  std::unique_ptr<Token[]> tokens_;
  size_t token_count_ = 0;
  std::vector<uint8_t> out_;
  uint64_t bit_buffer_ = 0;
  int bit_count_ = 0;
  uint32_t adler_a_ = 1, adler_b_ = 0;
  bool finished_ = false;
};
