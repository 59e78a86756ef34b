// The measurement keys and links: looked up without being created after a
// read, created by the measuring command, carried across a label's text
// edit, and repaired after a read renumbered an area's entities.
#include "inquiry/measure_links.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "database/attributes.h"
#include "database/entity_ids.h"
#include "database/testing/empty_database.h"
#include "database/testing/entity_builders.h"
#include "files/upcalls.h"
#include "database/upcalls.h"
#include "inquiry/testing/measure_links_probe.h"

namespace {

constexpr int32_t kReference = 998;

class MeasureLinksTest : public testing::Test {
 protected:
  void SetUp() override {
    start_empty_database();
    XJLPTX = XjLptxBlock{};
    XJNGNM = XjNgnmBlock{};
    MEASURE_COM = MeasureComBlock{};
  }
  void TearDown() override {
    end_empty_database();
    XJLPTX = XjLptxBlock{};
    XJNGNM = XjNgnmBlock{};
    MEASURE_COM = MeasureComBlock{};
  }
  static int32_t get(int32_t kind, int32_t n, int32_t key) { return key == 0 ? 0 : IGET_NGAVAL(kind, n, key); }
  static void put(int32_t kind, int32_t n, int32_t key, int32_t value) { IPUTNGA(kind, n, key, value); }
  static std::map<std::string, int32_t> links(int32_t kind, int32_t n) { return measure_links_of(kind, n); }
  static int32_t label() { return build::symbol(kReference, ""); }
  static int32_t boundary() { return build::curve({build::point(0, 0), build::point(1, 0), build::point(1, 1)}); }
};

using Links = std::map<std::string, int32_t>;

TEST_F(MeasureLinksTest, ADrawingWithoutMeasurementsGetsNoKeys) {
  attribute_name_key("V_PAGE");
  INDEX_MEASURE_NGAS();
  EXPECT_EQ(MEASURE_COM.key_leng, 0);
  EXPECT_EQ(MEASURE_COM.key_label, 0);
  EXPECT_EQ(MEASURE_COM.key_area, 0);
  EXPECT_EQ(MEASURE_COM.key_boundary, 0);
  EXPECT_EQ(MEASURE_COM.has_measurements, 0);
  EXPECT_EQ(XJLPTX.name_count, 1) << "no key is created";
  const int32_t plane = build::plane(), text = label();
  int32_t p = plane, t = text, n = label();
  EXPECT_EQ(INQ_PLA_HAS_M_LABEL(p), 0);
  STO_MEASURE_VARS(t);
  RESTORE_MEASURE_VARS(n);
  UPDATE_MEASURE_LINKS();
  EXPECT_TRUE(links(kSymbol, n).empty());
  EXPECT_EQ(XJLPTX.name_count, 1);
}

TEST_F(MeasureLinksTest, KeysAreFoundOrCreatedOnceInTheirOrder) {
  attribute_name_key("V_PAGE");
  attribute_name_key("M_AREA");
  INDEX_MEASURE_NGAS();
  EXPECT_EQ(MEASURE_COM.key_area, 2);
  EXPECT_EQ(MEASURE_COM.key_leng, 0);
  EXPECT_EQ(MEASURE_COM.has_measurements, 1);
  // A key known already is not looked up again and does not count.
  INDEX_MEASURE_NGAS();
  EXPECT_EQ(MEASURE_COM.has_measurements, 0);

  INIT_MEASURE_TAGS();
  INIT_MEASURE_TAGS();
  EXPECT_EQ(XJLPTX.name_count, 5);
  EXPECT_EQ(MEASURE_COM.key_leng, 3);
  EXPECT_EQ(MEASURE_COM.key_label, 4);
  EXPECT_EQ(MEASURE_COM.key_area, 2);
  EXPECT_EQ(MEASURE_COM.key_boundary, 5);
  EXPECT_EQ(MEASURE_COM.has_measurements, 1);
}

// A full table leaves a key 0, and nothing is written under key 0.
TEST_F(MeasureLinksTest, AKeyTheTableCannotTakeCarriesNoLinks) {
  for (int i = 0; i < 1022; ++i) attribute_name_key("K" + std::to_string(i));
  INIT_MEASURE_TAGS();
  EXPECT_EQ(MEASURE_COM.key_leng, 1023);
  EXPECT_EQ(MEASURE_COM.key_label, 1024);
  EXPECT_EQ(MEASURE_COM.key_area, 0);
  EXPECT_EQ(MEASURE_COM.key_boundary, 0);
  const int32_t plane = build::plane(), curve = boundary();
  int32_t old = label(), now = label();
  put(kSymbol, old, MEASURE_COM.key_label, old);
  MEASURE_COM.remembered_kind = 2;
  MEASURE_COM.remembered_owner = plane;
  MEASURE_COM.remembered_boundary = curve;
  RESTORE_MEASURE_VARS(now);
  EXPECT_EQ(links(kSymbol, now), (Links{{"M_LABEL", now}}));
  int32_t kind = kSymbol, zero = 0, mode = 0, notfound = 0;
  IGETNGA(kind, now, zero, mode, notfound);
  EXPECT_EQ(notfound, 1);
}

TEST_F(MeasureLinksTest, APlanesLabelUnlessThePlaneIsInactive) {
  INIT_MEASURE_TAGS();
  int32_t plane = build::plane(), hidden = build::plane(-65536);
  put(kPlane, plane, MEASURE_COM.key_label, 7);
  put(kPlane, hidden, MEASURE_COM.key_label, 8);
  EXPECT_EQ(INQ_PLA_HAS_M_LABEL(plane), 7);
  EXPECT_EQ(INQ_PLA_HAS_M_LABEL(hidden), 0);
}

// Editing a label's text: the new text block takes over its links, and the
// plane and boundary curve (or the path's curve) point at it.
TEST_F(MeasureLinksTest, ALabelsLinksSurviveAnEditOfItsText) {
  INIT_MEASURE_TAGS();
  const MeasureComBlock& m = MEASURE_COM;
  const int32_t plane = build::plane(), curve = boundary(), path = boundary();
  int32_t area_label = label(), path_label = label(), plain = label();
  put(kSymbol, area_label, m.key_label, area_label);
  put(kSymbol, area_label, m.key_area, plane);
  put(kSymbol, area_label, m.key_boundary, curve);
  put(kSymbol, path_label, m.key_leng, path);
  put(kSymbol, path_label, m.key_label, path_label);

  STO_MEASURE_VARS(area_label);
  int32_t edited = label();
  RESTORE_MEASURE_VARS(edited);
  EXPECT_EQ(links(kSymbol, edited), (Links{{"M_LABEL", edited}, {"M_AREA", plane}, {"M_BOUNDARY", curve}}));
  EXPECT_EQ(get(kPlane, plane, m.key_label), edited);
  EXPECT_EQ(get(kCurve, curve, m.key_label), edited);

  STO_MEASURE_VARS(path_label);
  int32_t edited_path = label();
  RESTORE_MEASURE_VARS(edited_path);
  EXPECT_EQ(links(kSymbol, edited_path), (Links{{"M_LENG", path}, {"M_LABEL", edited_path}}));
  EXPECT_EQ(get(kCurve, path, m.key_label), edited_path);

  STO_MEASURE_VARS(plain);
  int32_t edited_plain = label();
  RESTORE_MEASURE_VARS(edited_plain);
  EXPECT_TRUE(links(kSymbol, edited_plain).empty());
}

// After a read: each area's plane, boundary curve and label point at each
// other under their new numbers, found by the values they were written with.
TEST_F(MeasureLinksTest, AReadRenumberingAreasIsRepaired) {
  INIT_MEASURE_TAGS();
  const MeasureComBlock& m = MEASURE_COM;
  // Area A was written as plane 1, curve 9, label 1; area B as plane 2,
  // curve 4, label 2; area C's label 3 was deleted before the write. The
  // read renumbered A's label to 2 and B's to 3, A's curve to 1, B's to 2.
  const int32_t a = build::plane(), b = build::plane(), c = build::plane();
  const int32_t a_curve = boundary(), b_curve = boundary();
  const int32_t other = label(), a_label = label(), b_label = label();
  const int32_t inactive = build::symbol(-kReference, "");
  put(kSymbol, other, m.key_label, 7);
  put(kSymbol, inactive, m.key_label, 3);
  for (const auto& [plane, curve, lbl, old_label, old_curve] :
       {std::tuple{a, a_curve, a_label, 1, 9}, std::tuple{b, b_curve, b_label, 2, 4}}) {
    put(kPlane, plane, m.key_label, old_label);
    put(kPlane, plane, m.key_area, plane);
    put(kPlane, plane, m.key_boundary, old_curve);
    put(kCurve, curve, m.key_label, old_label);
    put(kCurve, curve, m.key_area, plane);
    put(kCurve, curve, m.key_boundary, old_curve);
    put(kSymbol, lbl, m.key_label, old_label);
    put(kSymbol, lbl, m.key_area, plane);
    put(kSymbol, lbl, m.key_boundary, old_curve);
  }
  put(kPlane, c, m.key_label, 3);
  put(kPlane, c, m.key_area, c);

  for (int round = 0; round < 2; ++round) {
    UPDATE_MEASURE_LINKS();
    for (const auto& [plane, curve, lbl] : {std::tuple{a, a_curve, a_label}, std::tuple{b, b_curve, b_label}}) {
      EXPECT_EQ(links(kPlane, plane), (Links{{"M_LABEL", lbl}, {"M_AREA", plane}, {"M_BOUNDARY", curve}})) << round;
      EXPECT_EQ(links(kCurve, curve), (Links{{"M_LABEL", lbl}, {"M_AREA", plane}, {"M_BOUNDARY", curve}})) << round;
      EXPECT_EQ(links(kSymbol, lbl), (Links{{"M_LABEL", lbl}, {"M_AREA", plane}, {"M_BOUNDARY", curve}})) << round;
    }
    EXPECT_EQ(links(kPlane, c), (Links{{"M_AREA", c}})) << "the inactive label is not found";
    EXPECT_EQ(links(kSymbol, other), (Links{{"M_LABEL", other}})) << "a label nothing names names itself anew";
  }
}

// After a read: each path's curve and label point at each other under their
// new numbers, the curve found by its own M_LENG and the label by the number
// the curve kept; a plane names itself under its new number. All partners
// are found before any link is renewed.
TEST_F(MeasureLinksTest, AReadRenumberingPathsAndPlanesIsRepaired) {
  INIT_MEASURE_TAGS();
  const MeasureComBlock& m = MEASURE_COM;
  // Path P was written as curve 7 with label 1, path Q as curve 3 whose
  // label 9 was deleted before the write, path R as curve 2 without a label;
  // the area as plane 8 with curve 6 and label 2. The read gave the area's
  // label number 1 and P's label number 2, each the other's old number.
  const int32_t area = build::plane(), area_curve = boundary();
  const int32_t p = boundary(), q = boundary(), r = boundary();
  const int32_t area_label = label(), p_label = label();
  put(kPlane, area, m.key_area, 8);
  put(kPlane, area, m.key_boundary, 6);
  put(kPlane, area, m.key_label, 2);
  put(kCurve, area_curve, m.key_area, 8);
  put(kCurve, area_curve, m.key_boundary, 6);
  put(kCurve, area_curve, m.key_label, 2);
  put(kSymbol, area_label, m.key_label, 2);
  put(kSymbol, area_label, m.key_area, 8);
  put(kSymbol, area_label, m.key_boundary, 6);
  put(kCurve, p, m.key_leng, 7);
  put(kCurve, p, m.key_label, 1);
  put(kSymbol, p_label, m.key_leng, 7);
  put(kSymbol, p_label, m.key_label, 1);
  put(kCurve, q, m.key_leng, 3);
  put(kCurve, q, m.key_label, 9);
  put(kCurve, r, m.key_leng, 2);

  for (int round = 0; round < 2; ++round) {
    UPDATE_MEASURE_LINKS();
    EXPECT_EQ(links(kPlane, area), (Links{{"M_LABEL", area_label}, {"M_AREA", area}, {"M_BOUNDARY", area_curve}}))
        << round;
    EXPECT_EQ(links(kCurve, area_curve),
              (Links{{"M_LABEL", area_label}, {"M_AREA", area}, {"M_BOUNDARY", area_curve}}))
        << round;
    EXPECT_EQ(links(kSymbol, area_label),
              (Links{{"M_LABEL", area_label}, {"M_AREA", area}, {"M_BOUNDARY", area_curve}}))
        << round;
    EXPECT_EQ(links(kCurve, p), (Links{{"M_LENG", p}, {"M_LABEL", p_label}})) << round;
    EXPECT_EQ(links(kSymbol, p_label), (Links{{"M_LENG", p}, {"M_LABEL", p_label}})) << round;
    EXPECT_EQ(links(kCurve, q), (Links{{"M_LENG", q}})) << "the deleted label is not found; " << round;
    EXPECT_EQ(links(kCurve, r), (Links{{"M_LENG", r}})) << round;
  }
}

// After a read: what deletes left of measurements keeps its links under the
// new numbers - a boundary curve whose plane was deleted and its label, a
// plane whose curve and label were deleted, a label whose partners are gone
// (its stale path link dropped) - and none names another entity by the
// number it was written with.
TEST_F(MeasureLinksTest, AReadRenumberingWhatDeletesLeftOfMeasurementsIsRepaired) {
  INIT_MEASURE_TAGS();
  const MeasureComBlock& m = MEASURE_COM;
  // Written: area A's curve as 1 with label 1 (its plane deleted); area B's
  // plane as 1 (curve and label deleted); a path's label as 2, written with
  // its deleted curve 1 still named. The read numbered each of these one
  // above an unrelated entity of its kind, which the old numbers now name.
  const int32_t other_curve = boundary(), a_curve = boundary();
  const int32_t other_plane = build::plane(), b = build::plane();
  const int32_t other_label = label(), a_label = label(), lone = label();
  put(kCurve, a_curve, m.key_boundary, 1);
  put(kCurve, a_curve, m.key_label, 1);
  put(kSymbol, a_label, m.key_label, 1);
  put(kSymbol, a_label, m.key_boundary, 1);
  put(kPlane, b, m.key_area, 1);
  put(kSymbol, lone, m.key_label, 2);
  put(kSymbol, lone, m.key_leng, 1);

  for (int round = 0; round < 2; ++round) {
    UPDATE_MEASURE_LINKS();
    EXPECT_EQ(links(kCurve, a_curve), (Links{{"M_LABEL", a_label}, {"M_BOUNDARY", a_curve}})) << round;
    EXPECT_EQ(links(kSymbol, a_label), (Links{{"M_LABEL", a_label}, {"M_BOUNDARY", a_curve}})) << round;
    EXPECT_EQ(links(kPlane, b), (Links{{"M_AREA", b}})) << round;
    EXPECT_EQ(links(kSymbol, lone), (Links{{"M_LABEL", lone}})) << round;
    for (const auto& [kind, n] : {std::pair{kCurve, other_curve}, {kPlane, other_plane}, {kSymbol, other_label}})
      EXPECT_TRUE(links(kind, n).empty()) << kind << " " << round;
  }
}

TEST_F(MeasureLinksTest, TheDrawingsDimensionFactor) {
  double value = 0;
  measure_dimlfac() = -2.5;
  FGET_DIMLFAC(value);
  EXPECT_EQ(value, 2.5);
  reset_measure_header();
  FGET_DIMLFAC(value);
  EXPECT_EQ(value, 1.0);
  MEASURE_COM.key_label = 4;
  MEASURE_COM.has_measurements = 1;
  CLR_MEASURE_VARS();
  reset_measure_header();
  EXPECT_EQ(MEASURE_COM.key_label, 0);
  EXPECT_EQ(MEASURE_COM.has_measurements, 0);
  // The linear-units precision is 4 again, with its text.
  MEASURE_COM.units_precision = 8;
  MEASURE_COM.units_precision_text[0] = '8';
  reset_units_precision();
  EXPECT_EQ(MEASURE_COM.units_precision, 4);
  EXPECT_EQ(std::string(MEASURE_COM.units_precision_text, 20), "4" + std::string(19, ' '));
}

}  // namespace
