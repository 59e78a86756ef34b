// The viewer's information blocks read back: each block's one INSERT in
// model space carries its settings as ATTRIBs (tag = setting).
#include "dwgread/viewer_data.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <vector>

#include "dwgkit/kit.h"
#include "dwgread/attributes.h"
#include "dwgread/kit_session.h"
#include "dwgread/upcalls.h"
#include "files/upcalls.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"

QaTagsRead qa_tags_read;

namespace {

using namespace viewer_data;

constexpr size_t kQaTextLength = 254;
constexpr size_t kQaPrefixLength = 255;  // the QA number prefix

bool is(const std::string& tag, const char* name) { return strcasecmp(tag.c_str(), name) == 0; }

bool parse_real(const std::string& text, double& value) {
  double v = 0;
  if (std::sscanf(text.c_str(), "%lf", &v) != 1) return false;
  value = v;
  return true;
}

// A tag of decimal digits alone (after the prefix): its number 1..120.
bool qa_tag_number(const std::string& tag, size_t from, int32_t& n) {
  if (tag.size() <= from || !std::isdigit(static_cast<unsigned char>(tag[from]))) return false;
  if (!parse_decimal(tag.substr(from), n)) return false;
  return n >= 1 && n <= kMaxQaTags;
}

struct TagValue {
  std::string tag, value;
};

// The ATTRIBs that follow the INSERT at position i of the list.
std::vector<TagValue> attributes_after(const dwgkit::Drawing& d, const dwgkit::Block& b, size_t i) {
  std::vector<TagValue> out;
  for (size_t k = i + 1; k < b.entities.size(); ++k) {
    const dwgkit::Record& r = d.at(b.entities[k]);
    if (r.skip) continue;
    if (r.kind != dwgkit::Kind::Attrib) break;
    TagValue tv;
    attrib_tag_value(r, tv.tag, tv.value);
    out.push_back(std::move(tv));
  }
  return out;
}

void read_markup_edits(const std::vector<TagValue>& attributes, int32_t& width, int32_t& height, int32_t& dpi) {
  width = height = dpi = 0;
  int32_t next = 0;
  get_qa_next_number(next);
  int32_t increment = 0, pages = 0, current = 0, alpha = 0;
  bool has_increment = false;
  std::string next_alpha, prefix;
  bool has_prefix = false;
  for (const TagValue& a : attributes) {
    if (is(a.tag, kTagImageWidth)) parse_decimal(a.value, width);
    else if (is(a.tag, kTagImageHeight)) parse_decimal(a.value, height);
    else if (is(a.tag, kTagResolution)) parse_decimal(a.value, dpi);
    else if (is(a.tag, kTagNextQaNumber)) parse_decimal(a.value, next);
    else if (is(a.tag, kTagQaNumberIncrement)) has_increment = parse_decimal(a.value, increment) || has_increment;
    else if (is(a.tag, kTagPageCount)) parse_decimal(a.value, pages);
    else if (is(a.tag, kTagCurrentPage)) parse_decimal(a.value, current);
    else if (is(a.tag, kTagAlphaQaNumber)) parse_decimal(a.value, alpha);
    else if (is(a.tag, kTagNextAlphaQaNumber)) next_alpha = a.value;
    else if (is(a.tag, kTagQaNumberPrefix)) {
      prefix = a.value.substr(0, kQaPrefixLength);
      has_prefix = true;
    }
  }
  set_qa_next_number(next);
  if (has_increment) set_qa_number_increment(increment);
  if (alpha != 0) put_cstring(1, next_alpha.c_str());
  set_qa_alpha_prefix(alpha);
  // The number prefix passes through slot 1 after the alphanumeric text has
  // been taken from it; an empty value clears the prefix, no tag keeps it.
  if (has_prefix) {
    put_cstring(1, prefix.c_str());
    int32_t flag = prefix.empty() ? 0 : 1;
    set_qa_last_text(flag);
  }
  SET_CUR_PAGES_FROM_DWG(pages, current);
}

void read_qa_attribs(const std::vector<TagValue>& attributes) {
  clear_qa_attrib_tables();
  QaTagsRead& q = qa_tags_read;
  q = QaTagsRead{};
  for (const TagValue& a : attributes) {
    int32_t n = 0;
    if (is(a.tag, kTagQaVersion)) parse_decimal(a.value, q.version);
    else if (is(a.tag, kTagQaCount)) parse_decimal(a.value, q.count);
    else if (is(a.tag, kTagQaGroupName)) q.group_name = a.value;
    else if (is(a.tag, kTagQaDimensionTag)) q.dimension_tag = a.value;
    else if (is(a.tag, kTagQaPlusTolTag)) q.plus_tol_tag = a.value;
    else if (is(a.tag, kTagQaMinusTolTag)) q.minus_tol_tag = a.value;
    else if (qa_tag_number(a.tag, 0, n)) q.names[size_t(n - 1)] = a.value.substr(0, kQaTextLength);
    else if (std::toupper(static_cast<unsigned char>(a.tag.empty() ? ' ' : a.tag[0])) == kQaDefaultPrefix &&
             qa_tag_number(a.tag, 1, n))
      q.defaults[size_t(n - 1)] = a.value.substr(0, kQaTextLength);
  }
  q.count = std::clamp(q.count, 0, kMaxQaTags);
  set_qa_attrib_version(q.version);
  if (q.count > 0) READ_QA_TAGS_FROM_DWG(q.count);
}

void read_measure_edits(const std::vector<TagValue>& attributes) {
  double scale = 1.0;
  int32_t use_dimlfac = 0, labels = 1, system = 1, length_units = 0, area_units = 0, precision = 4;
  for (const TagValue& a : attributes) {
    if (is(a.tag, kTagUserScale)) parse_real(a.value, scale);
    else if (is(a.tag, kTagUseDimlfac)) parse_decimal(a.value, use_dimlfac);
    else if (is(a.tag, kTagLabels)) parse_decimal(a.value, labels);
    else if (is(a.tag, kTagUnitSystem)) parse_decimal(a.value, system);
    else if (is(a.tag, kTagLengthUnits)) parse_decimal(a.value, length_units);
    else if (is(a.tag, kTagAreaUnits)) parse_decimal(a.value, area_units);
    else if (is(a.tag, kTagPrecision)) parse_decimal(a.value, precision);
  }
  set_measure_settings(scale, use_dimlfac, labels, system, length_units, area_units, precision);
  FLG_HAS_MEAS();
}

// The blocks read are those of `which`: bit 0 the mark-up edits' block,
// bit 1 the QA attributes', bit 2 the measuring settings'.
int32_t read_blocks(const dwgkit::Drawing& d, int32_t& width, int32_t& height, int32_t& dpi, int which = 7) {
  const char* const names[3] = {kMarkupEditsBlock, kQaAttribsBlock, kMeasureEditsBlock};
  bool pending[3] = {false, false, false};
  if (d.block_by_name(kMarkupEditsBlock) == nullptr) return 0;
  for (int i = 0; i < 3; ++i) pending[i] = (which & (1 << i)) != 0 && d.block_by_name(names[i]) != nullptr;
  const dwgkit::Block* model = d.model_space();
  if (model == nullptr || model->entities.empty()) {
    ctrace_printf("ERROR:entlist==AD_VMNULL\n");
    return 0;
  }
  int32_t result = 0;
  for (size_t i = 0; i < model->entities.size(); ++i) {
    if (!pending[0] && !pending[1] && !pending[2]) break;
    const dwgkit::Record& e = d.at(model->entities[i]);
    if (e.skip) continue;
    if (e.kind == dwgkit::Kind::EndBlk) break;
    if (e.kind != dwgkit::Kind::Insert) continue;
    const std::string block(e.text(2));
    for (int k = 0; k < 3; ++k) {
      if (!pending[k] || !is(block, names[k])) continue;
      const std::vector<TagValue> attributes = attributes_after(d, *model, i);
      if (k == 0) read_markup_edits(attributes, width, height, dpi);
      else if (k == 1) read_qa_attribs(attributes);
      else read_measure_edits(attributes);
      pending[k] = false;
      result = 1;
    }
  }
  return result;
}

}  // namespace

int32_t read_markup_info_blocks(const std::string& path, int32_t& width, int32_t& height, int32_t& dpi,
                                bool report) {
  int32_t status = 0;
  open_markup_drawing(path, 0, status, report);
  if (status != 0) return 0;
  const dwgkit::Drawing* d = reader_drawing();
  const int32_t result = d != nullptr ? read_blocks(*d, width, height, dpi) : 0;
  close_markup_drawing();
  return result;
}

int32_t read_measure_info_block(const std::string& path) {
  int32_t status = 0;
  open_markup_drawing(path, 0, status, false);
  if (status != 0) return 0;
  const dwgkit::Drawing* d = reader_drawing();
  int32_t width = 0, height = 0, dpi = 0;
  const int32_t result = d != nullptr ? read_blocks(*d, width, height, dpi, 4) : 0;
  close_markup_drawing();
  return result;
}

int32_t read_qa_tag(int32_t& n) {
  if (n < 1 || n > kMaxQaTags) return 0;
  QaTagsRead& q = qa_tags_read;
  const std::string& name = q.names[size_t(n - 1)];
  const std::string& def = q.defaults[size_t(n - 1)];
  put_cstring(1, name.c_str());
  int32_t result = 1;
  if (!def.empty()) {
    put_cstring(2, def.c_str());
    result = 2;
  }
  if (name.empty()) return result;
  if (is(name, q.dimension_tag.c_str())) {
    result += 4;
    q.dimension_position = n - 1;
  }
  if (is(name, q.plus_tol_tag.c_str())) {
    result += 8;
    q.plus_tol_position = n - 1;
  }
  if (is(name, q.minus_tol_tag.c_str())) {
    result += 16;
    q.minus_tol_position = n - 1;
  }
  return result;
}
