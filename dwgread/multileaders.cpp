// MULTILEADER entities taken apart into a LEADER per leader line, the text
// content (with its frame) and an INSERT of the block content: without a converter in front
// of the kit nothing else turns them into kinds the import builds, and the
// drawing would lose them. The entity's groups are read as DXF writes them:
// the context data between "CONTEXT_DATA{" and "}" (content, then each
// leader branch "LEADER{" with its lines "LEADER_LINE{"), then the entity's
// own properties.
#include "dwgread/multileaders.h"

#include <strings.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "dwgkit/colours.h"
#include "dwgread/block_table.h"
#include "dwgread/dimensions.h"
#include "dwgread/entity_props.h"
#include "dwgread/entity_walk.h"
#include "dwgread/inserts.h"
#include "dwgread/kit_session.h"
#include "dwgread/multiline_text.h"
#include "dwgread/staged_entities.h"
#include "dwgread/text_fonts.h"
#include "runtime/trace.h"

namespace {

constexpr double kMultileadersDegreesPerRadian = 57.29577951308232;

struct LeaderLine {
  std::vector<dwgkit::Point3> points;
  double arrow_size = -1;    // the line's own, when it overrides
  dwgkit::Handle arrow = 0;  // the line's own arrow block
  bool own_arrow = false;
  int64_t colour = 0;        // the line's own colour (raw), 0 none
};
struct Branch {
  bool has_last = false, has_dogleg = false;
  dwgkit::Point3 last, dogleg{1, 0, 0};
  double dogleg_length = 0;
  std::vector<LeaderLine> lines;
};
struct Multileader {
  double arrow_size = 0;
  bool has_text = false, has_block = false;
  std::string text;
  dwgkit::Point3 text_location, text_direction{1, 0, 0};
  double text_height = 0, text_width = 0, line_spacing = 1.0;
  int32_t text_attachment = 1;
  dwgkit::Handle text_style = 0;
  int64_t text_colour = 0;
  double landing_gap = 0;   // also the frame's distance from the text
  bool text_frame = false;  // the text content drawn in a rectangle
  dwgkit::Handle block = 0;
  dwgkit::Point3 block_location, block_scale{1, 1, 1};
  double block_rotation = 0;
  int64_t block_colour = 0;
  std::vector<Branch> branches;
  // The entity's own properties.
  int32_t line_type = 1;  // 0 invisible, 1 straight, 2 spline
  int64_t line_colour = 0;
  bool dogleg_enabled = true;
  dwgkit::Handle arrow = 0;
};

enum class PartKind { Leader, Text, Frame, Insert };
struct Part {
  PartKind kind = PartKind::Leader;
  size_t branch = 0, line = 0;
};

struct MultileaderParts {
  Multileader m;
  std::vector<Part> parts;
  size_t next = 0;
  int32_t delivered = 0;  // the item just fetched is a part
  int32_t block = -1;     // the block index of an INSERT part
  std::vector<std::array<double, 3>> frame;  // the text frame's corners, closed
};
MultileaderParts state;

dwgkit::Point3 point_of(const dwgkit::Group& g) { return {g.point[0], g.point[1], g.point[2]}; }

// The groups of the record read into the multileader's values.
Multileader parse(const dwgkit::Record& e) {
  Multileader m;
  enum class Where { Before, Context, Branch, Line, Entity } where = Where::Before;
  for (const dwgkit::Group& g : e.groups) {
    const bool text = g.type == dwgkit::ValueType::Text;
    const std::string_view s = text ? e.text_of(g) : std::string_view{};
    switch (where) {
      case Where::Before:
        if (g.code == 300 && s == "CONTEXT_DATA{") where = Where::Context;
        break;
      case Where::Context:
        switch (g.code) {
          case 301: where = Where::Entity; break;
          case 302:
            if (s == "LEADER{") {
              m.branches.emplace_back();
              where = Where::Branch;
            }
            break;
          case 140: m.arrow_size = dwgkit::group_real(g); break;
          case 145: m.landing_gap = dwgkit::group_real(g); break;
          case 290: m.has_text = dwgkit::group_integer(g) != 0; break;
          case 304: m.text = std::string(s); break;
          case 12: m.text_location = point_of(g); break;
          case 13: m.text_direction = point_of(g); break;
          case 41: m.text_height = dwgkit::group_real(g); break;
          case 43: m.text_width = dwgkit::group_real(g); break;
          case 45: m.line_spacing = dwgkit::group_real(g); break;
          case 171: m.text_attachment = int32_t(dwgkit::group_integer(g)); break;
          case 340: m.text_style = g.type == dwgkit::ValueType::Handle ? g.handle : 0; break;
          case 90: m.text_colour = dwgkit::group_integer(g); break;
          case 296: m.has_block = dwgkit::group_integer(g) != 0; break;
          case 341: m.block = g.type == dwgkit::ValueType::Handle ? g.handle : 0; break;
          case 15: m.block_location = point_of(g); break;
          case 16: m.block_scale = point_of(g); break;
          case 46: m.block_rotation = dwgkit::group_real(g); break;
          case 93: m.block_colour = dwgkit::group_integer(g); break;
          default: break;
        }
        break;
      case Where::Branch: {
        Branch& b = m.branches.back();
        switch (g.code) {
          case 303: where = Where::Context; break;
          case 304:
            if (s == "LEADER_LINE{") {
              b.lines.emplace_back();
              where = Where::Line;
            }
            break;
          case 290: b.has_last = dwgkit::group_integer(g) != 0; break;
          case 291: b.has_dogleg = dwgkit::group_integer(g) != 0; break;
          case 10: b.last = point_of(g); break;
          case 11: b.dogleg = point_of(g); break;
          case 40: b.dogleg_length = dwgkit::group_real(g); break;
          default: break;
        }
        break;
      }
      case Where::Line: {
        LeaderLine& l = m.branches.back().lines.back();
        switch (g.code) {
          case 305: where = Where::Branch; break;
          case 10: l.points.push_back(point_of(g)); break;
          case 40: l.arrow_size = dwgkit::group_real(g); break;
          case 341:
            l.arrow = g.type == dwgkit::ValueType::Handle ? g.handle : 0;
            l.own_arrow = true;
            break;
          case 92: l.colour = dwgkit::group_integer(g); break;
          default: break;
        }
        break;
      }
      case Where::Entity:
        switch (g.code) {
          case 170: m.line_type = int32_t(dwgkit::group_integer(g)); break;
          case 91: m.line_colour = dwgkit::group_integer(g); break;
          case 291: m.dogleg_enabled = dwgkit::group_integer(g) != 0; break;
          case 342: m.arrow = g.type == dwgkit::ValueType::Handle ? g.handle : 0; break;
          case 292: m.text_frame = dwgkit::group_integer(g) != 0; break;
          default: break;
        }
        break;
    }
  }
  return m;
}

// A multileader colour (the raw 32-bit value: method in the high byte) as a
// staged colour; the fallback for none or an unknown method.
int32_t staged_colour_of(int64_t raw, int32_t fallback) {
  const uint32_t v = uint32_t(raw);
  switch (v >> 24) {
    case 0xC0: return -1;
    case 0xC1: return 0;
    case 0xC2: return dwgkit::nearest_colour_number(v & 0xFFFFFFu);
    case 0xC3: {
      const int32_t n = int32_t(v & 0xFFFFu);
      if (n == 0) return 0;
      if (n == 256) return -1;
      return n >= 1 && n <= 255 ? n : fallback;
    }
    default: return fallback;
  }
}

// The block index of a block header handle in the reader's block table; -1
// when none.
int32_t block_index_of(dwgkit::Handle h, std::string& name) {
  name.clear();
  return h != 0 ? find_block_by_handle(h, name) : -1;
}

bool stage_leader(const Part& p) {
  const Multileader& m = state.m;
  const Branch& b = m.branches[p.branch];
  const LeaderLine& line = b.lines[p.line];
  StagedLeader& l = staged_leader;
  l = StagedLeader{};
  std::vector<dwgkit::Point3> path = line.points;
  if (b.has_last) {
    path.push_back(b.last);
    if (m.dogleg_enabled && b.has_dogleg && b.dogleg_length > 0)
      path.push_back({b.last.x + b.dogleg.x * b.dogleg_length, b.last.y + b.dogleg.y * b.dogleg_length,
                      b.last.z + b.dogleg.z * b.dogleg_length});
  }
  if (path.size() < 2) return false;
  const double* base = entity_walk.block_base;
  for (const dwgkit::Point3& q : path) {
    if (l.count >= kLeaderMaxVertices) break;
    double* v = l.vertices + 3 * l.count++;
    v[0] = q.x - base[0];
    v[1] = q.y - base[1];
    v[2] = q.z - base[2];
  }
  std::copy(l.vertices, l.vertices + 3, l.arrow_point);
  l.spline = m.line_type == 2 ? 1 : 0;
  l.arrow_size = line.arrow_size > 0 ? line.arrow_size : m.arrow_size;
  if (!(l.arrow_size >= 0.0001)) l.arrow_size = 0.001;
  decide_leader_arrow(1);
  const dwgkit::Handle arrow = line.own_arrow ? line.arrow : m.arrow;
  if (l.arrow_kind != kArrowNone && arrow != 0) {
    std::string name;
    const int32_t index = block_index_of(arrow, name);
    if (strcasecmp(name.c_str(), "_none") == 0) l.arrow_kind = kArrowNone;
    else if (index >= 0) l.arrow_kind = index;
  }
  set_bylayer_colour(staged_colour_of(line.colour != 0 ? line.colour : m.line_colour, get_staged_colour()));
  end_entity_reader();
  return true;
}

bool stage_insert() {
  const Multileader& m = state.m;
  std::string name;
  const int32_t index = block_index_of(m.block, name);
  if (index < 0 || block_table()[size_t(index)].state == kBlockEmpty) return false;
  StagedInsert& s = staged_insert;
  s = StagedInsert{};
  const double* base = entity_walk.block_base;
  s.point[0] = m.block_location.x - base[0];
  s.point[1] = m.block_location.y - base[1];
  s.point[2] = m.block_location.z - base[2];
  const dwgkit::Point3 scale = m.block_scale;
  s.scale[0] = scale.x;
  s.scale[1] = scale.y;
  s.scale[2] = scale.z;
  for (double& k : s.scale)
    if (!std::isfinite(k) || k == 0) k = 1.0;
  s.rotation = std::isfinite(m.block_rotation) ? m.block_rotation * kMultileadersDegreesPerRadian : 0.0;
  s.block = state.block = index;
  set_bylayer_colour(staged_colour_of(m.block_colour, get_staged_colour()));
  end_entity_reader();
  return true;
}

// The corners of the frame about the text just laid out, gap away from its
// lines (from the left end of the leftmost line to the right end of the
// rightmost, from the top of the first line to the baseline of the last,
// less its descent), in the text's own directions.
void text_frame_corners(double gap) {
  state.frame.clear();
  if (mtext.runs == nullptr || mtext.runs->lines.empty()) return;
  const std::vector<MtextLine>& lines = mtext.runs->lines;
  double left = 1e300, right = -1e300;
  for (const MtextLine& l : lines) {
    if (l.runs.empty()) continue;
    const double start = l.runs.front().x + l.runs.front().x_offset;
    left = std::min(left, start);
    right = std::max(right, start + l.width);
  }
  if (left > right) return;
  const double top = std::max(mtext.first_height, lines.front().tallest);
  double descent = 0;  // a third of the run's height below a descender, as the bottom attachment takes it
  for (const MtextRun& r : lines.back().runs)
    if (mtext_has_descender(r.text) != 0) descent = std::max(descent, r.height / 3);
  const double bottom = lines.back().y - descent;
  if (!(gap >= 0) || !std::isfinite(gap)) gap = 0;
  const double us[5] = {left - gap, right + gap, right + gap, left - gap, left - gap};
  const double vs[5] = {top + gap, top + gap, bottom - gap, bottom - gap, top + gap};
  const double* u = mtext.along;
  const double* v = mtext.up;
  for (int i = 0; i < 5; ++i) {
    std::array<double, 3> p{};
    for (int k = 0; k < 3; ++k) p[size_t(k)] = mtext.base[k] + us[i] * u[k] + vs[i] * v[k];
    state.frame.push_back(p);
  }
}

// The text content as multi-line text at its location, in its style and
// colour.
bool stage_text() {
  const Multileader& m = state.m;
  clear_staged_text();
  set_bylayer_colour(staged_colour_of(m.text_colour, get_staged_colour()));
  MtextEntity t;
  t.contents = m.text;
  t.point[0] = m.text_location.x, t.point[1] = m.text_location.y, t.point[2] = m.text_location.z;
  t.direction[0] = m.text_direction.x, t.direction[1] = m.text_direction.y, t.direction[2] = m.text_direction.z;
  t.has_direction = true;
  t.height = m.text_height;
  t.width = m.text_width;
  t.line_spacing = m.line_spacing;
  t.attachment = m.text_attachment;
  std::string font_file, face_spec;
  int32_t backwards = 0;
  if (m.text_style != 0) style_by_handle(m.text_style, t.style, font_file, face_spec, backwards);
  if (stage_mtext(t) != 1) return false;
  if (m.text_frame) text_frame_corners(m.landing_gap);
  return true;
}

// A leader part of the text frame: the closed rectangle without an arrow.
bool stage_frame() {
  if (state.frame.size() < 5) return false;
  StagedLeader& l = staged_leader;
  l = StagedLeader{};
  for (const auto& corner : state.frame) {
    std::copy(corner.begin(), corner.end(), l.vertices + 3 * l.count);
    ++l.count;
  }
  std::copy(l.vertices, l.vertices + 3, l.arrow_point);
  l.arrow_kind = kArrowNone;
  set_bylayer_colour(staged_colour_of(state.m.text_colour, get_staged_colour()));
  end_entity_reader();
  return true;
}

// Stages part i: its item code, or 0 when it gives nothing.
int32_t stage_part(const Part& p) {
  if (begin_entity_reader() == 2) return 0;
  switch (p.kind) {
    case PartKind::Leader: return stage_leader(p) ? ITYPE_LEADER : 0;
    case PartKind::Insert: return stage_insert() ? ITYPE_INSERT : 0;
    case PartKind::Text: return stage_text() ? ITYPE_MTEXT : 0;
    case PartKind::Frame: return stage_frame() ? ITYPE_LEADER : 0;
  }
  return 0;
}

}  // namespace

void clear_multileader_parts() { state = MultileaderParts{}; }

int32_t multileader_parts_pending() { return state.next < state.parts.size() ? 1 : 0; }

int32_t next_multileader_part() {
  while (state.next < state.parts.size()) {
    const int32_t item = stage_part(state.parts[state.next++]);
    if (item != 0) {
      state.delivered = 1;
      return item;
    }
  }
  state.parts.clear();
  state.next = 0;
  return 0;
}

int32_t start_multileader() {
  clear_multileader_parts();
  const dwgkit::Record* e = current_entity();
  if (e == nullptr) return 0;
  if (begin_entity_reader() == 2) return 0;
  state.m = parse(*e);
  const Multileader& m = state.m;
  if (m.line_type != 0) {
    for (size_t b = 0; b < m.branches.size(); ++b)
      for (size_t l = 0; l < m.branches[b].lines.size(); ++l) state.parts.push_back({PartKind::Leader, b, l});
  }
  if (m.has_text && !m.text.empty()) {
    state.parts.push_back({PartKind::Text, 0, 0});
    if (m.text_frame) state.parts.push_back({PartKind::Frame, 0, 0});
  }
  if (m.has_block && m.block != 0) state.parts.push_back({PartKind::Insert, 0, 0});
  return next_multileader_part();
}

int32_t take_multileader_part(int32_t& block_slot) {
  if (state.delivered == 0) return 0;
  state.delivered = 0;
  if (entity_walk.item == ITYPE_INSERT) block_slot = state.block;
  return 1;
}
