// The width cache: one record per font key (face, weight, slant, character
// set and the sign of the height), shared by every size of the font. A record
// holds the advances at height 8192, measured a page of 256 character codes
// at a time when a text first needs one of them, and the font's metrics at
// that height; every width the TrueType output uses is a scaled sum of them.
// A character that the face lacks is taken, as desktop programs do, from the
// installed face that the system's font matching (fontconfig, through Qt's
// font merging) gives for it; its glyph carries that face's number in its
// top byte (face 0 is the font's own). Matching is slow (a text layout with
// font merging per character), so the lacking characters of a page are
// matched only when one of them is first used, pages in the order they were
// measured: each face is then found as if every page had been matched when
// it was measured.
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QTextLayout>
#include <QPainterPath>
#include <QTransform>
#include <array>
#include <deque>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "graphics/upcalls.h"
#include "text/ttf_device.h"

namespace {

constexpr int32_t kMeasureHeight = 8192;
constexpr int32_t kPageSize = 256;
constexpr int32_t kPages = 65536 / kPageSize;
constexpr int kFaceShift = 24;
constexpr quint32 kGlyphIndexMask = (1u << kFaceShift) - 1;
constexpr size_t kMaxFallbackFaces = 255;

struct WidthPage {
  int32_t advance[kPageSize];
  quint32 glyph[kPageSize];
  bool matching_pending = false;  // its lacking characters not yet matched
};

struct WidthRecord {
  TtfLogFont key;
  QRawFont raw;  // at the measuring height
  QRawFont sized;  // at the size last drawn, which keeps its rendered glyphs
  std::vector<QRawFont> fallbacks;  // face k (from 1) at the measuring height
  std::unordered_map<quint32, QPainterPath> outlines;  // glyph outlines at the measuring height
  std::deque<int32_t> pending_pages;  // pages with characters to match, in the order they were measured
  double sized_at = -1.0;
  std::array<std::unique_ptr<WidthPage>, kPages> pages;
  double cell_height = 0, ascent = 0, descent = 0, internal_leading = 0, external_leading = 0;
  double average_char_width = 0, max_char_width = 0;
  double per_ascent = 0;  // 8192 / ascent
};

std::vector<std::unique_ptr<WidthRecord>> width_cache;
size_t last_record = 0;
int64_t measured_codes = 0;
double current_width_scale = 1.0;
TtfLogFont selected_font;

std::unique_ptr<WidthRecord> measure_font_widths(const TtfLogFont& key) {
  auto record = std::make_unique<WidthRecord>();
  record->key = key;
  TtfLogFont font = key;
  font.height = key.height > 0 ? kMeasureHeight : -kMeasureHeight;
  font.width = 0;
  font.quality = 4;
  record->raw = ttf_raw_font(font, kMeasureHeight);
  const QRawFont& raw = record->raw;
  double ascent = raw.ascent();
  if (ascent <= 0) {
    TtfLogFont plain = font;
    plain.weight = 400;
    ascent = ttf_raw_font(plain, kMeasureHeight).ascent();
  }
  if (ascent <= 0) ascent = QFontMetricsF(ttf_qfont(font, kMeasureHeight)).ascent();
  record->ascent = ascent;
  record->descent = raw.descent();
  record->cell_height = ascent + raw.descent();
  record->internal_leading = record->cell_height - kMeasureHeight;
  record->external_leading = raw.leading();
  record->average_char_width = raw.averageCharWidth();
  record->max_char_width = raw.maxCharWidth();
  record->per_ascent = ascent > 0 ? kMeasureHeight / ascent : 0.0;
  return record;
}

// The installed face that the system's font matching gives for a character
// that the record's face lacks (invalid when none holds it).
QRawFont matched_face(const WidthRecord& record, char16_t c) {
  QFont font = ttf_qfont(record.key, kMeasureHeight);
  font.setStyleStrategy(QFont::PreferOutline);  // font merging allowed
  QTextLayout layout(QString(QChar(c)), font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  for (const QGlyphRun& run : layout.glyphRuns()) {
    QRawFont raw = run.rawFont();
    if (raw.isValid() && raw.supportsCharacter(QChar(c))) {
      raw.setPixelSize(kMeasureHeight);
      return raw;
    }
  }
  return QRawFont();
}

// The number of the fallback face that holds the character (a face already
// taken first), 0 when no installed face holds it.
int fallback_face(WidthRecord& record, char16_t c) {
  for (size_t k = 0; k < record.fallbacks.size(); ++k)
    if (record.fallbacks[k].supportsCharacter(QChar(c))) return static_cast<int>(k + 1);
  if (record.fallbacks.size() >= kMaxFallbackFaces) return 0;
  QRawFont raw = matched_face(record, c);
  if (!raw.isValid()) return 0;
  record.fallbacks.push_back(raw);
  return static_cast<int>(record.fallbacks.size());
}

// A character without a glyph of the face that a fallback face may have:
// not a control code, a lone surrogate or the non-character FFFF.
bool matched_when_lacking(char16_t c) { return c >= 32 && !(c >= 0xD800 && c < 0xE000) && c != 0xFFFF; }

// Glyphs and advances of the page's characters that the face lacks, from
// the fallback faces.
void add_fallback_glyphs(WidthRecord& record, int32_t first, WidthPage& page) {
  for (int32_t i = 0; i < kPageSize; ++i) {
    const auto c = static_cast<char16_t>(first + i);
    if (page.glyph[i] != 0 || !matched_when_lacking(c)) continue;
    const int face = fallback_face(record, c);
    if (face == 0) continue;
    const QRawFont& raw = record.fallbacks[static_cast<size_t>(face - 1)];
    const QChar ch(c);
    quint32 glyph = 0;
    int count = 1;
    QPointF advance;
    if (!raw.glyphIndexesForChars(&ch, 1, &glyph, &count) || count != 1 || glyph == 0 || glyph > kGlyphIndexMask)
      continue;
    if (!raw.advancesForGlyphIndexes(&glyph, &advance, 1, QRawFont::UseDesignMetrics)) continue;
    page.glyph[i] = (static_cast<quint32>(face) << kFaceShift) | glyph;
    page.advance[i] = static_cast<int32_t>(std::lround(advance.x()));
  }
}

// The advances and glyphs of one page of codes; codes below 32 have no width
// and lone surrogate codes the missing glyph's.
WidthPage& measured_page(WidthRecord& record, int32_t page) {
  std::unique_ptr<WidthPage>& slot = record.pages[static_cast<size_t>(page)];
  if (slot) return *slot;
  slot = std::make_unique<WidthPage>();
  const int32_t first = page * kPageSize;
  QChar chars[kPageSize];
  for (int32_t i = 0; i < kPageSize; ++i) chars[i] = QChar(static_cast<char16_t>(first + i));
  const bool surrogates = first >= 0xD800 && first < 0xE000;
  int glyph_count = kPageSize;
  if (surrogates || !record.raw.isValid() ||
      !record.raw.glyphIndexesForChars(chars, kPageSize, slot->glyph, &glyph_count) || glyph_count != kPageSize)
    std::fill(std::begin(slot->glyph), std::end(slot->glyph), 0u);
  QPointF advances[kPageSize];
  if (record.raw.isValid() &&
      record.raw.advancesForGlyphIndexes(slot->glyph, advances, kPageSize, QRawFont::UseDesignMetrics)) {
    for (int32_t i = 0; i < kPageSize; ++i) slot->advance[i] = static_cast<int32_t>(std::lround(advances[i].x()));
  } else {
    std::fill(std::begin(slot->advance), std::end(slot->advance), 0);
  }
  if (record.raw.isValid() && !surrogates)
    for (int32_t i = 0; i < kPageSize && !slot->matching_pending; ++i)
      if (slot->glyph[i] == 0 && matched_when_lacking(static_cast<char16_t>(first + i))) {
        slot->matching_pending = true;
        record.pending_pages.push_back(page);
      }
  if (first < 32) std::fill(slot->advance, slot->advance + 32, 0);
  measured_codes += kPageSize;
  return *slot;
}

// Matches the lacking characters of the pages measured up to and including
// this one, in the order they were measured.
void match_pending_pages(WidthRecord& record, int32_t page) {
  while (!record.pending_pages.empty()) {
    const int32_t next = record.pending_pages.front();
    record.pending_pages.pop_front();
    WidthPage& matched = *record.pages[static_cast<size_t>(next)];
    matched.matching_pending = false;
    add_fallback_glyphs(record, next * kPageSize, matched);
    if (next == page) return;
  }
}

// Reads the characters of a text in a record: the page of each, with its
// glyph and advance final (a character the face lacks has its fallback face
// matched first), fetched only when the text moves to another page.
class PageReader {
 public:
  explicit PageReader(WidthRecord& record) : record_(record) {}
  const WidthPage& page_of(char16_t c) {
    const int32_t number = c / kPageSize;
    if (number != number_) {
      page_ = &measured_page(record_, number);
      number_ = number;
    }
    if (page_->matching_pending && page_->glyph[c % kPageSize] == 0 && matched_when_lacking(c))
      match_pending_pages(record_, number);
    return *page_;
  }
  int32_t advance(char16_t c) { return page_of(c).advance[c % kPageSize]; }
  quint32 glyph(char16_t c) { return page_of(c).glyph[c % kPageSize]; }

 private:
  WidthRecord& record_;
  const WidthPage* page_ = nullptr;
  int32_t number_ = -1;
};

// The record of the selected font, added and measured when new.
WidthRecord& find_width_entry() {
  if (last_record < width_cache.size() && same_font_key(width_cache[last_record]->key, selected_font))
    return *width_cache[last_record];
  for (size_t i = 0; i < width_cache.size(); ++i)
    if (same_font_key(width_cache[i]->key, selected_font)) {
      last_record = i;
      return *width_cache[i];
    }
  width_cache.push_back(measure_font_widths(selected_font));
  last_record = width_cache.size() - 1;
  return *width_cache.back();
}

int32_t length_of(const char16_t* text, int32_t count) {
  if (count >= 0) return count;
  int32_t n = 0;
  while (text[n]) ++n;
  return n;
}

}  // namespace

QFont ttf_qfont(const TtfLogFont& font, double pixel_size) {
  QFont f(QString::fromStdString(font.face_name));
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(std::fabs(pixel_size)))));
  f.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight, 1, 1000)));
  f.setItalic(font.italic != 0);
  f.setStretch(QFont::Unstretched);
  f.setKerning(false);
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setStyleStrategy(static_cast<QFont::StyleStrategy>(QFont::NoFontMerging | QFont::PreferOutline));
  return f;
}

QRawFont ttf_raw_font(const TtfLogFont& font, double pixel_size) {
  QRawFont raw = QRawFont::fromFont(ttf_qfont(font, pixel_size));
  if (raw.isValid()) raw.setPixelSize(std::fabs(pixel_size));
  return raw;
}

TtfLogFont ttf_select_font(const TtfLogFont& font) {
  TtfLogFont previous = selected_font;
  selected_font = font;
  return previous;
}

const TtfLogFont& ttf_selected_font() { return selected_font; }

bool same_font_key(const TtfLogFont& a, const TtfLogFont& b) {
  return (a.height >= 0) == (b.height >= 0) && a.weight == b.weight && a.italic == b.italic &&
         a.charset == b.charset && a.face_name == b.face_name;
}

void set_width_scale(double width_factor) { current_width_scale = std::fabs(width_factor); }
double width_scale() { return current_width_scale; }

void text_extent(double height, const char16_t* text, int32_t count, double& width, double& cell_height) {
  WidthRecord& record = find_width_entry();
  const double ratio = std::fabs(height) / kMeasureHeight;
  const double scale = ratio * current_width_scale;
  const int32_t n = length_of(text, count);
  width = 0.0;
  PageReader reader(record);
  for (int32_t i = 0; i < n; ++i) width += reader.advance(text[i]) * scale;
  cell_height = record.cell_height * ratio;
}

void text_advances(double height, const char16_t* text, int32_t count, int32_t* advances) {
  WidthRecord& record = find_width_entry();
  const double scale = std::fabs(height) / kMeasureHeight * current_width_scale;
  const int32_t n = length_of(text, count);
  double x = 0.0;
  int32_t before = 0;
  PageReader reader(record);
  for (int32_t i = 0; i < n; ++i) {
    x += reader.advance(text[i]) * scale;
    const auto at = static_cast<int32_t>(std::trunc(x + 0.5));
    advances[i] = at - before;
    before = at;
  }
}

TtfTextMetrics text_metrics(double height) {
  const WidthRecord& record = find_width_entry();
  const double ratio = height / kMeasureHeight;
  TtfTextMetrics m;
  m.height = record.cell_height * ratio;
  m.ascent = record.ascent * ratio;
  m.descent = record.descent * ratio;
  m.internal_leading = record.internal_leading * ratio;
  m.external_leading = record.external_leading * ratio;
  m.average_char_width = record.average_char_width * ratio * current_width_scale;
  m.max_char_width = record.max_char_width * ratio * current_width_scale;
  m.weight = record.key.weight;
  return m;
}

void fit_logfont_width(TtfLogFont& font, double width_factor) {
  font.width = 0;
  if (width_factor == 1.0) return;
  const TtfLogFont previous = ttf_select_font(font);
  set_width_scale(1.0);
  const double average = text_metrics(font.height).average_char_width;
  font.width = static_cast<int32_t>(std::fabs(width_factor) * average);
  ttf_select_font(previous);
}

void text_glyphs(const char16_t* text, int32_t count, quint32* glyphs) {
  WidthRecord& record = find_width_entry();
  PageReader reader(record);
  for (int32_t i = 0; i < count; ++i) glyphs[i] = reader.glyph(text[i]);
}

QRawFont selected_raw_font(double pixel_size) {
  WidthRecord& record = find_width_entry();
  const double size = std::fabs(pixel_size);
  if (record.sized_at != size) {
    record.sized = record.raw;
    if (record.sized.isValid()) record.sized.setPixelSize(size);
    record.sized_at = size;
  }
  return record.sized;
}

QRawFont selected_face_raw_font(quint32 glyph, double pixel_size) {
  const quint32 face = glyph >> kFaceShift;
  if (face == 0) return selected_raw_font(pixel_size);
  WidthRecord& record = find_width_entry();
  if (face > record.fallbacks.size()) return QRawFont();
  QRawFont raw = record.fallbacks[face - 1];
  raw.setPixelSize(std::fabs(pixel_size));
  return raw;
}

quint32 glyph_face(quint32 glyph) { return glyph >> kFaceShift; }
quint32 glyph_index(quint32 glyph) { return glyph & kGlyphIndexMask; }

QPainterPath selected_glyph_outline(quint32 glyph, double pixel_size) {
  WidthRecord& record = find_width_entry();
  auto found = record.outlines.find(glyph);
  if (found == record.outlines.end()) {
    const quint32 face = glyph >> kFaceShift;
    const QRawFont* raw = face == 0 ? &record.raw : face <= record.fallbacks.size() ? &record.fallbacks[face - 1]
                                                                                     : nullptr;
    found = record.outlines
                .emplace(glyph, raw != nullptr && raw->isValid() ? raw->pathForGlyph(glyph_index(glyph)) : QPainterPath())
                .first;
  }
  const double scale = std::fabs(pixel_size) / kMeasureHeight;
  return QTransform::fromScale(scale, scale).map(found->second);
}

void free_width_cache() {
  width_cache.clear();
  width_cache.shrink_to_fit();
  last_record = 0;
  measured_codes = 0;
}

int32_t width_cache_records() { return static_cast<int32_t>(width_cache.size()); }
int64_t width_cache_measured() { return measured_codes; }
