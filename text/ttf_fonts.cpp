// The TrueType font table and face matching over Qt's font database: the
// scalable families stand for the device's TrueType families, a family's
// styles for its enumerated styles, and a raw font for the test font whose
// metrics give the cap height.
#include "text/ttf_fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QRawFont>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "database/font_table.h"
#include "database/upcalls.h"
#include "graphics/upcalls.h"
#include "runtime/ini_file.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"
#include "text/ttf_device.h"

TtfFontTable ttf_font_table;
TtfFamilyList ttf_family_list;

namespace {

constexpr int32_t kTestHeight = 200;
constexpr int32_t kBold = 700, kNormal = 400;

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
// Equal when lower-cased as lower() does, without building the copies (the
// table is searched at every text measured).
bool equal_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] &&
        std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}
std::string cut(std::string s, size_t n) {
  if (s.size() > n) s.resize(n);
  return s;
}

bool have_fonts() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

std::string ttf_ini_path() { return XJFONT.ttf_ini_path.str(); }

// Drawings name faces that Linux installs under other names: the
// metric-compatible families stand in for them.
struct Substitute {
  const char* face;
  const char* family;
};
constexpr Substitute kSubstitutes[] = {{"arial", "Liberation Sans"},
                                       {"times new roman", "Liberation Serif"},
                                       {"courier new", "Liberation Mono"},
                                       {"arial narrow", "Liberation Sans Narrow"}};

// The installed family of that exact name (case ignored), or -1.
int32_t family_named(const std::string& name) {
  for (size_t i = 0; i < ttf_family_list.family_names.size(); ++i)
    if (equal_nocase(ttf_family_list.family_names[i], name)) return static_cast<int32_t>(i);
  return -1;
}

// The installed substitute of a face name, or -1.
int32_t substitute_family(const std::string& name) {
  for (const Substitute& s : kSubstitutes)
    if (name == s.face) return family_named(s.family);
  return -1;
}

// A family named exactly (full name or family name), else the first family
// whose name contains the name; -1 when none.
int32_t search_families(const std::string& name) {
  const TtfFamilyList& list = ttf_family_list;
  for (size_t i = 0; i < list.family_names.size(); ++i)
    if (name == lower(list.full_names[i]) || name == lower(list.family_names[i])) return static_cast<int32_t>(i);
  for (size_t i = 0; i < list.family_names.size(); ++i)
    if (lower(list.family_names[i]).find(name) != std::string::npos) return static_cast<int32_t>(i);
  return -1;
}

struct StyleInfo {
  QString name;
  int32_t weight = kNormal;
  uint8_t italic = 0;
};

// The styles of a family in enumeration order: the plain style first, then
// by weight and slant, as a family's styles are listed on the platform.
std::vector<StyleInfo> family_styles(const QString& family) {
  std::vector<StyleInfo> styles;
  for (const QString& s : QFontDatabase::styles(family)) {
    if (!QFontDatabase::isScalable(family, s)) continue;
    const bool slanted = QFontDatabase::italic(family, s) || s.contains("Oblique", Qt::CaseInsensitive);
    styles.push_back({s, QFontDatabase::weight(family, s), static_cast<uint8_t>(slanted ? 1 : 0)});
  }
  std::stable_sort(styles.begin(), styles.end(), [](const StyleInfo& a, const StyleInfo& b) {
    const auto rank = [](const StyleInfo& s) {
      const bool narrow = s.name.contains("Condensed", Qt::CaseInsensitive);
      return std::tuple(s.italic, std::abs(s.weight - kNormal), s.weight, narrow);
    };
    return rank(a) < rank(b);
  });
  return styles;
}

// The default family: "DefaultFont" of TTF.INI, else the first installed
// of the usual faces (each also through its substitute), else the first.
int32_t find_default_face() {
  std::string configured = "Arial";
  if (auto v = profile_read(ttf_ini_path(), "TTF", "DefaultFont")) configured = cut(*v, kTtfFaceLength);
  for (const std::string& name :
       {configured, std::string("Arial Narrow"), std::string("Arial"), std::string("Simplex"),
        std::string("Times New Roman"), std::string("Courier New")}) {
    int32_t i = family_named(name);
    if (i < 0) i = substitute_family(lower(name));
    if (i >= 0) return i;
  }
  return 0;
}

// The family of an entry's face name (lower-cased in place). A hit through
// the substitutes renames the face to the substitute, so that its styles
// match as the named face's would.
int32_t resolve_face_family(TtfFontEntry& entry) {
  entry.face_name = lower(entry.face_name);
  int32_t i = search_families(entry.face_name);
  if (i >= 0) return i;
  std::string shortened = entry.face_name;
  if (strip_weight_suffix(shortened) > 0) {
    i = search_families(shortened);
    if (i >= 0) return i;
  }
  for (const std::string& name : {entry.face_name, shortened}) {
    i = substitute_family(name);
    if (i >= 0) {
      entry.face_name = lower(ttf_family_list.family_names[static_cast<size_t>(i)]);
      return i;
    }
  }
  return ttf_family_list.default_index;
}

// The style of the family for the entry: the first style, replaced by every
// later one of the entry's face name with its slant and weight.
TtfLogFont enum_face_styles(const TtfFontEntry& entry) {
  const std::string family = ttf_family_list.family_names[static_cast<size_t>(entry.family_index)];
  TtfLogFont chosen;
  chosen.face_name = cut(family, kTtfFaceLength);
  chosen.out_precision = 7;
  bool first = true;
  for (const StyleInfo& s : family_styles(QString::fromStdString(family))) {
    const bool match = equal_nocase(entry.face_name, family) && s.italic == entry.italic && s.weight == entry.weight;
    if (first || match) {
      chosen.weight = s.weight;
      chosen.italic = s.italic;
    }
    first = false;
  }
  return chosen;
}

// " narrow" or " wide" as a word of the name: followed by a blank or the end.
// 1 found, 0 not there, -1 there but followed by another character.
int32_t has_width_word(const std::string& name, const std::string& word) {
  const size_t at = name.find(word);
  if (at == std::string::npos) return 0;
  const size_t after = at + word.size();
  return after == name.size() || name[after] == ' ' ? 1 : -1;
}

// 0.8 for a narrow face imitated by a plain one, 1.2 for a wide one, else
// 1.0; a chosen family that is itself narrow or wide is not narrowed again.
double face_width_factor(const std::string& face, const std::string& chosen) {
  const std::string name = lower(face), family = lower(chosen);
  if (name == family) return 1.0;
  if (has_width_word(family, " narrow") == 1 || has_width_word(family, " wide") == 1) return 1.0;
  if (name == "arial narrow") return 0.8;
  const int32_t narrow = has_width_word(name, " narrow");
  if (narrow == 1) return 0.8;
  if (narrow == -1) return 1.0;
  return has_width_word(name, " wide") == 1 ? 1.2 : 1.0;
}

// Height of the top of "A" above the baseline at height 200; the ascents
// when outside 100..200, else 160.
double get_cap_height(const TtfLogFont& font, const QRawFont& raw) {
  double cap = 0.0;
  const QList<quint32> glyphs = raw.glyphIndexesForString(QStringLiteral("A"));
  if (glyphs.isEmpty() || glyphs[0] == 0) {
    ctrace_printf("GDI_ERROR\n");
    ctrace_printf("err==%lu\n", 0ul);
  } else {
    cap = std::ceil(-raw.boundingRect(glyphs[0]).top());
  }
  if (cap >= 100 && cap <= 200) return cap;
  const double outline_ascent = std::round(raw.ascent());
  if (outline_ascent != 0) return outline_ascent;
  const double text_ascent = std::round(QFontMetricsF(ttf_qfont(font, kTestHeight)).ascent());
  if (text_ascent != 0) return text_ascent;
  return 160.0;
}

}  // namespace

void split_font_spec(const std::string& spec, std::string& face, int32_t& bold, int32_t& charset,
                     int32_t& italic) {
  bold = charset = italic = 0;
  const size_t bar = spec.find('|');
  face = spec.substr(0, bar);
  if (bar == std::string::npos) return;
  for (size_t i = bar + 1; i < spec.size(); ++i) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(spec[i])));
    const char next = i + 1 < spec.size() ? spec[i + 1] : '\0';
    if (c == 'B' && next == '1') bold = 1;
    if (c == 'I' && next == '1') italic = 1;
    if (c == 'C' && std::isdigit(static_cast<unsigned char>(next))) {
      int32_t n = 0;
      for (size_t j = i + 1; j < spec.size() && std::isdigit(static_cast<unsigned char>(spec[j])) && n < 100000; ++j)
        n = n * 10 + (spec[j] - '0');
      charset = n;
    }
  }
}

int32_t ttf_face_available(std::string_view face) {
  const std::string key = lower(std::string(face));
  if (key.empty()) return 0;
  return family_named(key) >= 0 || substitute_family(key) >= 0 ? 1 : 0;
}

std::string ttf_face_of_twin_file(std::string_view file_name) {
  // The Windows files of the faces that have twins.
  static constexpr std::pair<const char*, const char*> kTwinFiles[] = {
      {"arial.ttf", "Arial"}, {"times.ttf", "Times New Roman"}, {"cour.ttf", "Courier New"}, {"arialn.ttf", "Arial Narrow"}};
  const std::string key = lower(std::string(file_name));
  for (const auto& [file, face] : kTwinFiles)
    if (key == file) return face;
  return "";
}

std::string ttf_family_for_face(const std::string& face) {
  if (ttf_family_list.family_names.empty()) return "";
  TtfFontEntry entry;
  entry.face_name = cut(face, kTtfFaceLength);
  const int32_t i = resolve_face_family(entry);
  if (i < 0 || static_cast<size_t>(i) >= ttf_family_list.family_names.size()) return "";
  return ttf_family_list.family_names[static_cast<size_t>(i)];
}

int32_t strip_weight_suffix(std::string& name) {
  for (const char* word : {" extra", " bold", " heavy", " black", " thin", " light", " semibold", " demibold"}) {
    const size_t at = name.find(word);
    if (at == std::string::npos) continue;
    const auto cut_length = static_cast<int32_t>(name.size() - at);
    name.resize(at);
    return cut_length;
  }
  return 0;
}

namespace {
// The installed scalable families (names and full names), asked of the
// font database once a process: the program adds no fonts of its own, so
// the list stays what it was, and the engine clears its tables at every
// drawing opened and closed (each asking cost as much as opening a small
// drawing).
const TtfFamilyList& installed_families() {
  static const TtfFamilyList families = [] {
    TtfFamilyList list;
    for (const QString& family : QFontDatabase::families()) {
      if (!QFontDatabase::isScalable(family) || QFontDatabase::isPrivateFamily(family)) continue;
      const std::vector<StyleInfo> styles = family_styles(family);
      if (styles.empty()) continue;
      const std::string name = cut(family.toStdString(), kTtfFaceLength);
      list.family_names.push_back(name);
      list.full_names.push_back(cut(name + " " + styles.front().name.toStdString(), 64));
    }
    return list;
  }();
  return families;
}
}  // namespace

void init_ttf_table() {
  for (int32_t i = 0; i < kTtfTableSize; ++i) {
    ttf_font_table.entries[i] = TtfFontEntry{};
    ttf_font_table.styles[i] = TtfLogFont{};
  }
  ttf_font_table.count = 0;
  free_ttf_buffers();
  if (!have_fonts()) return;
  const TtfFamilyList& installed = installed_families();
  ttf_family_list.family_names = installed.family_names;
  ttf_family_list.full_names = installed.full_names;
  ttf_family_list.default_index = find_default_face();
}

void free_ttf_buffers() {
  ttf_family_list.family_names.clear();
  ttf_family_list.family_names.shrink_to_fit();
  ttf_family_list.full_names.clear();
  ttf_family_list.full_names.shrink_to_fit();
  ttf_family_list.default_index = 0;
}

bool ttf_entry_valid(int32_t index) { return index >= 0 && index < ttf_font_table.count; }

void apply_face_width_factor(int32_t entry, double& width_factor) {
  if (ttf_entry_valid(entry)) width_factor *= ttf_font_table.entries[entry].width_factor;
}

void get_ttf_font(int32_t& index, int32_t& status) {
  status = 0;
  // The face string as string slot 1 holds it (up to its NUL), read in
  // place: a face is looked up at every text measured.
  const TextRef slot = cstring_slot(1);
  const std::string_view asked(slot.data(), std::min(strnlen(slot.data(), static_cast<size_t>(slot.size())),
                                                     kTtfSpecLength));
  TtfFontTable& table = ttf_font_table;
  for (int32_t i = 0; i < table.count; ++i)
    if (table.entries[i].key == asked || equal_nocase(table.entries[i].key, asked)) {
      index = i;
      return;
    }
  if (table.count >= kTtfTableSize || ttf_family_list.family_names.empty() || !have_fonts()) {
    status = -1;
    return;
  }
  const std::string key(asked);
  TtfFontEntry entry;
  entry.key = key;
  int32_t bold = 0, charset = 0, italic = 0;
  std::string face;
  split_font_spec(key, face, bold, charset, italic);
  entry.face_name = cut(face, kTtfFaceLength);
  if (bold) entry.weight = kBold;
  entry.italic = static_cast<uint8_t>(italic);

  entry.family_index = static_cast<int16_t>(resolve_face_family(entry));
  const TtfLogFont style = enum_face_styles(entry);
  entry.width_factor = face_width_factor(entry.face_name, style.face_name);
  entry.face_name = style.face_name;

  TtfLogFont test = style;
  test.height = kTestHeight;
  const QRawFont raw = ttf_raw_font(test, kTestHeight);
  if (!raw.isValid()) {
    status = -1;
    return;
  }
  if (profile_read_int(ttf_ini_path(), "ExactMatch", key, 0) != 0 &&
      !equal_nocase(raw.familyName().toStdString(), face)) {
    status = -2;
    return;
  }
  entry.height_scale = kTestHeight / get_cap_height(test, raw);
  index = table.count;
  table.entries[index] = entry;
  table.styles[index] = style;
  ++table.count;
}
