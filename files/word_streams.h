#pragma once
// The two word streams of the record layer as one value, so that a section
// written or read the same way in drawing files (U routines) and block files
// (V routines) has one writer and one reader.
#include <cstdint>

#include "files/record_layer.h"

struct WordStream {
  void (*put_word)(int32_t&);
  void (*put_double)(double&);
  void (*get_word)(int32_t&);
  void (*get_double)(double&);
  bool block;  // the block-file stream
  void (*put_text_words)(int32_t&, TextRef);
  void (*get_text_words)(int32_t&, TextRef);

  void put(int32_t w) const { put_word(w); }
  void put2(double d) const { put_double(d); }
  int32_t get() const {
    int32_t w = 0;
    get_word(w);
    return w;
  }
  // n words of text, four characters a word (blank padded).
  void put_text(int32_t n, TextRef text) const { put_text_words(n, text); }
  void get_text(int32_t n, TextRef text) const { get_text_words(n, text); }
  double get2() const {
    double d = 0.0;
    get_double(d);
    return d;
  }
};

// Words that len characters of text fill, four characters a word.
inline int32_t text_words(int32_t len) { return (len - 1) / 4 + 1; }

// Entity kinds as the counts of XJCONT number them.
inline constexpr int32_t kLineKind = 2, kCurveKind = 3, kCircleKind = 4;

// A vertex word from here on (in size) is a bulge word.
inline constexpr int32_t kFirstBulge = 350000000;

inline constexpr WordStream kDrawingStream{UFILBF, UFILB2, UGETBF, UGETB2, false, CHINFL, INCHFL};
inline constexpr WordStream kBlockStream{VFILBF, VFILB2, VGETBF, VGETB2, true, CHINVL, INCHVL};
