// DWG objects outside the tables, as DXF writes them: DICTIONARY (also with
// a default), DICTIONARYVAR, XRECORD, LAYOUT, IMAGEDEF, RASTERVARIABLES,
// WIPEOUTVARIABLES, SORTENTSTABLE, MLINESTYLE and DBCOLOR (a colour-book colour). Other kinds are listed with their kind
// and common data.
#include <cstdio>
#include <vector>

#include "dwgkit/codepage.h"
#include "dwgkit/dwg_object_decoder.h"

namespace dwgkit {
namespace {

// How an XRECORD stores the value of a group code (as its DXF value type,
// with the integers' sizes).
enum class XValue { Text, Point, Real, Short, Long, LongLong, Byte, Chunk, HexHandle, Handle, Unknown };

// The order of the tests matters. Point codes are taken out first, because the ranges of reals,
// such as 10 to 59, include them as well. Code 5 is a handle written as hex text and so is left
// out of the text ranges on either side of it. A code that fits no range gives Unknown, on which
// the caller stops.
XValue xrecord_value(int32_t code) {
  if (is_point_code(code)) return XValue::Point;
  if ((code >= 0 && code <= 4) || (code >= 6 && code <= 9) || (code >= 100 && code <= 102) ||
      (code >= 300 && code <= 309) || (code >= 410 && code <= 419) || (code >= 430 && code <= 439) ||
      (code >= 470 && code <= 479) || code == 999 || (code >= 1000 && code <= 1003))
    return XValue::Text;
  if (code == 5 || code == 105 || (code >= 320 && code <= 329)) return XValue::HexHandle;
  if ((code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239) ||
      (code >= 460 && code <= 469) || (code >= 1010 && code <= 1059))
    return XValue::Real;
  if ((code >= 60 && code <= 79) || (code >= 170 && code <= 179) || (code >= 270 && code <= 279) ||
      (code >= 370 && code <= 389) || (code >= 400 && code <= 409) || (code >= 1060 && code <= 1070))
    return XValue::Short;
  if ((code >= 90 && code <= 99) || (code >= 420 && code <= 459) || code == 1071) return XValue::Long;
  if (code >= 160 && code <= 169) return XValue::LongLong;
  if (code >= 280 && code <= 299) return XValue::Byte;
  if ((code >= 310 && code <= 319) || code == 1004) return XValue::Chunk;
  if ((code >= 330 && code <= 369) || (code >= 390 && code <= 399) || code == 480 || code == 481 || code == 1005)
    return XValue::Handle;
  return XValue::Unknown;
}

}  // namespace

// A text inside XRECORD data: R2007 on a length and UTF-16 units, before a
// length byte, a code-page word and the bytes.
std::string DwgObjectDecoder::raw_text(DwgBits& s) {
  // Reads from the stream it is given, not from main_, because xrecord() works on a copy; damage
  // is marked on that copy too.
  std::string text;
  if (r2007_plus()) {
    // The cast keeps a length above 32767 from turning negative.
    const uint32_t n = uint16_t(s.rs());
    // Checked before the buffer is made, and in 64 bits so that the product cannot wrap: 100 units
    // need 1600 bits of what is left.
    if (uint64_t(n) * 16 > s.remaining()) {
      mark_damaged(s);
      return text;
    }
    std::u16string units(n, u'\0');
    for (uint32_t i = 0; i < n; ++i) units[i] = char16_t(uint16_t(s.rs()));
    TextEncoder(f_.container.code_page()).append_utf16(text, reinterpret_cast<const uint16_t*>(units.data()), n);
    return text;
  }
  const uint32_t n = s.rc();
  // The code-page word is read only to get past it; the bytes are returned as stored.
  s.rs();
  if (uint64_t(n) * 8 > s.remaining()) {
    mark_damaged(s);
    return text;
  }
  text.resize(n);
  s.bytes(reinterpret_cast<uint8_t*>(text.data()), n);
  return text;
}

// XRECORD data: pairs of a group code and its value, up to the given size.
void DwgObjectDecoder::xrecord(Record& r) {
  // The size counts bytes, hence the 8 bits an item in the check and the factor 8 for the end.
  const int32_t size = main_.bl();
  if (!fits(size, main_, 8)) return;
  const uint64_t end = main_.position() + uint64_t(size) * 8;
  // The values are read from a copy whose end is the end of the data, so a wrong length inside
  // cannot run on into the fields after it. main_ stays at the start of the data until it is moved
  // below.
  DwgBits data = main_;
  data.set_end(end);
  // The values are gathered apart because the cloning flag follows them in the stream but precedes
  // them in DXF. It also means that a damaged record gets none of them.
  Record values;
  while (data.position() < end && !data.damaged()) {
    const int16_t code = data.rs();
    switch (xrecord_value(code)) {
      case XValue::Text: values.add_text(code, raw_text(data)); break;
      case XValue::Point: {
        // Separate declarators are evaluated from left to right. Written as arguments of one call,
        // the three reads could happen in any order and mix up the coordinates.
        const double x = data.rd(), y = data.rd(), z = data.rd();
        values.add_point(code, x, y, z);
        break;
      }
      case XValue::Real: values.add_real(code, data.rd()); break;
      case XValue::Short: values.add_integer(code, data.rs()); break;
      case XValue::Long: values.add_integer(code, data.rl()); break;
      case XValue::LongLong: {
        // The low half comes first. The unsigned casts stop the low half from spreading its sign:
        // low 0xFFFFFFFF with high 0 gives 4294967295, not -1.
        const uint32_t low = uint32_t(data.rl()), high = uint32_t(data.rl());
        values.add_integer(code, int64_t((uint64_t(high) << 32) | low));
        break;
      }
      case XValue::Byte:
        // Codes 280 to 289 are small integers and 290 to 299 are booleans; both take one byte.
        if (code >= 290)
          values.add_bool(code, data.rc() != 0);
        else
          values.add_integer(code, data.rc());
        break;
      case XValue::Chunk: {
        // The length is one byte, so the buffer is at most 255 bytes and needs no check before it
        // is made.
        const uint32_t n = data.rc();
        std::string bytes(n, '\0');
        data.bytes(reinterpret_cast<uint8_t*>(bytes.data()), n);
        values.add_binary(code, bytes);
        break;
      }
      case XValue::HexHandle: {
        Handle h = 0;
        // Builds the handle digit by digit: "1F" gives 1, then 1 * 16 + 15 = 31. The first
        // character that is not a hex digit ends it, and an empty text gives 0.
        for (char c : raw_text(data)) {
          const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
          if (digit < 0) break;
          h = (h << 4) | Handle(digit);
        }
        values.add_handle(code, h);
        break;
      }
      case XValue::Handle: {
        // These handles lie among the data as full 64-bit numbers, low half first, so they are not
        // taken from the handle stream with ref().
        const uint32_t low = uint32_t(data.rl()), high = uint32_t(data.rl());
        values.add_handle(code, (Handle(high) << 32) | low);
        break;
      }
      // Without a type the length of the value is unknown, and so is the start of the next pair;
      // marking the damage ends the loop.
      case XValue::Unknown: mark_damaged(data); break;
    }
  }
  // The copy keeps its own damage mark, so it has to be carried over to main_ by hand.
  if (data.damaged()) {
    mark_damaged(main_);
    return;
  }
  // Goes to the stated end and not to where the loop stopped, because the field after the data is
  // found by the size.
  main_.set_position(end);
  const int32_t cloning = r2000_plus() ? main_.bs() : 0;
  r.add_text(100, "AcDbXrecord");
  r.add_integer(280, cloning);
  append_groups(r, values);
}

// DICTIONARY: its entries by name, each the handle of its object (360 when
// the dictionary owns them, 350 otherwise).
void DwgObjectDecoder::dictionary(Record& r, bool with_default) {
  const int32_t count = main_.bl();
  // R14 alone has this byte; unless it is read, every later field is out of step.
  if (version_ == DwgVersion::r14) main_.rc();
  int32_t cloning = 0;
  bool hard_owner = false;
  if (r2000_plus()) {
    cloning = main_.bs();
    hard_owner = main_.rc() != 0;
  }
  // Each entry needs a handle of at least 8 bits, so the handle stream limits the count. A count
  // that does not fit leaves the record without dictionary groups.
  if (!fits(count, handles_, 8)) return;
  r.add_text(100, "AcDbDictionary");
  if (hard_owner) r.add_integer(280, 1);
  r.add_integer(281, cloning);
  for (int32_t i = 0; i < count && !main_.damaged(); ++i) {
    // Name and handle come from two streams and are both read before an entry is dropped;
    // otherwise the next name would get this entry's handle.
    const std::string name = main_.tv();
    const Handle h = ref();
    if (h == 0 || name.empty()) continue;
    r.add_text(3, name);
    r.add_handle(hard_owner ? 360 : 350, h);
  }
  if (with_default) {
    r.add_text(100, "AcDbDictionaryWithDefault");
    // The default's handle follows those of the entries in the handle stream, so it can be read
    // only after the loop.
    r.add_handle(340, ref());
  }
}

// LAYOUT: its plot settings, then the layout's own data, in the order DXF
// writes their groups.
void DwgObjectDecoder::layout(Record& r) {
  // The stream's order is not that of DXF, so the plot settings are first read into variables and
  // then written. The reads must keep their order, also within a line.
  const std::string page = main_.tv(), printer = main_.tv();  // page set-up name, printer or configuration file
  const int32_t flags = main_.bs();
  double margins[6];
  for (double& m : margins) m = main_.bd();
  const std::string paper = main_.tv();
  const double plot_origin_x = main_.bd(), plot_origin_y = main_.bd();
  const int32_t units = main_.bs(), rotation = main_.bs(), plot_type = main_.bs();
  double window[4];
  for (double& w : window) w = main_.bd();
  // Up to R2000 the plot view is stored by name. Later files store a handle instead, which is read
  // past below, and group 6 is then empty.
  const std::string view = version_ <= DwgVersion::r2000 ? main_.tv() : std::string();
  const double numerator = main_.bd(), denominator = main_.bd();
  const std::string style_sheet = main_.tv();
  const int32_t scale_type = main_.bs();
  const double scale_factor = main_.bd(), origin_x = main_.bd(), origin_y = main_.bd();
  int32_t shade_plot[3] = {0, 0, 0};
  if (r2004_plus()) {
    for (int32_t& v : shade_plot) v = main_.bs();
    ref();  // plot view
  }
  if (r2007_plus()) ref();  // visual style
  r.add_text(100, "AcDbPlotSettings");
  r.add_text(1, page);
  r.add_text(2, printer);
  r.add_text(4, paper);
  r.add_text(6, view);
  for (int k = 0; k < 6; ++k) r.add_real(int16_t(40 + k), margins[k]);
  r.add_real(46, plot_origin_x);
  r.add_real(47, plot_origin_y);
  // The four window values go to two separate pairs of codes, 48 and 49, then 140 and 141.
  r.add_real(48, window[0]);
  r.add_real(49, window[1]);
  r.add_real(140, window[2]);
  r.add_real(141, window[3]);
  r.add_real(142, numerator);
  r.add_real(143, denominator);
  r.add_integer(70, flags);
  r.add_integer(72, units);
  r.add_integer(73, rotation);
  r.add_integer(74, plot_type);
  r.add_text(7, style_sheet);
  r.add_integer(75, scale_type);
  r.add_real(147, scale_factor);
  r.add_real(148, origin_x);
  r.add_real(149, origin_y);
  if (r2004_plus()) {
    r.add_integer(76, shade_plot[0]);
    r.add_integer(77, shade_plot[1]);
    r.add_integer(78, shade_plot[2]);
  }
  // From here on codes such as 1, 70 and 76 come a second time with another meaning; only the
  // subclass marker before them tells the two sets apart.
  r.add_text(100, "AcDbLayout");
  r.add_text(1, main_.tv());
  // The tab order is stored before the flags but written after them.
  const int32_t tab = main_.bl();
  r.add_integer(70, main_.bs());
  r.add_integer(71, tab);
  // The origin is stored before the limits, and DXF has it after the elevation, so it is held
  // until then.
  const Point3 origin = point3();
  double x = 0, y = 0;
  main_.rd2(x, y);
  r.add_point(10, x, y, 0, false);
  main_.rd2(x, y);
  r.add_point(11, x, y, 0, false);
  add_point(r, 12, point3());
  const Point3 x_axis = point3(), y_axis = point3();
  const double elevation = main_.bd();
  const int32_t ortho = main_.bs();
  add_point(r, 14, point3());
  add_point(r, 15, point3());
  r.add_real(146, elevation);
  add_point(r, 13, origin);
  add_point(r, 16, x_axis);
  add_point(r, 17, y_axis);
  r.add_integer(76, ortho);
  // Before 2004 there is no count, and with 0 the loop at the end reads no handles.
  const int32_t viewports = r2004_plus() ? main_.bl() : 0;
  r.add_handle(330, ref());  // the layout's block record
  const Handle active = ref();  // the viewport last active
  if (active) r.add_handle(331, active);
  // The base UCS comes first in the handle stream, while DXF writes the named one first. Null
  // handles are read but not written.
  const Handle base_ucs = ref(), named_ucs = ref();
  if (named_ucs) r.add_handle(345, named_ucs);
  if (base_ucs) r.add_handle(346, base_ucs);
  // The viewports' handles are read only to pass over them. The check keeps a damaged count from
  // driving the loop; the groups written so far stay in the record.
  if (!fits(viewports, handles_, 8)) return;
  for (int32_t i = 0; i < viewports; ++i) ref();
}

bool DwgObjectDecoder::other_object(Record& r, DwgDecoded&) {
  // Recognised by its type name, before the switch, which goes by kind.
  if (r.type == "DBCOLOR") {
    const DwgColor c = main_.cmc();
    r.add_text(100, "AcDbColor");
    r.add_integer(62, colour_number(c));
    // The top byte is not part of the colour: 0xC2FF8000 is written as 0xFF8000, which is
    // 16744448.
    if (c.has_rgb) r.add_integer(420, c.rgb & 0xFFFFFF);
    // Book and name are joined by a dollar sign, which stays when the book is empty: "$name".
    if (!c.book.empty() || !c.name.empty()) r.add_text(430, c.book + "$" + c.name);
    return true;
  }
  switch (r.kind) {
    case Kind::Dictionary: dictionary(r, false); return true;
    case Kind::DictionaryWithDefault: dictionary(r, true); return true;
    case Kind::DictionaryVar: {
      const int32_t value = main_.rc();
      const std::string text = main_.tv();
      r.add_text(100, "DictionaryVariables");
      r.add_integer(280, value);
      r.add_text(1, text);
      return true;
    }
    case Kind::XRecord: xrecord(r); return true;
    case Kind::Layout: layout(r); return true;
    case Kind::ImageDef: {
      const int32_t version = main_.bl();
      double w = 0, h = 0;
      main_.rd2(w, h);
      const std::string file = main_.tv();
      const bool loaded = main_.b();
      const int32_t units = main_.rc();
      double pw = 0, ph = 0;
      main_.rd2(pw, ph);
      r.add_text(100, "AcDbRasterImageDef");
      r.add_integer(90, version);
      r.add_text(1, file);
      r.add_point(10, w, h, 0, false);
      r.add_point(11, pw, ph, 0, false);
      r.add_integer(280, loaded ? 1 : 0);
      r.add_integer(281, units);
      return true;
    }
    case Kind::RasterVariables: {
      const int32_t version = main_.bl();
      const int32_t frame = main_.bs(), quality = main_.bs(), units = main_.bs();
      r.add_text(100, "AcDbRasterVariables");
      r.add_integer(90, version);
      r.add_integer(70, frame);
      r.add_integer(71, quality);
      r.add_integer(72, units);
      return true;
    }
    case Kind::WipeoutVariables:
      r.add_text(100, "AcDbWipeoutVariables");
      r.add_integer(70, main_.bs());
      return true;
    case Kind::SortEntsTable: {
      // The sort handles lie in the data stream (absolute, code 0); the
      // block record and the entities they sort in the handle stream.
      const int32_t count = main_.bl();
      // Each entry takes a handle from both streams, so the count must fit in both. The answer is
      // still true, because the kind is one handled here.
      if (!fits(count, main_, 8) || !fits(count, handles_, 8)) return true;
      std::vector<Handle> sort(size_t(count), 0);
      for (Handle& h : sort) h = main_.h().handle;
      r.add_text(100, "AcDbSortentsTable");
      r.add_handle(330, ref());
      // The nth entity in the handle stream belongs to the nth sort handle, so each pair is
      // written together as 331 and 5.
      for (int32_t i = 0; i < count && !main_.damaged() && !handles_.damaged(); ++i) {
        r.add_handle(331, ref());
        r.add_handle(5, sort[size_t(i)]);
      }
      return true;
    }
    case Kind::MLineStyle: {
      const std::string name = main_.tv();
      const std::string description = main_.tv();
      const int32_t stored = main_.bs();
      // DWG and DXF number some of the style's flags differently.
      static const int32_t swaps[][2] = {{1, 2}, {2, 1}, {16, 16}, {32, 64}, {64, 32}, {256, 256}, {512, 1024}, {1024, 512}};
      // The result is built in a second variable, because swapping in place would turn 1 into 2
      // and then back into 1. Stored 33 (1 + 32) gives 2 + 64 = 66; bits that are not in the table
      // are dropped.
      int32_t flags = 0;
      for (const auto& s : swaps)
        if (stored & s[0]) flags |= s[1];
      const DwgColor fill = main_.cmc();
      const double start = main_.bd(), end = main_.bd();
      const int32_t lines = main_.rc();
      r.add_text(100, "AcDbMlineStyle");
      r.add_text(2, name);
      r.add_integer(70, flags);
      r.add_text(3, description);
      r.add_integer(62, fill.index);
      add_angle(r, 51, start);
      add_angle(r, 52, end);
      r.add_integer(71, lines);
      // The count is one byte, so at most 255 lines are read, and damage ends the loop earlier.
      for (int32_t i = 0; i < lines && !main_.damaged(); ++i) {
        r.add_real(49, main_.bd());
        r.add_integer(62, main_.cmc().index);
        // From R2018 on the line type is a handle in the handle stream; before, it is an index
        // among the data, which must be read in any case to reach the next line.
        if (r2018_plus()) {
          add_name(r, 6, ref());
        } else {
          // The line type by its index in the table; BYLAYER and BYBLOCK by
          // two indexes of their own, which DXF names.
          const int32_t index = uint16_t(main_.bs());
          if (index == 0x7FFF) r.add_text(6, "BYLAYER");
          if (index == 0x7FFE) r.add_text(6, "BYBLOCK");
        }
      }
      return true;
    }
    default: return false;
  }
}

}  // namespace dwgkit
