#pragma once
// The lowest layer of the DXF front end: group code / value pairs (tags) from
// an ASCII or a binary DXF file, with values typed by their group code.
//
// ASCII: a code line and a value line, each ended by LF, CR LF, CR or LF CR;
// blanks around numbers are ignored. Binary: after the 22-byte sentinel, group
// codes of one byte (255 escapes a 2-byte code; R12) or of two bytes (R13 and
// later), strings NUL-ended, reals 8 bytes, integers 2, 4 or 8 bytes by code,
// booleans (290-299) one byte, binary chunks a length byte and the bytes.
#include <cstdint>
#include <string>
#include <string_view>

#include "dwgkit/dxf_tag_scan.h"
#include "dwgkit/group.h"
#include "dwgkit/paged_file.h"

namespace dwgkit {

struct Tag {
  int32_t code = 0;
  ValueType type = ValueType::Text;
  bool bad_value = false;  // a number or handle that could not be read (value 0)
  double real = 0;
  int64_t integer = 0;  // also a handle's value
  // Text and Binary (and a value that could not be read): a view of the
  // file's page or of the reader's buffer, valid until the next read (a tag
  // delivered again after unget(t) keeps it).
  std::string_view text;
};

class DxfTagReader {
 public:
  // Sniffs the kind (binary when the file starts with the binary sentinel).
  explicit DxfTagReader(paged_file& f);
  bool binary() const { return binary_; }

  enum class Status { Ok, End, BadCode, TooLong };
  // Reads the next tag. End at the end of the file; BadCode when a group code
  // could not be read (the reader then stands after the bad line: call
  // resync()); TooLong for an ASCII line over the length limit.
  Status next(Tag& t) {
    if (!again_ && !binary_ && tag_in_page(t)) return Status::Ok;
    return next_other(t);
  }
  // Tags read in a run straight from the page: each read moves the run on,
  // and the reader's place (its position in the file and its line count)
  // is brought up to date only when the run is closed, not after each tag.
  // While a run is open nothing else may read from the reader or ask for
  // its place or position.
  struct PageRun {
    const unsigned char* at = nullptr;   // where the next tag begins
    const unsigned char* end = nullptr;  // the page's end
    int64_t tags = 0;                    // tags read since the run was opened
  };
  // Opens a run at the next tag; false (no run) where next() would not read
  // it from the page: a tag given back, a binary file.
  bool open_run(PageRun& run) const {
    if (again_ || binary_) return false;
    run.at = f_.pointer;
    run.end = run.at + f_.left;
    run.tags = 0;
    return true;
  }
  // The reader's place after the run's tags, as reading each by next()
  // leaves it.
  void close_run(const PageRun& run) {
    f_.left -= int32_t(run.at - f_.pointer);
    f_.pointer = const_cast<unsigned char*>(run.at);
    if (run.tags != 0) {
      line_ += 2 * run.tags;
      tag_line_ = line_ - 1;
    }
  }
  // The run's next tag when it is a real of the given code (a y or z of a
  // point) in the common form that tag_in_page reads: its value, the tag
  // read as next() reads it (never to be given back by unget()); false,
  // with nothing read, for any other tag.
  [[gnu::always_inline]] static inline bool real_in_run(PageRun& run, int32_t code, double& value);
  // The run's next tag when it is one next() reads straight from the page:
  // Number when its code is one that plain[] marks (a code below
  // dxf_scan::kListedCodes of a numeric type) and its value a number in
  // the plain form (its code and number given, never to be given back by
  // unget()), Tag for another such tag (given in t as next() gives it);
  // None, with nothing read, for any other (next() reads it).
  enum class InPage { None, Number, Tag };
  [[gnu::always_inline]] static inline InPage group_in_run(PageRun& run, const bool* plain, uint32_t& code,
                                                           dxf_scan::PlainNumber& n, Tag& t);
  // The tag last read (t) is delivered again by the next call.
  void unget(const Tag& t) {
    last_ = t;
    again_ = true;
  }
  // ASCII: skips lines until a line "0" followed by a name; true when found
  // (the next tag read is that 0). Binary files cannot be resynchronised.
  bool resync();
  // Where the last tag began: "line 12" (ASCII) or "byte 345" (binary).
  std::string place() const;
  int64_t position() const { return paged_tell(&f_); }
  // The raw text of the last bad code line.
  std::string_view bad_line() const { return bad_; }

 private:
  paged_file& f_;
  bool binary_ = false;
  bool two_byte_codes = true;
  bool again_ = false;
  int64_t line_ = 0;        // lines read (ASCII)
  int64_t tag_line_ = 0;    // line of the last tag's code
  int64_t tag_offset_ = 0;  // byte of the last tag's code (binary)
  std::string buffers_[2];
  int which_ = 0;
  std::string code_line_;
  std::string bad_;
  Tag last_;

  bool read_line(std::string& out);  // false at the end of the file
  bool line_in_page(std::string_view& out);
  void take_line(const unsigned char* after);
  [[gnu::always_inline]] inline bool tag_in_page(Tag& t);
  // The value line at q (end: the page's end) of a tag of the code: t as
  // tag_in_page gives it and the position past the line; null for a value
  // tag_in_page does not read.
  [[gnu::always_inline]] static inline const unsigned char* value_in_page(uint32_t code, const unsigned char* q,
                                                                          const unsigned char* end, Tag& t);
  [[gnu::always_inline]] void take_tag(const unsigned char* start, const unsigned char* after) {
    f_.left -= int32_t(after - start);
    f_.pointer = const_cast<unsigned char*>(after);
    tag_line_ = line_ + 1;
    line_ += 2;
  }
  Status next_other(Tag& t);
  Status next_ascii(Tag& t);
  Status next_binary(Tag& t);
  void type_ascii_value(Tag& t, std::string_view value);
  static void encode_control_characters(std::string& value);
};

// Parses a hexadecimal handle ("1F"); false when the text is no hex number.
bool parse_hex_handle(std::string_view text, uint64_t& out);

// The common tag read straight from the page in one pass: a code line of
// blanks and digits (a code DXF lists), and a value line in the page too: a
// number in the plain form, a text or a handle, the text a view of the page.
// It gives what the general path gives. False, with nothing consumed, for
// any other tag.
inline bool DxfTagReader::tag_in_page(Tag& t) {
  using dxf_scan::kCodeTypes;
  const unsigned char* const start = f_.pointer;
  const unsigned char* const end = start + f_.left;
  uint32_t code;
  const unsigned char* q = dxf_scan::plain_code(start, end, dxf_scan::kListedCodes, code);
  if (q != nullptr) q = value_in_page(code, q, end, t);
  if (q == nullptr) return false;
  take_tag(start, q);
  return true;
}

inline const unsigned char* DxfTagReader::value_in_page(uint32_t code, const unsigned char* q,
                                                        const unsigned char* end, Tag& t) {
  using dxf_scan::kCodeTypes;
  const ValueType type = kCodeTypes.type[code];
  t = Tag{};
  t.code = int32_t(code);
  t.type = type;
  switch (type) {
    case ValueType::Real:
    case ValueType::Point: {
      dxf_scan::PlainNumber n;
      q = dxf_scan::plain_number(q, end, n);
      if (q == nullptr) return nullptr;
      t.real = dxf_scan::plain_real(n);
      break;
    }
    case ValueType::Integer:
    case ValueType::Boolean: {
      dxf_scan::PlainNumber n;
      q = dxf_scan::plain_number(q, end, n);
      if (q == nullptr) return nullptr;
      t.integer = dxf_scan::plain_integer(n);
      break;
    }
    case ValueType::Text:
    case ValueType::Handle: {
      const unsigned char* e = dxf_scan::line_end(q);
      if (end - e < 2) return nullptr;
      t.text = std::string_view(reinterpret_cast<const char*>(q), size_t(e - q));
      if (type == ValueType::Handle) {
        uint64_t h = 0;
        t.bad_value = !parse_hex_handle(t.text, h);
        t.integer = int64_t(h);
      }
      q = dxf_scan::past_line_end(e);
      break;
    }
    case ValueType::Binary: return nullptr;
  }
  return q;
}

inline bool DxfTagReader::real_in_run(PageRun& run, int32_t code, double& value) {
  uint32_t read_code;
  const unsigned char* q = dxf_scan::plain_code(run.at, run.end, dxf_scan::kListedCodes, read_code);
  if (q == nullptr || int32_t(read_code) != code || dxf_scan::kCodeTypes.type[read_code] != ValueType::Real) return false;
  dxf_scan::PlainNumber n;
  q = dxf_scan::plain_number(q, run.end, n);
  if (q == nullptr) return false;
  value = dxf_scan::plain_real(n);
  run.at = q;
  ++run.tags;
  return true;
}

inline DxfTagReader::InPage DxfTagReader::group_in_run(PageRun& run, const bool* plain, uint32_t& code,
                                                       dxf_scan::PlainNumber& n, Tag& t) {
  const unsigned char* q = dxf_scan::plain_code(run.at, run.end, dxf_scan::kListedCodes, code);
  if (q == nullptr) return InPage::None;
  InPage got = InPage::Number;
  if (plain[code]) {
    q = dxf_scan::plain_number(q, run.end, n);
  } else {
    q = value_in_page(code, q, run.end, t);
    got = InPage::Tag;
  }
  if (q == nullptr) return InPage::None;
  run.at = q;
  ++run.tags;
  return got;
}

}  // namespace dwgkit
