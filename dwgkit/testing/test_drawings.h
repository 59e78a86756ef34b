/*
 * Fills an in-memory drawing in a fixed order: table records, an inner block, an outer block that
 * inserts it, the entity set in model and paper space, and last the inserts with attributes. Later
 * steps find layers, line types and blocks by the names earlier ones gave them, so the order must
 * hold. One id counter runs by reference through the entity sets and on into the inserts, giving
 * each piece of markup data its own number.
 */
#pragma once
// Test helper: drawings built through the writer's operations, holding each
// kind of table record and entity the mark-up writer makes, in model space,
// paper space and blocks, with extended data of two applications.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "dwgkit/writer.h"

namespace dwgkit {

// Uses EXPECT, since a gtest ASSERT can't stand in a function that returns a value; a refused
// record is reported and building goes on.
inline Handle add_record_or_fail(Drawing& d, Record&& r) {
  Handle h = 0;
  WriteStatus s = add_table_record(d, std::move(r), &h);
  EXPECT_TRUE(s.ok()) << s.message;
  return h;
}

inline Handle append_or_fail(Drawing& d, Handle list, Record&& r) {
  Handle h = 0;
  WriteStatus s = append_entity(d, list, std::move(r), &h);
  EXPECT_TRUE(s.ok()) << s.message;
  return h;
}

// The ten line types of the mark-up writer with their dashes.
struct LinetypeRow {
  const char* name;
  const char* description;
  // In the order drawn: above 0 a dash, below 0 a gap, 0 a dot. CENTER repeats every 1.25 + 0.25 +
  // 0.25 + 0.25 = 2 units.
  std::vector<double> dashes;
};
inline const std::vector<LinetypeRow>& markup_linetypes() {
  static const std::vector<LinetypeRow> rows = {
      {"DASHED", "Dashed __ __ __", {0.5, -0.25}},
      {"HIDDEN", "Hidden _ _ _ _", {0.25, -0.125}},
      {"CENTER", "Center ____ _ ____", {1.25, -0.25, 0.25, -0.25}},
      {"PHANTOM", "Phantom ____ _ _ ____", {1.25, -0.25, 0.25, -0.25, 0.25, -0.25}},
      {"DOT", "Dot . . . .", {0, -0.25}},
      {"DASHDOT", "Dash dot __ . __ .", {0.5, -0.25, 0, -0.25}},
      {"BORDER", "Border __ __ . __", {0.5, -0.25, 0.5, -0.25, 0, -0.25}},
      {"DIVIDE", "Divide __ . . __", {0.5, -0.25, 0, -0.25, 0, -0.25}},
      {"LONGDASH", "Long dash ____  ____", {2.0, -0.5}},
      {"SPARSEDOT", "Sparse dot .   .", {0, -1.0}},
  };
  return rows;
}

// Tables: three layers (odd colours, standard weights, one off, one frozen
// and locked), the ten line types, two styles, two applications, a changed
// *ACTIVE view and an empty block.
inline void add_test_tables(Drawing& d) {
  for (const LinetypeRow& row : markup_linetypes()) {
    Record lt = default_record(d, Kind::LType, row.name);
    set_linetype_pattern(lt, row.description, row.dashes);
    add_record_or_fail(d, std::move(lt));
  }
  struct LayerRow {
    const char* name;
    int colour;
    int flags;
    int weight;
    const char* linetype;
  };
  // A negative colour switches a layer off, so -133 is colour 133, off; flags 5 are 1 (frozen) + 4
  // (locked); weights are hundredths of a millimetre, 211 being 2.11 mm.
  const LayerRow layers[] = {{"MARKUP_RED", 1, 0, 35, "DASHED"},
                             {"Markup_Off", -133, 0, 0, "Continuous"},
                             {"FROZEN_LOCKED", 251, 5, 211, "CENTER"}};
  for (const LayerRow& row : layers) {
    Record l = default_record(d, Kind::Layer, row.name);
    set_integer(l, 62, row.colour);
    set_integer(l, 70, row.flags);
    set_integer(l, 370, row.weight);
    set_text(l, 6, row.linetype);
    add_record_or_fail(d, std::move(l));
  }
  Record arial = default_record(d, Kind::Style, "Arial");
  set_text(arial, 3, "arial.ttf");
  set_real(arial, 42, 2.5);
  add_record_or_fail(d, std::move(arial));
  Record iso = default_record(d, Kind::Style, "ISO");
  set_text(iso, 3, "isocp.shx");
  set_real(iso, 41, 0.8);
  set_real(iso, 50, 15);
  add_record_or_fail(d, std::move(iso));
  // Extended data names its application by an entry of this table, so both names go in before
  // add_markup_xdata uses them.
  add_record_or_fail(d, default_record(d, Kind::AppId, "VISTRANE"));
  add_record_or_fail(d, default_record(d, Kind::AppId, "BRANNIX"));
  for (Handle h : viewport_records(d)) {
    Record vp = *record_by_handle(d, h);
    set_point(vp, 12, 123.25, -45.5, 0);
    set_real(vp, 40, 88.125);
    set_real(vp, 41, 1.6180339887498949);
    WriteStatus s = replace_record(d, std::move(vp));
    EXPECT_TRUE(s.ok()) << s.message;
  }
  Handle empty = 0;
  WriteStatus s = make_block(d, "EMPTY_BLOCK", 0, {1, 2, 0}, &empty);
  EXPECT_TRUE(s.ok()) << s.message;
}

// Items belong to the application named last before them, so the two groups can't be interleaved;
// the 1002 braces must pair up.
inline void add_markup_xdata(Record& r, int id) {
  add_xdata_application(r, "VISTRANE");
  r.add_text(1002, "{", true);
  r.add_text(1000, "ID_ENT=" + std::to_string(id), true);
  r.add_binary(1004, std::string("ID_ENT=17", 9), true);
  // 1071 holds 32 bits and 1070 below only 16: 1000001, for id 1, fits the first but not the
  // second.
  r.add_integer(1071, 1000000 + id, true);
  r.add_text(1002, "}", true);
  add_xdata_application(r, "BRANNIX");
  r.add_integer(1070, int16_t(id), true);
  r.add_real(1040, 0.1 * id, true);
  r.add_point(1010, 1.5, -2.5, 3.25, true, true);
}

// Every kind of entity the writer makes, into one list.
inline void add_test_entities(Drawing& d, Handle list, double dx, int& id) {
  Handle red = find_table_record(d, TableKind::Layer, "MARKUP_RED");
  Handle dashed = find_table_record(d, TableKind::LType, "DASHED");
  auto entity = [&](Kind k, std::string_view name = {}) {
    Record r = default_record(d, k, name);
    return r;
  };
  {
    Record r = entity(Kind::Point);
    set_point(r, 10, dx + 1, 2, 3);
    append_or_fail(d, list, std::move(r));
  }
  {
    Record r = entity(Kind::Line);
    set_point(r, 10, dx + 0, 0, 0);
    set_point(r, 11, dx + 100, 50.5, 0);
    r.entity.layer = red;
    r.entity.linetype = dashed;
    r.entity.colour = 3;
    r.entity.lineweight = 50;
    r.entity.linetype_scale = 0.5;
    add_markup_xdata(r, ++id);
    append_or_fail(d, list, std::move(r));
  }
  {
    Record r = entity(Kind::Circle);
    set_point(r, 10, dx + 50, 50, 0);
    set_real(r, 40, 25.125);
    r.entity.edit_rare().has_extrusion = true;
    r.entity.edit_rare().extrusion = {0.6, 0, 0.8};
    add_markup_xdata(r, ++id);
    append_or_fail(d, list, std::move(r));
  }
  {
    Record r = entity(Kind::Arc);
    set_point(r, 10, dx + 10, 20, 0);
    set_real(r, 40, 5);
    set_real(r, 50, 30);
    set_real(r, 51, 300.5);
    // Colour 0 and, in the next line, lineweight -2 both mean taken from the block.
    r.entity.colour = 0;
    r.entity.lineweight = -2;
    append_or_fail(d, list, std::move(r));
  }
  {
    Record r = entity(Kind::Ellipse);
    set_point(r, 10, dx + 30, 30, 0);
    // Relative to the centre, so without dx. The minor half-axis is 0.25 of this one; 0.5 and 4.0
    // are radians, while the arc above uses degrees.
    set_point(r, 11, 20, 10, 0);
    set_real(r, 40, 0.25);
    set_real(r, 41, 0.5);
    set_real(r, 42, 4.0);
    append_or_fail(d, list, std::move(r));
  }
  {
    Record r = entity(Kind::Polyline);
    set_integer(r, 70, 1);
    r.add_real(40, 0.5);
    r.add_real(41, 0.75);
    add_markup_xdata(r, ++id);
    append_or_fail(d, list, std::move(r));
    // x, y and bulge, not z. A bulge is the tangent of a quarter of the arc's angle, negative for
    // clockwise: -1 is a clockwise half circle to the next vertex.
    const double pts[][3] = {{0, 0, 0}, {10, 0, 0.5}, {10, 10, -1}, {0, 10, 0}};
    for (const auto& p : pts) {
      Record v = entity(Kind::Vertex);
      set_point(v, 10, dx + p[0], p[1], 0);
      v.add_real(40, 0.25);
      v.add_real(41, 1.25);
      v.add_real(42, p[2]);
      append_or_fail(d, list, std::move(v));
    }
    // Vertices are records of their own after the polyline in the same list; this record ends the
    // run.
    append_or_fail(d, list, entity(Kind::SeqEnd));
  }
  {
    Record r = entity(Kind::LwPolyline);
    set_integer(r, 70, 1);
    set_real(r, 43, 0.35);
    add_lwpolyline_vertex(r, dx + 0, 0);
    add_lwpolyline_vertex(r, dx + 5, 0, 1);
    // The bulge is -tan(22.5 degrees), a clockwise quarter circle on the closing segment back to
    // the first vertex.
    add_lwpolyline_vertex(r, dx + 5, 5, -0.4142135623730951);
    append_or_fail(d, list, std::move(r));
  }
  {
    Record r = entity(Kind::Face3d);
    set_point(r, 10, dx, 0, 0);
    set_point(r, 11, dx + 1, 0, 1);
    set_point(r, 12, dx + 1, 1, 2);
    set_point(r, 13, dx, 1, 3);
    // 1 + 4 hides the first and third edges.
    set_integer(r, 70, 5);
    append_or_fail(d, list, std::move(r));
  }
  {
    Record r = entity(Kind::Solid);
    set_point(r, 10, dx, 0, 0);
    set_point(r, 11, dx + 2, 0, 0);
    // A solid's corners run in a zigzag, so the last two are swapped against a walk round the
    // square; walked in turn they would fill a bow tie.
    set_point(r, 12, dx, 2, 0);
    set_point(r, 13, dx + 2, 2, 0);
    append_or_fail(d, list, std::move(r));
  }
  // Bytes above 0x7F, Unicode escapes, a bare caret, the caret code for a line feed, and 256
  // characters, one more than a single length byte can count.
  const std::string texts[] = {"plain", "caf\xE9 \xA9 \x80", "\\U+4E2D\\U+6587", "a^b", "line^Jnext", std::string(256, 'W')};
  int justification = 0;
  for (const std::string& t : texts) {
    Record r = entity(Kind::Text);
    set_point(r, 10, dx + justification, 100, 0);
    set_text(r, 1, t);
    set_real(r, 40, 2.5);
    set_real(r, 50, 12.5);
    set_real(r, 41, 0.9);
    set_real(r, 51, 10);
    set_text(r, 7, "Arial");
    // The six texts get the pairs 0/0, 1/1, 2/2, 3/3, 4/0 and 5/1; beyond 0/0 the second point,
    // 11, comes into play.
    set_integer(r, 72, justification % 6);
    set_integer(r, 73, justification % 4);
    set_point(r, 11, dx + justification + 5, 100, 0);
    add_markup_xdata(r, ++id);
    append_or_fail(d, list, std::move(r));
    ++justification;
  }
  {
    Record r = entity(Kind::Hatch);
    set_integer(r, 71, 0);
    HatchPathBuilder paths;
    paths.begin_path(1);
    paths.line(dx, 0, dx + 10, 0);
    // Runs from (dx + 10, 0) round the right to (dx + 10, 10), joining the lines before and after
    // it, so the path closes.
    paths.arc(dx + 10, 5, 5, 270, 90, true);
    paths.line(dx + 10, 10, dx, 10);
    paths.line(dx, 10, dx, 0);
    paths.begin_path(16);
    paths.arc(dx + 5, 5, 2, 0, 360, false);
    paths.seed(dx + 1, 1);
    paths.write(r);
    r.entity.colour = 5;
    add_markup_xdata(r, ++id);
    append_or_fail(d, list, std::move(r));
  }
}

// A test drawing holding the tables above, blocks (one nested, with
// attributes), and every entity kind in model space, paper space and a block.
inline std::unique_ptr<Drawing> build_test_drawing() {
  std::unique_ptr<Drawing> d = new_drawing();
  add_test_tables(*d);
  int id = 0;
  Handle inner = 0, outer = 0;
  EXPECT_TRUE(make_block(*d, "INNER", 0, {0, 0, 0}, &inner).ok());
  add_test_entities(*d, inner, 0, id);
  EXPECT_TRUE(make_block(*d, "_INFO_MARKUP_EDITS", 2, {5, 5, 0}, &outer).ok());
  {
    Record ins = default_record(*d, Kind::Insert, "INNER");
    set_point(ins, 10, 1, 2, 0);
    set_real(ins, 41, 2);
    set_real(ins, 50, 45);
    append_or_fail(*d, outer, std::move(ins));
  }
  add_test_entities(*d, model_space_record(*d), 1000, id);
  add_test_entities(*d, paper_space_record(*d), 2000, id);
  for (double x : {0.0, 500.0}) {
    Record ins = default_record(*d, Kind::Insert, "_INFO_MARKUP_EDITS");
    set_point(ins, 10, x, 20, 0);
    // 66 = 1 announces attributes: the ATTRIB records and the SEQEND must follow the insert
    // directly in the same list.
    ins.add_integer(66, 1);
    ins.entity.edit_rare().has_extrusion = true;
    ins.entity.edit_rare().extrusion = {0, -0.6, 0.8};
    add_markup_xdata(ins, ++id);
    append_or_fail(*d, model_space_record(*d), std::move(ins));
    for (const char* tag : {"REVISION", "AUTHOR"}) {
      Record at = default_record(*d, Kind::Attrib, tag);
      set_text(at, 1, std::string(tag) + " value");
      set_point(at, 10, x, 25, 0);
      append_or_fail(*d, model_space_record(*d), std::move(at));
    }
    append_or_fail(*d, model_space_record(*d), default_record(*d, Kind::SeqEnd));
  }
  return d;
}

}  // namespace dwgkit
