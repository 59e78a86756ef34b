// The typed readers against the corpus: what they read agrees with the
// counts the records give, on every record of the kind in several files.
#include "dwgkit/readers.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "dwgkit/kit.h"
#include "dwgkit/testing/corpus.h"

namespace dwgkit {
namespace {

// Calls f on each entity of the kind in all blocks, not only the model space, and returns how many
// there were. Callers use the number to show that a check really ran.
template <typename F>
int each_entity(const Drawing& d, Kind k, F f) {
  int n = 0;
  for (const Block& b : d.blocks)
    for (uint32_t i : b.entities)
      if (d.at(i).kind == k) {
        f(d.at(i));
        ++n;
      }
  return n;
}

const char* kSamples[] = {"acadsharp__sample_AC1015_ascii.dxf", "acadsharp__sample_AC1032_binary.dxf",
                          "ezdxf__hatches_1.dxf", "ezdxf__hatches_2.dxf", "ezdxf__uncommon.dxf",
                          "acadsharp__sample_AC1009_ascii.dxf"};

TEST(Readers, PolylineVerticesMatchTheirCounts) {
  for (const char* name : kSamples) {
    SCOPED_TRACE(name);
    auto d = open_dxf(name);
    ASSERT_TRUE(d);
    each_entity(*d, Kind::LwPolyline, [](const Record& r) {
      LwPolyline p = read_lwpolyline(r);
      // The reader does not use the vertex count (90), so comparing with it is an independent
      // check that no vertex was lost or added.
      EXPECT_EQ(int64_t(p.vertices.size()), r.integer(90));
      EXPECT_EQ(p.closed, (r.integer(70) & 1) != 0);
    });
    each_entity(*d, Kind::Polyline, [&](const Record& r) {
      auto subs = sub_entities(*d, r);
      // sub_entities() lets both VERTEX and ATTRIB through, so the kind has to be checked: an
      // ATTRIB here would mean it had run on into another entity's list.
      for (const Record* v : subs) EXPECT_EQ(v->kind, Kind::Vertex);
      EXPECT_FALSE(subs.empty());
    });
  }
  // The attributes of inserts.
  auto d = open_dxf("ezdxf__multi_insert_with_attribs.dxf");
  ASSERT_TRUE(d);
  int attribs = 0;
  each_entity(*d, Kind::Insert, [&](const Record& r) {
    for (const Record* a : sub_entities(*d, r)) {
      EXPECT_EQ(a->kind, Kind::Attrib);
      ++attribs;
    }
  });
  // Without this the test would pass on a file in which no attribute was found at all.
  EXPECT_GT(attribs, 0);
}

TEST(Readers, SplinesAndMultiLinesMatchTheirCounts) {
  for (const char* name : kSamples) {
    SCOPED_TRACE(name);
    auto d = open_dxf(name);
    ASSERT_TRUE(d);
    each_entity(*d, Kind::Spline, [](const Record& r) {
      Spline s = read_spline(r);
      // read_spline() ignores the counts in 72, 73 and 74, so they can serve here to check the
      // lengths of its lists.
      EXPECT_EQ(int64_t(s.knots.size()), r.integer(72));
      EXPECT_EQ(int64_t(s.control_points.size()), r.integer(73));
      EXPECT_EQ(int64_t(s.fit_points.size()), r.integer(74));
      EXPECT_EQ(s.degree, r.integer(71));
    });
    each_entity(*d, Kind::MLine, [](const Record& r) {
      MLine m = read_mline(r);
      EXPECT_EQ(int64_t(m.vertices.size()), r.integer(72));
      // Each vertex must have one parameter list per line element, even an empty one, or the lists
      // would no longer match the elements by index.
      for (const MLineVertex& v : m.vertices) EXPECT_EQ(int64_t(v.element_params.size()), r.integer(73));
    });
  }
}

TEST(Readers, HatchPathsAreReadWhole) {
  int hatches = 0, edges = 0, polylines = 0, splines = 0, patterned = 0;
  for (const char* name : kSamples) {
    SCOPED_TRACE(name);
    auto d = open_dxf(name);
    ASSERT_TRUE(d);
    hatches += each_entity(*d, Kind::Hatch, [&](const Record& r) {
      Hatch h = read_hatch(r);
      EXPECT_EQ(int64_t(h.paths.size()), r.integer(91));
      EXPECT_EQ(h.solid, r.integer(70) != 0);
      for (const HatchPath& p : h.paths) {
        // A path without vertices or edges means that the cursor lost its place, for instance by
        // taking a count that belonged to the next section.
        EXPECT_TRUE(p.is_polyline() ? !p.vertices.empty() : !p.edges.empty());
        polylines += p.is_polyline();
        edges += int(p.edges.size());
        for (const HatchEdge& e : p.edges)
          if (e.type == EdgeType::Spline) {
            ++splines;
            EXPECT_FALSE(e.spline.control_points.empty());
            // A spline has as many knots as control points plus its degree plus one, so fewer
            // knots than points shows that the knot loop ended early.
            EXPECT_GE(e.spline.knots.size(), e.spline.control_points.size());
          }
      }
      // The pattern lines stand after all the paths. They are found only if the path loop stopped
      // at the right group, which makes this a check of the paths as well.
      if (!h.solid) {
        ++patterned;
        EXPECT_FALSE(h.pattern_lines.empty()) << r.handle;
      }
    });
  }
  // These totals guard against loops that ran over nothing, since the checks above are made only
  // for hatches that were found.
  EXPECT_GT(hatches, 20);
  EXPECT_GT(edges, 0);
  EXPECT_GT(polylines, 0);
  EXPECT_GT(patterned, 0);
}

TEST(Readers, ViewportFrozenLayersAreLayers) {
  auto d = open_dxf("ezdxf__viewport_frozen_layers.dxf");
  ASSERT_TRUE(d);
  // A set, because several viewports may freeze the same layer: the 2 expected below counts
  // different layers, not references to them.
  std::set<std::string> frozen;
  each_entity(*d, Kind::Viewport, [&](const Record& r) {
    for (Handle h : frozen_layers(*d, r)) {
      const Record* layer = d->seek(TableKind::Layer, h);
      ASSERT_NE(layer, nullptr);
      frozen.insert(std::string(layer->name()));
    }
  });
  EXPECT_EQ(frozen.size(), 2u);
  // An R12 viewport names its frozen layers in its extended data.
  Drawing r12;
  Record layer;
  layer.kind = Kind::Layer;
  layer.add_text(2, "WALLS");
  r12.table(TableKind::Layer).records.push_back(r12.add(std::move(layer)));
  r12.finish();
  Record vp;
  vp.kind = Kind::Viewport;
  // The last argument puts the group into the extended data, where frozen_layers() looks once it
  // has found no 331.
  vp.add_text(1001, "ACAD", true);
  vp.add_text(1000, "MVIEW", true);
  vp.add_text(1002, "{", true);
  vp.add_text(1003, "walls", true);
  // "walls" must find WALLS in spite of the case, and NOT_THERE matches no layer and is dropped,
  // so that one handle remains of two names.
  vp.add_text(1003, "NOT_THERE", true);
  vp.add_text(1002, "}", true);
  auto handles = frozen_layers(r12, vp);
  ASSERT_EQ(handles.size(), 1u);
  EXPECT_EQ(r12.find(handles[0])->name(), "WALLS");
}

TEST(Readers, DictionariesAndXRecords) {
  auto d = open_dxf("acadsharp__sample_AC1015_ascii.dxf");
  ASSERT_TRUE(d);
  const Record* root = root_dictionary(*d);
  ASSERT_NE(root, nullptr);
  // Written in lower case on purpose, as the lookup ignores case.
  Handle layouts = dictionary_lookup(*root, "acad_layout");
  ASSERT_NE(layouts, 0u);
  const Record* layout_dict = d->find(layouts);
  ASSERT_NE(layout_dict, nullptr);
  int layout_count = 0;
  for (const DictionaryEntry& e : dictionary_entries(*layout_dict)) {
    const Record* l = d->find(e.object);
    ASSERT_NE(l, nullptr) << e.name;
    EXPECT_EQ(l->kind, Kind::Layout);
    ++layout_count;
  }
  // The model layout and at least one paper layout.
  EXPECT_GE(layout_count, 2);
  int xrecords = 0;
  for (uint32_t i : d->objects) {
    const Record& r = d->at(i);
    if (r.kind != Kind::XRecord) continue;
    auto [begin, end] = xrecord_groups(r);
    EXPECT_LE(begin, end);
    // The range has to start after the subclass markers, so no 100 may be left in it.
    for (const Group* g = begin; g != end; ++g) EXPECT_NE(g->code, 100);
    ++xrecords;
  }
  EXPECT_GT(xrecords, 0);
}

TEST(Readers, ExtendedDataSteppedByApplication) {
  Record r;
  r.add_text(1001, "ACAD", true);
  r.add_text(1000, "DSTYLE", true);
  r.add_text(1002, "{", true);
  r.add_integer(1070, 40, true);
  r.add_real(1040, 2.5, true);
  r.add_text(1002, "}", true);
  r.add_text(1001, "VISTRANE", true);
  // A point is one group with three coordinates, so it counts once in the walks below.
  r.add_point(1010, 1, 2, 3, true, true);
  r.add_integer(1071, 77, true);
  XDataWalk all(r);
  int n = 0;
  while (all.next()) ++n;
  // Without an application name the walk returns every group, the two 1001 included: six for ACAD
  // and three for VISTRANE.
  EXPECT_EQ(n, 9);
  XDataWalk ours(r, "vistrane");
  // The filtered walk passes over the six ACAD groups and begins with the 1001 of its own
  // application, found in spite of the case. The point and the 1071 follow, then null.
  const Group* g = ours.next();
  ASSERT_TRUE(g);
  EXPECT_EQ(g->code, 1001);
  g = ours.next();
  ASSERT_TRUE(g);
  EXPECT_EQ(g->code, 1010);
  EXPECT_EQ(g->point[2], 3);
  g = ours.next();
  ASSERT_TRUE(g);
  EXPECT_EQ(g->integer, 77);
  EXPECT_EQ(ours.next(), nullptr);
  XDataWalk acad(r, "ACAD");
  int acad_groups = 0;
  while (acad.next()) ++acad_groups;
  // Counts 1001, 1000, 1002, 1070, 1040 and 1002; the 1001 of VISTRANE ends the walk and is not
  // returned.
  EXPECT_EQ(acad_groups, 6);
  XDataWalk none(r, "NOBODY");
  EXPECT_EQ(none.next(), nullptr);
}

// A spline edge's fit-data count of 0 before the path's next edge is not the
// path's count of boundary objects: the edges after it are read too.
TEST(Readers, ASplineEdgeWithoutFitPointsKeepsTheEdgesAfterIt) {
  Record h;
  h.kind = Kind::Hatch;
  h.add_text(100, "AcDbHatch");
  h.add_integer(70, 1);
  h.add_integer(91, 1);
  h.add_integer(92, 1);
  h.add_integer(93, 2);
  h.add_integer(72, 4);
  h.add_integer(94, 1);
  h.add_integer(73, 0);
  h.add_integer(74, 0);
  // Degree 1 with 2 control points takes 4 knots: 2 + 1 + 1.
  h.add_integer(95, 4);
  h.add_integer(96, 2);
  for (double knot : {0.0, 0.0, 1.0, 1.0}) h.add_real(40, knot);
  h.add_point(10, 0, 0, 0);
  h.add_point(10, 10, 0, 0);
  // The group after this 97 is a 72, which by itself does not mark fit data. The count is taken as
  // the spline's only because a second edge is still to come; left in place, it would end the edge
  // loop and pass for the path's object count.
  h.add_integer(97, 0);  // no fit points
  h.add_integer(72, 1);
  h.add_point(10, 10, 0, 0);
  h.add_point(11, 0, 0, 0);
  // The line edge before it reads no 97, so this one is left for the path and gives one boundary
  // object.
  h.add_integer(97, 1);  // the path's boundary objects
  h.add_handle(330, 0x2A);
  h.add_integer(75, 0);
  Hatch hatch = read_hatch(h);
  ASSERT_EQ(hatch.paths.size(), 1u);
  const HatchPath& p = hatch.paths[0];
  ASSERT_EQ(p.edges.size(), 2u);
  EXPECT_EQ(p.edges[0].spline.control_points.size(), 2u);
  EXPECT_EQ(p.edges[1].type, EdgeType::Line);
  EXPECT_EQ(p.edges[1].start.x, 10.0);
  EXPECT_EQ(p.sources.size(), 1u);
}

TEST(Readers, DamagedCountsNeverReadBeyondTheGroups) {
  Record h;
  h.kind = Kind::Hatch;
  h.add_text(100, "AcDbHatch");
  h.add_integer(70, 0);
  // The record has 11 groups. Once this one is taken 8 are left, so the count is cut to 8, and the
  // path loop ends after one path because no second 92 follows.
  h.add_integer(91, 1000000000);  // absurd path count
  h.add_integer(92, 1);
  h.add_integer(93, 2000000000);  // absurd edge count
  h.add_integer(72, 4);           // a spline edge with absurd counts
  h.add_integer(94, 3);
  // The groups 73 and 74 are missing in front of this one; they read as 0 without moving the
  // cursor, so the knot count is still found.
  h.add_integer(95, 99999999);
  h.add_integer(96, 99999999);
  h.add_real(40, 0);
  h.add_point(10, 1, 1, 0);
  Hatch hatch = read_hatch(h);
  ASSERT_EQ(hatch.paths.size(), 1u);
  ASSERT_EQ(hatch.paths[0].edges.size(), 1u);
  // The knot count is cut to the 3 groups left, but the loop stops at the 10 after a single knot.
  // The control points then end with the record, also after one.
  EXPECT_EQ(hatch.paths[0].edges[0].spline.knots.size(), 1u);
  EXPECT_EQ(hatch.paths[0].edges[0].spline.control_points.size(), 1u);
}

}  // namespace
}  // namespace dwgkit
