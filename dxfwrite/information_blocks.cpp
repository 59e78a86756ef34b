/*
 * Saves the viewer's own state inside the drawing as three named blocks: the mark-up numbering and
 * page data, the QA user tags, and the measuring settings. Each writer first makes a block holding
 * a single POINT and inserts it in model space, then adds its settings as ATTRIBs and closes them
 * with a SEQEND. That order matters, since the ATTRIBs belong to the INSERT written just before
 * them. Many engine texts arrive through the shared string slot 1, so each must be copied before
 * the next call fills it.
 */
#include "dxfwrite/information_blocks.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "documents/document_kinds.h"
#include "documents/frame_queries.h"  // INQ_CUR_DRWG_PAGES
#include "dwgkit/writer.h"
#include "dwgread/multiline_text.h"
#include "dwgread/viewer_data_format.h"
#include "dxfwrite/entity_writers.h"
#include "dxfwrite/output_drawing.h"
#include "files/drawing_stream.h"
#include "inquiry/measure_settings.h"
#include "markup/qa_attdef.h"
#include "markup/qa_attributes.h"
#include "markup/qa_numbering.h"
#include "markup/qa_settings.h"
#include "runtime/string_slots.h"

using dwgkit::Kind;
using dwgkit::Record;

namespace {

constexpr int32_t kInfoInsertSite = 206;
constexpr int32_t kAttributeSite = 1029, kQaHeaderSite = 1030, kMeasureSite = 1041;

struct Setting {
  std::string tag, value;
};

// Changes only a to z, whatever the locale, so a tag comes out the same on every machine.
std::string upper(const char* tag) {
  std::string s(tag);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

std::string number(int32_t n) { return std::to_string(n); }

// String slot 1 as engine text: blank-padded, so trailing blanks are no part
// of it (an empty default comes back as one blank).
std::string engine_text() {
  std::string s = get_cstring(1);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The text string slot 1 holds after a call that fills it, or "" when the
// call said it gave none.
std::string slot_text(int32_t given) { return given != 0 ? get_cstring(1) : std::string(); }

// The attribute height: that of the mark-up text placed last, else 0.2.
double attribute_height() {
  // A height within 1e-6 of zero counts as no height.
  const double h = last_markup_text_height();
  return std::fabs(h) < 1e-6 ? 0.2 : h;
}

// The block with its POINT, and its INSERT in model space; false when the
// block could not be made (the save then fails).
bool block_and_insert(const char* name) {
  int32_t slot = kDefinitionSlot, model = kModelSlot, paper = 0, status = 0;
  // The definition must be opened, given its POINT and ended before the INSERT that names it is
  // written. On a failed status no INSERT is written, and the callers then add no attributes.
  wdxf_open_info_block(name, slot, status);
  if (status != 0) return false;
  double origin[3] = {0, 0, 0};
  wdxf_point(origin, slot, paper);
  wdxf_end_block(slot);
  Record insert = wdxf_begin_entity(Kind::Insert, output.block_layer_index, 0, 0, model);
  dwgkit::set_text(insert, 2, name);
  // Group 66 set to 1 announces that attributes follow the INSERT, so every caller has to finish
  // with end_attributes.
  insert.add_integer(66, 1);
  wdxf_add_entity(model, std::move(insert), kInfoInsertSite);
  return true;
}

// The settings as ATTRIBs from y downwards.
void attributes(const std::vector<Setting>& settings, double h, double y, int32_t site) {
  for (const Setting& s : settings) {
    Record a = wdxf_begin_entity(Kind::Attrib, output.block_layer_index, 0, 0, kModelSlot);
    dwgkit::set_text(a, 2, s.tag);
    dwgkit::set_text(a, 1, s.value);
    // Flag 1 makes the attribute invisible: the settings travel with the drawing without showing
    // in it.
    dwgkit::set_integer(a, 70, 1);
    dwgkit::set_real(a, 40, h);
    dwgkit::set_point(a, 10, 0, y, 0);
    wdxf_add_entity(kModelSlot, std::move(a), site);
    // Rows are one and a half heights apart: with h = 0.2 they stand at y = 0, -0.3, -0.6 and so
    // on.
    y -= 1.5 * h;
  }
}

void end_attributes() {
  int32_t model = kModelSlot, paper = 0;
  wdxf_seqend(model, paper);
}

}  // namespace

void wdxf_write_markup_info() {
  namespace v = viewer_data;
  if (!block_and_insert(v::kMarkupEditsBlock)) return;
  int32_t next = 0;
  get_qa_next_number(next);
  // The call fills slot 1 and its result says whether a text was given; the copy is kept because
  // later calls may use the same slot.
  const std::string prefix = slot_text(get_qa_last_text());
  // Without a base bitmap the three sizes stay 0 and are written as 0, so the attributes are there
  // either way.
  int32_t width = 0, height = 0, dpi = 0;
  if (INQ_HAS_BASE_BITMAP() == 1) {
    double x = 0, y = 0, w = 0, hh = 0;
    GET_BASE_BITMAP_SIZE(x, y, w, hh, width, height, dpi);
  }
  int32_t page = 0, layouts = 0;
  // Returns the page count and fills in the current page, so it must run before the list below is
  // built. The layout count is taken but not written.
  const int32_t pages = INQ_CUR_DRWG_PAGES(page, layouts);
  const int32_t alpha = qa_settings.alpha;
  std::vector<Setting> settings = {
      {upper(v::kTagNextQaNumber), number(next)},
      {upper(v::kTagQaNumberIncrement), number(get_qa_number_increment())},
      {upper(v::kTagQaNumberPrefix), prefix},
      {upper(v::kTagImageWidth), number(width)},
      {upper(v::kTagImageHeight), number(height)},
      {upper(v::kTagResolution), number(dpi)},
      {upper(v::kTagPageCount), number(pages)},
      {upper(v::kTagCurrentPage), number(page)},
      {"IVERVT", number(INQ_IVERVT())},
      {upper(v::kTagAlphaQaNumber), number(alpha)},
  };
  // The next alpha number is written only while alpha numbering is on, so this attribute may be
  // absent.
  if (alpha != 0) settings.push_back({upper(v::kTagNextAlphaQaNumber), slot_text(get_qa_alpha_prefix())});
  attributes(settings, attribute_height(), 0, kAttributeSite);
  end_attributes();
}

void wdxf_write_qa_info() {
  namespace v = viewer_data;
  if (!block_and_insert(v::kQaAttribsBlock)) return;
  const QaAttribTables& t = qa_attrib_tables;
  const int32_t count = IGET_NUM_USER_TAGS();
  std::vector<Setting> head = {
      {v::kTagQaVersion, "4"}, {v::kTagQaGroupName, t.table}, {v::kTagQaCount, number(count)}};
  // The three tolerance and dimension tags are written only when set; a missing attribute means
  // that none was chosen.
  if (!t.dimension_tag.empty()) head.push_back({v::kTagQaDimensionTag, t.dimension_tag});
  if (!t.plus_tag.empty()) head.push_back({v::kTagQaPlusTolTag, t.plus_tag});
  if (!t.minus_tag.empty()) head.push_back({v::kTagQaMinusTolTag, t.minus_tag});
  std::vector<Setting> tags;
  for (int32_t k = 1; k <= count; ++k) {
    // User tags start at position 7 of the engine's tag table, so tag 1 is read from position 7
    // and tag 2 from position 8.
    int32_t position = k + 6;
    GET_USER_TAG(position);
    // The name must be copied before GET_USER_DEFVAL, which puts the default value into the same
    // string slot.
    const std::string name = engine_text();
    GET_USER_DEFVAL(position);
    // Each tag gives two attributes: its number as the tag with the name as the value, and the
    // same number behind the default prefix with the default value.
    tags.push_back({number(k), name});
    tags.push_back({std::string(1, v::kQaDefaultPrefix) + number(k), engine_text()});
  }
  const double h = attribute_height();
  attributes(head, h, 0, kQaHeaderSite);
  // The user tags start six heights below the header's first row: with h = 0.2 that is y = -1.2,
  // then down by 0.3 each.
  attributes(tags, h, -6 * h, kAttributeSite);
  end_attributes();
}

void wdxf_write_measure_info() {
  namespace v = viewer_data;
  if (!block_and_insert(v::kMeasureEditsBlock)) return;
  double scale = 1;
  int32_t use_dimlfac = 0, labels = 0, system = 0, length = 0, area = 0, precision = 0;
  get_measure_settings(scale, use_dimlfac, labels, system, length, area, precision);
  char text[64];
  // Written with six decimals, so a scale of 1 becomes "1.000000"; smaller digits are lost, and
  // the buffer size limits the text to 63 characters.
  std::snprintf(text, sizeof text, "%lf", scale);
  const std::vector<Setting> settings = {
      {upper(v::kTagUserScale), text},        {upper(v::kTagUseDimlfac), number(use_dimlfac)},
      {upper(v::kTagLabels), number(labels)}, {upper(v::kTagUnitSystem), number(system)},
      {upper(v::kTagLengthUnits), number(length)}, {upper(v::kTagAreaUnits), number(area)},
      {upper(v::kTagPrecision), number(precision)},
  };
  attributes(settings, attribute_height(), 0, kMeasureSite);
  end_attributes();
}
