#pragma once
// Test helper: a drawing fixture that writes and reads streams of words
// through the record layer on channel 13, one file at a time.
#include <cstring>
#include <string>
#include <vector>

#include "files/record_layer.h"
#include "files/testing/file_fixture.h"
#include "runtime/engine_channels.h"

// A vertex word with a bulge of 0.5.
inline constexpr int32_t kBulge = 370000000 + 5000000;

class StreamFixture : public DrawingFixture {
 protected:
  void open_for_writing(const std::string& name) {
    file_ = path(name);
    ASSERT_EQ(open_channel_replacing(13, file_), 0);
    int32_t p = 0;
    UBEGIN(p);
  }
  void finish_writing() {
    UFLBUF();
    ASSERT_TRUE(close_channel(13, 0));
  }
  void open_for_reading() {
    ASSERT_EQ(open_channel_existing(13, file_), 0);
    int32_t p = 999;
    UBEGIN(p);
  }
  // A file holding exactly these words.
  void write_words(const std::string& name, const std::vector<int32_t>& words) {
    open_for_writing(name);
    for (int32_t w : words) {
      int32_t v = w;
      UFILBF(v);
    }
    finish_writing();
  }
  // The data words of the stream as the file holds them (124 a record).
  std::vector<int32_t> stream_words() const {
    std::vector<int32_t> words;
    for (const RawRecord& r : records(file_)) words.insert(words.end(), r.begin(), r.begin() + 124);
    return words;
  }
  static std::vector<int32_t> dbl(double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return {static_cast<int32_t>(static_cast<uint32_t>(bits >> 32)), static_cast<int32_t>(static_cast<uint32_t>(bits))};
  }
  std::string file_;
};
