#pragma once
// Engine text: 8-bit bytes (Windows-1252 as drawings deliver them), blank-padded
// to a fixed length. Engine routines receive a TextRef, which names a buffer
// owned by the caller together with its full length; the meaningful length of
// the text travels beside it as an explicit int32_t where a routine needs one.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

class TextRef {
 public:
  TextRef(char* data, int32_t size) : data_(data), size_(size < 0 ? 0 : size) {}

  char* data() const { return data_; }
  int32_t size() const { return size_; }

  // Character i, counted from 1 as the engine counts.
  char& at(int32_t i) const { return data_[i - 1]; }

  // The whole buffer, blanks included.
  std::string_view view() const { return {data_, static_cast<size_t>(size_)}; }
  // The first n characters (clamped to the buffer).
  std::string_view prefix(int32_t n) const {
    if (n < 0) n = 0;
    if (n > size_) n = size_;
    return {data_, static_cast<size_t>(n)};
  }
  // The text without trailing blanks; empty when all blank.
  std::string_view trimmed() const {
    int32_t n = size_;
    // Eight blanks at a time first: most engine texts are short names in
    // buffers of 256.
    constexpr uint64_t kEightBlanks = 0x2020202020202020ULL;
    while (n >= 8) {
      uint64_t word;
      std::memcpy(&word, data_ + n - 8, sizeof word);
      if (word != kEightBlanks) break;
      n -= 8;
    }
    while (n > 0 && data_[n - 1] == ' ') --n;
    return {data_, static_cast<size_t>(n)};
  }
  std::string str() const { return std::string(trimmed()); }

  void fill_blank() const { std::memset(data_, ' ', static_cast<size_t>(size_)); }
  // Copies s in, cut to the buffer, padded with blanks.
  void assign(std::string_view s) const {
    size_t n = s.size() < static_cast<size_t>(size_) ? s.size() : static_cast<size_t>(size_);
    std::memcpy(data_, s.data(), n);
    std::memset(data_ + n, ' ', static_cast<size_t>(size_) - n);
  }
  // A view of characters first..first+count-1 (1-based), clamped to the buffer.
  TextRef sub(int32_t first, int32_t count) const {
    if (first < 1) first = 1;
    if (first > size_ + 1) first = size_ + 1;
    int32_t room = size_ - (first - 1);
    if (count > room) count = room;
    return TextRef(data_ + (first - 1), count);
  }

 private:
  char* data_;
  int32_t size_;
};

// Storage for an engine text of N characters, blank at creation.
template <int32_t N>
struct FixedText {
  static_assert(N > 0);
  char c[N];

  FixedText() { std::memset(c, ' ', N); }
  FixedText(std::string_view s) { ref().assign(s); }  // NOLINT: engine texts are built from literals

  TextRef ref() { return TextRef(c, N); }
  operator TextRef() { return ref(); }  // NOLINT: lets engine calls take the buffer directly
  static constexpr int32_t size() { return N; }
  std::string_view view() const { return {c, N}; }
  std::string str() const { return std::string(TextRef(const_cast<char*>(c), N).trimmed()); }
  void assign(std::string_view s) { ref().assign(s); }
};
