#include "dwgkit/dxf_tags.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace dwgkit {
namespace {

constexpr char kBinarySentinel[] = "AutoCAD Binary DXF\r\n\x1a";  // and a NUL: 22 bytes
constexpr size_t kSentinelLength = 22;
constexpr size_t kMaxLine = size_t(1) << 20;  // no sound DXF value comes near this

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && is_blank(s[b])) ++b;
  while (e > b && is_blank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

using dxf_scan::PlainNumber;
using dxf_scan::plain_real;

// The plain form (dxf_tag_scan.h) in a line read whole; false for any other
// form (the caller then uses the general parser).
bool scan_plain(std::string_view s, PlainNumber& n) {
  size_t i = 0;
  const size_t size = s.size();
  while (i < size && s[i] == ' ') ++i;
  if (i < size && s[i] == '-') {
    n.negative = true;
    ++i;
  }
  int digits = 0;
  for (; i < size; ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      if (++digits > 15) return false;
      n.mantissa = n.mantissa * 10 + (c - '0');
      if (n.has_point) ++n.fraction_digits;
    } else if (c == '.' && !n.has_point) {
      n.has_point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  while (i < size && s[i] == ' ') ++i;
  return i == size;
}

bool parse_plain_int(std::string_view s, int64_t& out) {
  PlainNumber n;
  if (!scan_plain(s, n) || n.has_point) return false;
  out = n.negative ? -n.mantissa : n.mantissa;
  return true;
}

bool parse_plain_real(std::string_view s, double& out) {
  PlainNumber n;
  if (!scan_plain(s, n)) return false;
  out = plain_real(n);
  return true;
}

bool parse_int(std::string_view s, int64_t& out) {
  if (parse_plain_int(s, out)) return true;
  s = trim(s);
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool parse_real(std::string_view s, double& out) {
  if (parse_plain_real(s, out)) return true;
  s = trim(s);
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  if (r.ec == std::errc::result_out_of_range) return false;
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

// A whole number from text that may be written as a real ("1.0").
bool parse_integer_value(std::string_view s, int64_t& out) {
  if (parse_int(s, out)) return true;
  double d;
  if (!parse_real(s, d) || d < -9.2e18 || d > 9.2e18) return false;
  out = int64_t(d);
  return true;
}

// Hex digit values by byte; -1 for bytes that are no hex digit.
struct HexTable {
  int8_t value[256];
  constexpr HexTable() : value{} {
    for (int i = 0; i < 256; ++i) value[i] = -1;
    for (int i = 0; i < 10; ++i) value['0' + i] = int8_t(i);
    for (int i = 0; i < 6; ++i) {
      value['a' + i] = int8_t(10 + i);
      value['A' + i] = int8_t(10 + i);
    }
  }
};
constexpr HexTable kHex;

inline int hex_digit(char c) { return kHex.value[static_cast<unsigned char>(c)]; }

inline ValueType code_type(int32_t code) { return value_type_of_code(code); }

// Bytes of an integer value in binary DXF by its group code.
int binary_integer_size(int32_t code) {
  if (code >= 90 && code <= 99) return 4;
  if (code >= 160 && code <= 169) return 8;
  if (code >= 290 && code <= 299) return 1;  // booleans
  if ((code >= 420 && code <= 429) || (code >= 440 && code <= 459) || code == 1071) return 4;
  return 2;
}

}  // namespace

bool parse_hex_handle(std::string_view text, uint64_t& out) {
  text = trim(text);
  if (text.empty() || text.size() > 16) return false;
  uint64_t v = 0;
  for (char c : text) {
    int d = hex_digit(c);
    if (d < 0) return false;
    v = (v << 4) | uint64_t(d);
  }
  out = v;
  return true;
}

DxfTagReader::DxfTagReader(paged_file& f) : f_(f) {
  paged_seek(&f_, 0, 0);
  unsigned char head[kSentinelLength + 2] = {};
  size_t n = paged_read_bytes(head, sizeof head, &f_);
  if (n >= kSentinelLength && std::memcmp(head, kBinarySentinel, kSentinelLength - 1) == 0 &&
      head[kSentinelLength - 1] == 0) {
    binary_ = true;
    // R12 writes the first code (0) as one byte, later versions as two.
    two_byte_codes = n >= kSentinelLength + 2 && head[kSentinelLength] == 0 && head[kSentinelLength + 1] == 0;
    paged_seek(&f_, int64_t(kSentinelLength), 0);
    return;
  }
  paged_seek(&f_, 0, 0);
  if (n >= 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF) paged_seek(&f_, 3, 0);  // UTF-8 mark
}

std::string DxfTagReader::place() const {
  return binary_ ? "byte " + std::to_string(tag_offset_) : "line " + std::to_string(tag_line_);
}

// A line whose end (and the byte after its end) lies in the current page is
// taken as a view of the page; any other line goes through read_line.
bool DxfTagReader::line_in_page(std::string_view& out) {
  const unsigned char* p = f_.pointer;
  const unsigned char* q = dxf_scan::line_end(p);
  if (p + f_.left - q < 2) return false;
  out = std::string_view(reinterpret_cast<const char*>(p), size_t(q - p));
  take_line(dxf_scan::past_line_end(q));
  return true;
}

bool DxfTagReader::read_line(std::string& out) {
  std::string_view line;
  if (line_in_page(line)) {
    out.assign(line);
    return true;
  }
  out.clear();
  bool any = false;
  for (;;) {
    if (f_.left <= 0) {
      int c = paged_getc_slow(&f_);
      if (f_.eof) {
        if (any) ++line_;
        return any;
      }
      paged_ungetc(c, &f_);
    }
    any = true;
    const unsigned char* p = f_.pointer;
    const unsigned char* end = p + f_.left;
    // The line ends at the first LF or CR of the page.
    auto* lf = static_cast<const unsigned char*>(std::memchr(p, '\n', size_t(end - p)));
    const unsigned char* stop = lf ? lf : end;
    auto* cr = static_cast<const unsigned char*>(std::memchr(p, '\r', size_t(stop - p)));
    const unsigned char* q = cr ? cr : stop;
    out.append(reinterpret_cast<const char*>(p), size_t(q - p));
    f_.left -= int32_t(q - p);
    f_.pointer += (q - p);
    if (q < end) {
      int c = *q;
      ++f_.pointer;
      --f_.left;
      int other = c == '\r' ? '\n' : '\r';
      if (f_.left > 0) {
        if (*f_.pointer == other) {
          ++f_.pointer;
          --f_.left;
        }
      } else {
        int d = paged_getc(&f_);
        if (f_.eof) {
          f_.eof = false;
          f_.left = 0;
        } else if (d != other) {
          paged_ungetc(d, &f_);
        }
      }
      ++line_;
      return true;
    }
    if (out.size() > kMaxLine) {
      ++line_;
      return true;  // the caller sees the length
    }
  }
}

// Consumes the current line up to after, the position after its line end.
void DxfTagReader::take_line(const unsigned char* after) {
  f_.left -= int32_t(after - f_.pointer);
  f_.pointer = const_cast<unsigned char*>(after);
  ++line_;
}

// Any tag but the common one of an ASCII file, and a tag delivered again.
DxfTagReader::Status DxfTagReader::next_other(Tag& t) {
  if (again_) {
    again_ = false;
    t = last_;
    return Status::Ok;
  }
  return binary_ ? next_binary(t) : next_ascii(t);
}

// The general path of an ASCII tag: a line that reaches past the page, and
// any form of code or value.
DxfTagReader::Status DxfTagReader::next_ascii(Tag& t) {
  // The code line is used up here, so a view of the page does for it.
  std::string_view code_text;
  if (!line_in_page(code_text)) {
    if (!read_line(code_line_)) return Status::End;
    code_text = code_line_;
  }
  tag_line_ = line_;
  if (code_text.size() > kMaxLine) return Status::TooLong;
  int64_t code;
  if (!parse_int(code_text, code) || code < -32768 || code > 32767) {
    bad_ = std::string(code_text.substr(0, 40));
    return Status::BadCode;
  }
  t = Tag{};
  t.code = int32_t(code);
  t.type = code_type(t.code);
  // A value whose line lies in the page is read from a view of the page (a
  // text stays such a view); any other value, and a binary chunk (whose hex
  // is turned into bytes in place), is kept in a buffer, valid until the
  // next but one read.
  std::string_view value;
  if (t.type != ValueType::Binary && line_in_page(value)) {
    type_ascii_value(t, value);
    return Status::Ok;
  }
  std::string& buffer = buffers_[which_];
  which_ ^= 1;
  if (!read_line(buffer)) return Status::End;  // a code without its value: cut short
  if (buffer.size() > kMaxLine) return Status::TooLong;
  type_ascii_value(t, buffer);
  return Status::Ok;
}

// ASCII files write a control character of a text as "^" and the letter 64
// above it ("^J" for a line feed), and DWG files keep that form; binary files
// hold the character itself. Binary texts are given in the same form, so
// that every kind of file delivers a text alike.
void DxfTagReader::encode_control_characters(std::string& value) {
  size_t count = 0;
  for (char c : value) count += static_cast<unsigned char>(c) < 0x20 ? 1 : 0;
  if (count == 0) return;
  std::string out;
  out.reserve(value.size() + count);
  for (char c : value) {
    if (static_cast<unsigned char>(c) < 0x20) {
      out += '^';
      out += char(c + '@');
    } else {
      out += c;
    }
  }
  value.swap(out);
}

void DxfTagReader::type_ascii_value(Tag& t, std::string_view value) {
  switch (t.type) {
    case ValueType::Text: t.text = value; break;
    case ValueType::Real:
    case ValueType::Point:
      t.bad_value = !parse_real(value, t.real);
      if (t.bad_value) t.text = value;
      break;
    case ValueType::Integer:
    case ValueType::Boolean:
      t.bad_value = !parse_integer_value(value, t.integer);
      if (t.bad_value) t.text = value;
      break;
    case ValueType::Handle: {
      uint64_t h = 0;
      t.bad_value = !parse_hex_handle(value, h);
      t.integer = int64_t(h);
      t.text = value;
      break;
    }
    case ValueType::Binary: {
      // Hex text into bytes, in place (the buffer is ours until the next but one read).
      std::string& buf = buffers_[which_ ^ 1];
      std::string_view hex = trim(value);
      size_t n = 0;
      bool ok = hex.size() % 2 == 0;
      for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        int hi = hex_digit(hex[i]), lo = hex_digit(hex[i + 1]);
        ok &= (hi | lo) >= 0;
        buf[n++] = char((unsigned(hi) << 4) | (unsigned(lo) & 15));
      }
      t.bad_value = !ok;
      t.text = std::string_view(buf.data(), ok ? n : 0);
      break;
    }
  }
}

DxfTagReader::Status DxfTagReader::next_binary(Tag& t) {
  tag_offset_ = paged_tell(&f_);
  unsigned char b[8];
  int32_t code;
  if (two_byte_codes) {
    if (paged_read_bytes(b, 2, &f_) < 2) return Status::End;
    code = int16_t(uint16_t(b[0] | (b[1] << 8)));
  } else {
    if (paged_read_bytes(b, 1, &f_) < 1) return Status::End;
    code = b[0];
    if (code == 255) {
      if (paged_read_bytes(b, 2, &f_) < 2) return Status::End;
      code = int16_t(uint16_t(b[0] | (b[1] << 8)));
    }
  }
  if (code < -5 || code > 1071) {
    bad_ = std::to_string(code);
    return Status::BadCode;
  }
  t = Tag{};
  t.code = code;
  t.type = code_type(code);
  std::string& buf = buffers_[which_];
  which_ ^= 1;
  auto read_string = [&]() -> Status {
    buf.clear();
    for (;;) {
      int c = paged_getc(&f_);
      if (f_.eof) return Status::End;
      if (c == 0) return Status::Ok;
      buf += char(c);
      if (buf.size() > kMaxLine) return Status::TooLong;
    }
  };
  switch (t.type) {
    case ValueType::Text: {
      Status s = read_string();
      if (s != Status::Ok) return s;
      encode_control_characters(buf);
      t.text = buf;
      break;
    }
    case ValueType::Handle: {
      Status s = read_string();
      if (s != Status::Ok) return s;
      uint64_t h = 0;
      t.bad_value = !parse_hex_handle(buf, h);
      t.integer = int64_t(h);
      t.text = buf;
      break;
    }
    case ValueType::Real:
    case ValueType::Point: {
      if (paged_read_bytes(b, 8, &f_) < 8) return Status::End;
      std::memcpy(&t.real, b, 8);
      if (!std::isfinite(t.real)) {
        t.real = 0;
        t.bad_value = true;
      }
      break;
    }
    case ValueType::Integer:
    case ValueType::Boolean: {
      int size = binary_integer_size(code);
      if (paged_read_bytes(b, size_t(size), &f_) < size_t(size)) return Status::End;
      if (size == 1) t.integer = b[0];
      else if (size == 2) t.integer = int16_t(uint16_t(b[0] | (b[1] << 8)));
      else if (size == 4) t.integer = int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
      else {
        uint64_t v = 0;
        for (int i = 7; i >= 0; --i) v = (v << 8) | b[i];
        t.integer = int64_t(v);
      }
      break;
    }
    case ValueType::Binary: {
      int n = paged_getc(&f_);
      if (f_.eof) return Status::End;
      buf.resize(size_t(n));
      if (paged_read_bytes(buf.data(), size_t(n), &f_) < size_t(n)) return Status::End;
      t.text = buf;
      break;
    }
  }
  return Status::Ok;
}

bool DxfTagReader::resync() {
  if (binary_) return false;
  again_ = false;
  std::string line;
  for (;;) {
    int64_t start = paged_tell(&f_);
    int64_t start_line = line_;
    if (!read_line(line)) return false;
    int64_t code;
    if (!parse_int(line, code) || code != 0) continue;
    int64_t after = paged_tell(&f_);
    int64_t after_line = line_;
    if (!read_line(line)) return false;
    std::string_view name = trim(line);
    bool is_name = !name.empty() && name.size() < 64;
    for (char c : name)
      if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) is_name = false;
    if (is_name) {
      paged_seek(&f_, start, 0);
      line_ = start_line;
      return true;
    }
    // The name line may itself be a "0" line: look again from there.
    paged_seek(&f_, after, 0);
    line_ = after_line;
  }
}

}  // namespace dwgkit
