#include "platform/run_deflater.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <queue>
#include <utility>

namespace {

constexpr uint32_t kAdlerModulus = 65521;
// Bytes summed before the Adler sums are reduced: 255 * n * (n + 1) / 2 +
// (n + 1) * 65520 stays below 2^32 up to 5552, as zlib's own loop has it.
constexpr size_t kAdlerRun = 5552;

constexpr int kEndOfBlock = 256;
constexpr int kLiteralLengthCodes = 286;
constexpr int kDistanceCodes = 30;
constexpr int kCodeLengthCodes = 19;
constexpr int kMaxCodeBits = 15;
constexpr int kMaxCodeLengthBits = 7;
constexpr int kMaxCopy = 258;
constexpr int kMinCopy = 3;

// The length codes 257..285: the least length of each and its extra bits.
constexpr std::array<uint16_t, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// The order in which the code-length code's own lengths are sent.
constexpr std::array<uint8_t, kCodeLengthCodes> kCodeLengthOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                                   11, 4,  12, 3, 13, 2, 14, 1, 15};

// The length code (0..28, to add to 257) of each copy length 3..258.
struct LengthCodes {
  std::array<uint8_t, kMaxCopy + 1> code{};
  LengthCodes() {
    for (int c = 0; c < 29; ++c) {
      const int end = c + 1 < 29 ? kLengthBase[c + 1] : kMaxCopy + 1;
      for (int l = kLengthBase[c]; l < end && l <= kMaxCopy; ++l) code[l] = static_cast<uint8_t>(c);
    }
  }
};
const LengthCodes kLengthCodes;

// Huffman code lengths of at most limit bits for the symbols' counts. A
// symbol counted 0 gets no code. At least two symbols get codes, so that
// the code is complete (some inflaters refuse a lone code of one bit). When
// the tree grows too deep, the counts are halved (none falling to 0) and the
// tree is built again: flatter counts make a flatter tree.
std::vector<uint8_t> code_lengths(std::vector<uint32_t> counts, int limit) {
  const int n = static_cast<int>(counts.size());
  int used = 0;
  for (uint32_t c : counts) used += c > 0;
  for (int s = 0; used < 2 && s < n; ++s)
    if (counts[s] == 0) {
      counts[s] = 1;
      ++used;
    }
  std::vector<uint8_t> lengths(n, 0);
  for (;;) {
    // Leaves are nodes 0..n-1, inner nodes follow; ties go to the lower node.
    using Entry = std::pair<uint64_t, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
    std::vector<int> parent(2 * n, -1);
    for (int s = 0; s < n; ++s)
      if (counts[s] > 0) queue.emplace(counts[s], s);
    int next = n;
    while (queue.size() > 1) {
      const Entry a = queue.top();
      queue.pop();
      const Entry b = queue.top();
      queue.pop();
      parent[a.second] = parent[b.second] = next;
      queue.emplace(a.first + b.first, next++);
    }
    int deepest = 0;
    for (int s = 0; s < n; ++s) {
      if (counts[s] == 0) continue;
      int depth = 0;
      for (int at = s; parent[at] >= 0; at = parent[at]) ++depth;
      lengths[s] = static_cast<uint8_t>(depth);
      deepest = std::max(deepest, depth);
    }
    if (deepest <= limit) return lengths;
    for (uint32_t& c : counts)
      if (c > 0) c = (c + 1) / 2;
  }
}

// The canonical codes of the lengths, bit-reversed: deflate sends a Huffman
// code from its first bit on, and the bits go out from the lowest up.
std::vector<uint16_t> reversed_codes(const std::vector<uint8_t>& lengths) {
  std::array<uint16_t, kMaxCodeBits + 2> count{}, next{};
  for (uint8_t l : lengths) ++count[l];
  count[0] = 0;
  uint16_t code = 0;
  for (int bits = 1; bits <= kMaxCodeBits; ++bits) {
    code = static_cast<uint16_t>((code + count[bits - 1]) << 1);
    next[bits] = code;
  }
  std::vector<uint16_t> codes(lengths.size(), 0);
  for (size_t s = 0; s < lengths.size(); ++s) {
    const int bits = lengths[s];
    if (bits == 0) continue;
    uint16_t c = next[bits]++, r = 0;
    for (int i = 0; i < bits; ++i, c >>= 1) r = static_cast<uint16_t>((r << 1) | (c & 1));
    codes[s] = r;
  }
  return codes;
}

// The Adler sums over n bytes that all equal byte.
void adler_run(uint32_t& a, uint32_t& b, uint8_t byte, size_t n) {
  const uint64_t count = n % kAdlerModulus;
  const uint64_t old_a = a;
  const uint64_t triangle = static_cast<uint64_t>(n) * (n + 1) / 2 % kAdlerModulus;
  a = static_cast<uint32_t>((old_a + count * byte) % kAdlerModulus);
  b = static_cast<uint32_t>((b + count * old_a + triangle * byte) % kAdlerModulus);
}

void adler_bytes(uint32_t& a, uint32_t& b, const uint8_t* p, size_t n) {
  while (n > 0) {
    const size_t part = std::min(n, kAdlerRun);
    for (size_t i = 0; i < part; ++i) {
      a += p[i];
      b += a;
    }
    a %= kAdlerModulus;
    b %= kAdlerModulus;
    p += part;
    n -= part;
  }
}

// The end of the run of bytes equal to byte from p on, eight at a time.
size_t run_end(const uint8_t* p, size_t from, size_t size, uint8_t byte) {
  const uint64_t all = 0x0101010101010101ULL * byte;
  size_t i = from;
  while (i + 8 <= size) {
    uint64_t word;
    std::memcpy(&word, p + i, 8);
    const uint64_t differ = word ^ all;
    if (differ != 0) return i + static_cast<size_t>(__builtin_ctzll(differ) / 8);  // little-endian
    i += 8;
  }
  while (i < size && p[i] == byte) ++i;
  return i;
}

}  // namespace

RunDeflater::RunDeflater() : tokens_(new Token[kBlockTokens]) {
  // The zlib header: deflate with a 32 KB window, the fastest kind, no
  // preset dictionary; the two bytes are a multiple of 31 as read big-endian.
  out_ = {0x78, 0x01};
}

inline void RunDeflater::literal(uint8_t byte) {
  if (token_count_ == kBlockTokens) write_block(false);
  tokens_[token_count_++] = {byte, 0};
}

// Copies of length bytes from distance back, in pieces of 3..258 bytes.
void RunDeflater::copies(size_t length, uint16_t distance) {
  while (length > 0) {
    size_t piece = length;
    if (piece > kMaxCopy) piece = length - kMaxCopy >= kMinCopy ? kMaxCopy : length - kMinCopy;
    if (token_count_ == kBlockTokens) write_block(false);
    tokens_[token_count_++] = {static_cast<uint16_t>(piece), distance};
    length -= piece;
  }
}

void RunDeflater::add(const uint8_t* p, size_t size) {
  // Bytes not in a run of one byte are summed for Adler-32 as they are; runs
  // by their length. A run of one byte is taken from four equal bytes on, a
  // repeated pixel from three bytes that each equal the one three before:
  // both are told by their first bytes before the run's end is looked for.
  size_t plain_from = 0;
  size_t i = 0;
  while (i < size) {
    const uint8_t byte = p[i];
    if (i + kMinCopy < size && p[i + 1] == byte && p[i + 2] == byte && p[i + 3] == byte) {
      const size_t end = run_end(p, i + 1 + kMinCopy, size, byte);
      adler_bytes(adler_a_, adler_b_, p + plain_from, i - plain_from);
      adler_run(adler_a_, adler_b_, byte, end - i);
      literal(byte);
      copies(end - i - 1, 1);
      plain_from = i = end;
      continue;
    }
    if (i >= 3 && i + kMinCopy <= size && byte == p[i - 3] && p[i + 1] == p[i - 2] && p[i + 2] == p[i - 1]) {
      size_t k = i + kMinCopy;
      while (k < size && p[k] == p[k - 3]) ++k;
      copies(k - i, 3);
      i = k;
      continue;
    }
    literal(byte);
    ++i;
  }
  adler_bytes(adler_a_, adler_b_, p + plain_from, size - plain_from);
}

void RunDeflater::add_repeated(uint8_t byte, size_t count) {
  adler_run(adler_a_, adler_b_, byte, count);
  if (count < 1 + kMinCopy) {
    for (size_t i = 0; i < count; ++i) literal(byte);
    return;
  }
  literal(byte);
  copies(count - 1, 1);
}

void RunDeflater::finish() {
  if (finished_) return;
  write_block(true);
  flush_bits();
  const uint32_t adler = (adler_b_ << 16) | adler_a_;
  for (int shift = 24; shift >= 0; shift -= 8) out_.push_back(static_cast<uint8_t>(adler >> shift));
  finished_ = true;
}

std::vector<uint8_t> RunDeflater::take_output() {
  std::vector<uint8_t> taken;
  taken.swap(out_);
  return taken;
}

void RunDeflater::flush_bits() {
  if (bit_count_ > 0) out_.push_back(static_cast<uint8_t>(bit_buffer_));
  bit_buffer_ = 0;
  bit_count_ = 0;
}

namespace {

// Bits sent from the lowest up into a stretch of bytes known to be large
// enough, four bytes at a time; fewer than 32 bits are held between sends.
struct BitWriter {
  uint8_t* at;
  uint64_t buffer;
  int count;

  void put(uint32_t bits, int n) {
    buffer |= static_cast<uint64_t>(bits) << count;
    count += n;
    if (count >= 32) {
      const uint32_t word = static_cast<uint32_t>(buffer);
      const uint8_t bytes[4] = {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8),
                                static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 24)};
      std::memcpy(at, bytes, 4);
      at += 4;
      buffer >>= 32;
      count -= 32;
    }
  }
  // Sends the whole bytes held; fewer than 8 bits stay.
  void whole_bytes() {
    for (; count >= 8; count -= 8, buffer >>= 8) *at++ = static_cast<uint8_t>(buffer);
  }
};

// The most bytes a block of n codes can take: at most 35 bits a code (a
// length of 15 bits and 5 extra, a distance of 15), the end of the block,
// and the code tables (at most 316 lengths of 7 + 7 bits, 19 of 3, 17 bits
// of counts), with the bits held before it.
size_t block_bound(size_t n) { return (n * 35 + 15 + 316 * 14 + 19 * 3 + 17 + 7) / 8 + 8; }

}  // namespace

// One block with Huffman codes made for its tokens (RFC 1951, 3.2.7).
void RunDeflater::write_block(bool last) {
  const Token* const tokens = tokens_.get();
  const size_t token_count = token_count_;
  std::vector<uint32_t> literal_counts(kLiteralLengthCodes, 0), distance_counts(kDistanceCodes, 0);
  for (size_t i = 0; i < token_count; ++i) {
    const Token& t = tokens[i];
    if (t.distance == 0) {
      ++literal_counts[t.value];
    } else {
      ++literal_counts[257 + kLengthCodes.code[t.value]];
      ++distance_counts[t.distance - 1];  // distances 1..4 are codes 0..3, without extra bits
    }
  }
  literal_counts[kEndOfBlock] = 1;
  const std::vector<uint8_t> literal_lengths = code_lengths(literal_counts, kMaxCodeBits);
  const std::vector<uint8_t> distance_lengths = code_lengths(distance_counts, kMaxCodeBits);
  const std::vector<uint16_t> literal_codes = reversed_codes(literal_lengths);
  const std::vector<uint16_t> distance_codes = reversed_codes(distance_lengths);

  int literal_sent = kLiteralLengthCodes;
  while (literal_sent > 257 && literal_lengths[literal_sent - 1] == 0) --literal_sent;
  int distance_sent = kDistanceCodes;
  while (distance_sent > 1 && distance_lengths[distance_sent - 1] == 0) --distance_sent;

  // Both tables' lengths as one sequence, runs shortened by codes 16 (the
  // last length again 3-6 times), 17 (3-10 zeros) and 18 (11-138 zeros).
  std::vector<uint8_t> all(literal_lengths.begin(), literal_lengths.begin() + literal_sent);
  all.insert(all.end(), distance_lengths.begin(), distance_lengths.begin() + distance_sent);
  struct LengthCode {
    uint8_t symbol, extra;
  };
  std::vector<LengthCode> sequence;
  for (size_t i = 0; i < all.size();) {
    const uint8_t length = all[i];
    size_t run = 1;
    while (i + run < all.size() && all[i + run] == length) ++run;
    i += run;
    if (length == 0) {
      while (run >= 11) {
        const size_t take = std::min<size_t>(run, 138);
        sequence.push_back({18, static_cast<uint8_t>(take - 11)});
        run -= take;
      }
      if (run >= 3) {
        sequence.push_back({17, static_cast<uint8_t>(run - 3)});
        run = 0;
      }
    } else {
      sequence.push_back({length, 0});
      --run;
      while (run >= 3) {
        const size_t take = std::min<size_t>(run, 6);
        sequence.push_back({16, static_cast<uint8_t>(take - 3)});
        run -= take;
      }
    }
    for (; run > 0; --run) sequence.push_back({length, 0});
  }
  std::vector<uint32_t> sequence_counts(kCodeLengthCodes, 0);
  for (const LengthCode& c : sequence) ++sequence_counts[c.symbol];
  const std::vector<uint8_t> sequence_lengths = code_lengths(sequence_counts, kMaxCodeLengthBits);
  const std::vector<uint16_t> sequence_codes = reversed_codes(sequence_lengths);
  int sequence_sent = kCodeLengthCodes;
  while (sequence_sent > 4 && sequence_lengths[kCodeLengthOrder[sequence_sent - 1]] == 0) --sequence_sent;

  // Each copy length's code and extra bits as one piece of at most 20 bits.
  std::array<uint32_t, kMaxCopy + 1> length_bits{};
  std::array<uint8_t, kMaxCopy + 1> length_count{};
  for (int l = kMinCopy; l <= kMaxCopy; ++l) {
    const int code = kLengthCodes.code[l];
    length_bits[l] = literal_codes[257 + code] |
                     static_cast<uint32_t>(l - kLengthBase[code]) << literal_lengths[257 + code];
    length_count[l] = static_cast<uint8_t>(literal_lengths[257 + code] + kLengthExtra[code]);
  }

  const size_t start = out_.size();
  out_.resize(start + block_bound(token_count));
  BitWriter w{out_.data() + start, bit_buffer_, bit_count_};
  w.put(last ? 1 : 0, 1);
  w.put(2, 2);  // dynamic Huffman codes
  w.put(static_cast<uint32_t>(literal_sent - 257), 5);
  w.put(static_cast<uint32_t>(distance_sent - 1), 5);
  w.put(static_cast<uint32_t>(sequence_sent - 4), 4);
  for (int i = 0; i < sequence_sent; ++i) w.put(sequence_lengths[kCodeLengthOrder[i]], 3);
  for (const LengthCode& c : sequence) {
    w.put(sequence_codes[c.symbol], sequence_lengths[c.symbol]);
    if (c.symbol == 16) w.put(c.extra, 2);
    if (c.symbol == 17) w.put(c.extra, 3);
    if (c.symbol == 18) w.put(c.extra, 7);
  }

  for (size_t i = 0; i < token_count; ++i) {
    const Token t = tokens[i];
    if (t.distance == 0) {
      w.put(literal_codes[t.value], literal_lengths[t.value]);
      continue;
    }
    w.put(length_bits[t.value], length_count[t.value]);
    w.put(distance_codes[t.distance - 1], distance_lengths[t.distance - 1]);
  }
  w.put(literal_codes[kEndOfBlock], literal_lengths[kEndOfBlock]);
  w.whole_bytes();
  out_.resize(static_cast<size_t>(w.at - out_.data()));
  bit_buffer_ = w.buffer;
  bit_count_ = w.count;
  token_count_ = 0;
}
