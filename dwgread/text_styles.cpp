// The drawing's text style table: each style's font file, big font and
// TrueType face, with the special kinds that its big font gives; the face
// name of a TrueType file read from its "name" table.
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "dwgkit/codepage.h"
#include "dwgkit/kit.h"
#include "dwgkit/readers.h"
#include "dwgkit/text_utils.h"
#include "dwgread/kit_session.h"
#include "dwgread/staged_entities.h"
#include "dwgread/text_fonts.h"
#include "platform/font_folders.h"
#include "runtime/file_tests.h"
#include "runtime/path_names.h"
#include "text/ttf_fonts.h"

// Holds the drawing's text styles in one global table and answers lookups on it by handle or by
// name. read_style_table empties the table, appends one entry for each usable style record, then
// takes the defaults from the style named STANDARD. While a style is read, its face comes from
// extended data if present, otherwise from the font file found on the system or from a twin of it.
// Lookups scan the table in order and give indexes into it, which hold only until the table is
// read again or freed.
TextStyleTable style_table;

namespace {

bool text_equal_nocase(std::string_view a, std::string_view b) {
  // The size check comes first because strncasecmp stops at a.size() characters and would
  // otherwise accept a mere prefix.
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string cut(std::string_view text, size_t n) { return std::string(text.substr(0, n)); }

// The special kind a big font gives its style.
int32_t big_font_kind(std::string_view big_font) {
  // The whole name has to match: "special.shx" gives the special kind, but "special" without its
  // extension falls through to the plain big font.
  for (const char* name : {"as_sym", "as_sym.shx", "asd_bkap", "asd_bkap.shx"})
    if (text_equal_nocase(big_font, name)) return kStyleSymbolFont;
  for (const char* name : {"spec", "spec.shx", "special.shx"})
    if (text_equal_nocase(big_font, name)) return kStyleSpecialFont;
  for (const char* name : {"extfont", "extfont.shx"})
    if (text_equal_nocase(big_font, name)) return kStyleExtendedFont;
  return kStyleBigFont;
}

// The face description from the style's extended data: 1000 gives the face name,
// 1071 its bold, italic and pitch-and-character-set values.
void face_spec_from_xdata(const dwgkit::Record& r, std::string& face_spec) {
  for (const dwgkit::Group& g : r.xdata) {
    // This program's own group names a font, not a face.
    if (g.code == 1001 && dwgkit::equal_ignore_case(r.text_of(g), "BRANNIX")) break;
    if (g.code == 1000) {
      // A 1000 group replaces the description and a 1071 group appends to it, so the options
      // survive only when they follow the name.
      face_spec = cut(r.text_of(g), kFaceSpecLength);
    } else if (g.code == 1071) {
      const uint32_t v = uint32_t(dwgkit::group_integer(g));
      char options[48];
      // For example 0x03000022 has bits 25 and 24 set and 0x22 below them, which gives
      // "|b1|i1|p34|".
      std::snprintf(options, sizeof options, "|b%1u|i%1u|p%u|", (v >> 25) & 1u, (v >> 24) & 1u, v & 0xFFFFFFu);
      face_spec = cut(face_spec + options, kFaceSpecLength);
    }
  }
}

void read_style(const dwgkit::Record& r) {
  TextStyle s;
  s.name = cut(r.name(), kStyleNameLength);
  s.font_file = cut(get_name_ext(r.text(3)), kStyleNameLength);
  s.width_factor = r.real(41, 1.0);
  const std::string big_font = get_name_ext(r.text(4));
  if (!big_font.empty()) {
    s.big_font = cut(big_font, kStyleNameLength);
    s.special_kind = big_font_kind(s.big_font);
    // These flags are only ever set here; free_style_table clears them by resetting the whole
    // table.
    if (s.special_kind == kStyleSymbolFont) style_table.has_symbol_font = true;
    if (s.special_kind == kStyleSpecialFont) style_table.has_special_font = true;
    if (s.special_kind == kStyleExtendedFont) style_table.has_extended_font = true;
  }
  // The result is 0 or 2, not 0 or 1, so test it for nonzero.
  s.backwards = int32_t(r.integer(71)) & 2;
  s.handle = r.handle;
  face_spec_from_xdata(r, s.face_spec);
  // A style this program wrote for a text kept in its font names the font.
  dwgkit::XDataWalk walk(r, "BRANNIX");
  while (const dwgkit::Group* g = walk.next()) {
    if (g->code == 1000) s.program_font = std::string(walk.text(*g));
    if (g->code == 1070) s.program_font_truetype = dwgkit::group_integer(*g) != 0 ? 1 : 0;
  }
  // The file is consulted only when extended data gave no face. The twin is tried only if the file
  // is not found; a file found without a readable name leaves the face empty.
  if (s.face_spec.empty() && strcasecmp(get_file_ext(s.font_file).c_str(), ".ttf") == 0) {
    const std::string path = find_system_font_file(s.font_file);
    if (!path.empty()) s.face_spec = cut(read_ttf_full_name(path), kFaceSpecLength);
    // A Windows file this system lacks names its face when a twin draws it.
    else if (const std::string face = ttf_face_of_twin_file(s.font_file); ttf_face_available(face) != 0)
      s.face_spec = face;
  }
  style_table.records.push_back(std::move(s));
}

uint32_t be16(const unsigned char* p) { return uint32_t(p[0]) << 8 | p[1]; }
uint32_t be32(const unsigned char* p) { return be16(p) << 16 | be16(p + 2); }

// Succeeds only when all n bytes arrive, and leaves the file just past them, which the table
// directory loop relies on.
bool read_at(std::FILE* f, long offset, unsigned char* out, size_t n) {
  return std::fseek(f, offset, SEEK_SET) == 0 && std::fread(out, 1, n, f) == n;
}

// UTF-16 (big-endian) into the drawing text form.
std::string from_utf16be(const std::string& bytes) {
  std::vector<uint16_t> units;
  // An odd last byte is dropped. The uint8_t casts keep bytes from 0x80 up from being
  // sign-extended into the other half of the unit.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    units.push_back(uint16_t(uint8_t(bytes[i]) << 8 | uint8_t(bytes[i + 1])));
  std::string out;
  dwgkit::TextEncoder(dwgkit::kAnsi1252).append_utf16(out, units.data(), units.size());
  return out;
}

}  // namespace

void free_style_table() { style_table = TextStyleTable{}; }

void read_style_table(int32_t& status) {
  status = 0;
  free_style_table();
  const dwgkit::Drawing* d = reader_drawing();
  if (d == nullptr) return;
  dwgkit::RecordWalk walk(*d, dwgkit::TableKind::Style);
  // Skipped records count towards the limit too, since the index advances for them as well.
  const size_t count = std::min(walk.count(), kMaxTextStyles);
  for (size_t i = 0; i < count; ++i) {
    const dwgkit::Record* r = walk.next();
    if (r == nullptr || r->skip) continue;
    read_style(*r);
  }
  // Without a STANDARD style the defaults of a fresh table stay. With one, its font file is taken
  // even if empty, its face only if not.
  const int32_t standard = style_index_by_name("STANDARD");
  if (standard >= 0) {
    const TextStyle& s = style_table.records[size_t(standard)];
    style_table.default_font = s.font_file;
    if (!s.face_spec.empty()) style_table.default_face = s.face_spec;
  }
}

int32_t style_by_handle(dwgkit::Handle handle, std::string& name, std::string& font_file, std::string& face_spec,
                        int32_t& backwards) {
  const std::vector<TextStyle>& records = style_table.records;
  size_t i = 0;
  if (handle != 0)
    while (i < records.size() && records[i].handle != handle) ++i;
  // Handle 0 and an unknown handle both fall back to the first record, whatever its name.
  if (i >= records.size()) i = 0;
  // The 0 returned here has no record behind it, so callers must not index the table with it
  // unchecked.
  if (records.empty()) {
    name = "STANDARD";
    font_file = style_table.default_font;
    face_spec = style_table.default_face;
    backwards = 0;
    return 0;
  }
  name = records[i].name;
  font_file = records[i].font_file;
  face_spec = records[i].face_spec;
  backwards = records[i].backwards;
  return int32_t(i);
}

int32_t style_index_by_name(std::string_view name) {
  // Of styles whose names differ only in case, the first one read wins.
  for (size_t i = 0; i < style_table.records.size(); ++i)
    if (text_equal_nocase(style_table.records[i].name, name)) return int32_t(i);
  return -1;
}

void style_font_by_name(std::string_view name, std::string& font_file, std::string& face_spec) {
  face_spec.clear();
  const int32_t i = style_index_by_name(name);
  // For an unknown name font_file keeps the caller's value, while face_spec has already been
  // cleared.
  if (i < 0) return;
  const TextStyle& s = style_table.records[size_t(i)];
  font_file = s.font_file;
  if (!s.face_spec.empty()) face_spec = s.face_spec;
}

void style_set_width_global(std::string_view name) {
  const int32_t i = style_index_by_name(name);
  if (i >= 0) staged_text.width_factor = style_table.records[size_t(i)].width_factor;
}

std::string find_system_font_file(std::string_view file_name) {
  if (file_name.empty()) return "";
  // The first folder that has the file wins, so the folder order matters.
  for (const std::string& folder : system_font_folders()) {
    std::string path = find_real_case(folder + "/" + std::string(file_name));
    if (!path.empty() && file_exists(path) != 0) return path;
  }
  return "";
}

std::string read_ttf_full_name(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return "";
  std::string mac, windows;
  unsigned char head[12];
  if (read_at(f, 0, head, sizeof head)) {
    const uint32_t tables = std::min<uint32_t>(be16(head + 4), 40);
    long name_offset = -1;
    for (uint32_t t = 0; t < tables; ++t) {
      unsigned char rec[16];
      // Reads on from byte 12, where the header read stopped; each directory entry is 16 bytes.
      if (std::fread(rec, 1, sizeof rec, f) != sizeof rec) break;
      if (std::memcmp(rec, "name", 4) == 0) name_offset = long(be32(rec + 8));
    }
    unsigned char nh[6];
    if (name_offset >= 0 && read_at(f, name_offset, nh, sizeof nh)) {
      const uint32_t count = be16(nh + 2);
      // String offsets count from here: a name table at 1000 with 78 in this field puts a string
      // of offset 20 at 1098.
      const long strings = name_offset + long(be16(nh + 4));
      for (uint32_t n = 0; n < count; ++n) {
        unsigned char rec[12];
        // Each record is sought afresh because reading a string below moves the file position.
        if (!read_at(f, name_offset + 6 + long(n) * 12, rec, sizeof rec)) break;
        const uint32_t platform = be16(rec), name_id = be16(rec + 6);
        // Name 4 is the full font name; platform 1 is Macintosh and 3 is Windows. A later match
        // for the same platform replaces the earlier one.
        if (name_id != 4 || (platform != 1 && platform != 3)) continue;
        std::string value(be16(rec + 8), '\0');
        if (!read_at(f, strings + long(be16(rec + 10)), reinterpret_cast<unsigned char*>(value.data()),
                     value.size()))
          continue;
        (platform == 1 ? mac : windows) = value;
      }
    }
  }
  std::fclose(f);
  // The Macintosh name is returned byte for byte; only the Windows one is UTF-16 and needs
  // converting. With neither, the result is empty.
  if (!mac.empty()) return mac;
  return from_utf16be(windows);
}
