// The DWG MULTILEADER, as DXF writes it: its context data (leaders with
// their lines, the text or block content) between "CONTEXT_DATA{" and "}",
// then the entity's own properties.
#include "dwgkit/dwg_object_decoder.h"

namespace dwgkit {
namespace {

// The cast through int32_t makes values with the top bit set negative: index 1 becomes 0xC3000001,
// written as -1023410175.
void add_colour(Record& r, int16_t code, const DwgColor& c) {
  // DXF gives a multileader's colours as the raw 32-bit colour value.
  int64_t raw = c.has_rgb ? int64_t(int32_t(c.rgb)) : int64_t(int32_t(0xC3000000u | uint16_t(c.index)));
  // Index 256 (by layer) and index 0 (by block) have values of their own, replacing the indexed
  // form computed above.
  if (c.index == 256 && !c.has_rgb) raw = int32_t(0xC0000000u);
  if (c.index == 0 && !c.has_rgb) raw = int32_t(0xC1000000u);
  r.add_integer(code, raw);
}

}  // namespace

// One leader line: its vertices, break data, index, and from 2010 its own
// properties.
void DwgObjectDecoder::multileader_line(Record& r) {
  // Appends to the record the caller passes, which is the scratch record of leaders. A count that
  // does not fit returns without the closing 305; the damage is then marked in main_, which is how
  // the caller's loop learns to stop.
  r.add_text(304, "LEADER_LINE{");
  const int32_t points = main_.bl();
  // A point is three bit doubles of at least 2 bits each, hence 6 bits; a pair of points needs 12.
  // The check keeps a corrupt count from driving a huge loop.
  if (!fits(points, main_, 6)) return;
  for (int32_t i = 0; i < points; ++i) add_point(r, 10, point3());
  const int32_t breaks = main_.bl();
  if (breaks > 0) {
    r.add_integer(90, main_.bl());  // segment index
    const int32_t pairs = main_.bl();
    if (!fits(pairs, main_, 12)) return;
    for (int32_t i = 0; i < pairs; ++i) {
      add_point(r, 11, point3());
      add_point(r, 12, point3());
    }
  }
  r.add_integer(91, main_.bl());
  if (r2010_plus()) {
    // The line's own properties; DXF writes them only when the line
    // overrides the multileader's.
    const int32_t path = main_.bs();
    // The override flags come last in the data, so the fields before them must be read first and
    // held. Skipping a read when nothing is overridden would shift what follows, in the handle
    // stream as well as in the main data.
    const DwgColor colour = main_.cmc();
    const Handle linetype = ref();
    const int32_t weight = main_.bl();
    const double arrow_size = main_.bd();
    const Handle arrow = ref();
    const int32_t overrides = main_.bl();
    if (overrides != 0) {
      r.add_integer(170, path);
      add_colour(r, 92, colour);
      r.add_handle(340, linetype);
      r.add_integer(171, weight);
      r.add_real(40, arrow_size);
      r.add_handle(341, arrow);
      r.add_integer(93, overrides);
    }
  }
  r.add_text(305, "}");
}

// Reads follow the order of the stored data, so a call cannot be moved or dropped even if its
// value is unused. Group codes repeat with different meanings, so the order of writing matters
// too.
void DwgObjectDecoder::multileader(Record& r) {
  if (r2010_plus()) main_.bs();  // version
  r.add_text(100, "AcDbMLeader");
  if (r2010_plus()) r.add_integer(270, 2);
  r.add_text(300, "CONTEXT_DATA{");
  int32_t roots = main_.bl();
  // A zero count is followed by seven bits, which must all be consumed; the sixth alone chooses
  // between two leaders and one.
  if (roots == 0) {
    bool two = false;
    for (int i = 0; i < 7; ++i) {
      const bool bit = main_.b();
      if (i == 5) two = bit;
    }
    roots = two ? 2 : 1;
  }
  // Eight bits is a loose lower bound, as the two flags and two points of a leader already take at
  // least 14.
  if (!fits(roots, main_, 8)) return;
  Record leaders;  // DXF writes the leaders after the content
  for (int32_t k = 0; k < roots && !main_.damaged(); ++k) {
    leaders.add_text(302, "LEADER{");
    leaders.add_bool(290, main_.b());
    leaders.add_bool(291, main_.b());
    add_point(leaders, 10, point3());
    add_point(leaders, 11, point3());
    const int32_t pairs = main_.bl();
    // Returning here or at the line count below discards the leaders gathered so far, because they
    // reach r only after the content.
    if (!fits(pairs, main_, 12)) return;
    for (int32_t i = 0; i < pairs; ++i) {
      add_point(leaders, 12, point3());
      add_point(leaders, 13, point3());
    }
    leaders.add_integer(90, main_.bl());
    leaders.add_real(40, main_.bd());
    const int32_t lines = main_.bl();
    if (!fits(lines, main_, 8)) return;
    // multileader_line returns nothing, so damage is tested before each line.
    for (int32_t i = 0; i < lines && !main_.damaged(); ++i) multileader_line(leaders);
    if (r2010_plus()) leaders.add_integer(271, main_.bs());
    leaders.add_text(303, "}");
  }
  r.add_real(40, main_.bd());
  add_point(r, 10, point3());
  r.add_real(41, main_.bd());
  r.add_real(140, main_.bd());
  r.add_real(145, main_.bd());
  r.add_integer(174, main_.bs());
  r.add_integer(175, main_.bs());
  r.add_integer(176, main_.bs());
  r.add_integer(177, main_.bs());
  const bool text = main_.b();
  r.add_bool(290, text);
  // Stays false when there is text: the block flag is stored only in the other branch, yet group
  // 296 is written either way.
  bool block = false;
  if (text) {
    r.add_text(304, main_.tv());
    add_point(r, 11, point3());
    r.add_handle(340, ref());
    add_point(r, 12, point3());
    add_point(r, 13, point3());
    r.add_real(42, main_.bd());
    r.add_real(43, main_.bd());
    r.add_real(44, main_.bd());
    r.add_real(45, main_.bd());
    r.add_integer(170, main_.bs());
    add_colour(r, 90, main_.cmc());
    r.add_integer(171, main_.bs());
    r.add_integer(172, main_.bs());
    add_colour(r, 91, main_.cmc());
    r.add_real(141, main_.bd());
    r.add_integer(92, main_.bl());
    r.add_bool(291, main_.b());
    r.add_bool(292, main_.b());
    r.add_integer(173, main_.bs());
    r.add_bool(293, main_.b());
    r.add_real(142, main_.bd());
    r.add_real(143, main_.bd());
    r.add_bool(294, main_.b());
    const int32_t sizes = main_.bl();
    if (!fits(sizes, main_, 2)) return;
    for (int32_t i = 0; i < sizes; ++i) r.add_real(144, main_.bd());
    r.add_bool(295, main_.b());
    // Read only to keep the following fields in step.
    main_.b();
  } else {
    block = main_.b();
  }
  r.add_bool(296, block);
  if (block) {
    r.add_handle(341, ref());
    add_point(r, 14, point3());
    add_point(r, 15, point3());
    add_point(r, 16, point3());
    r.add_real(46, main_.bd());
    add_colour(r, 93, main_.cmc());
    // Sixteen values share code 47, so only their order tells them apart.
    for (int i = 0; i < 16; ++i) r.add_real(47, main_.bd());
  }
  add_point(r, 110, point3());
  add_point(r, 111, point3());
  add_point(r, 112, point3());
  r.add_bool(297, main_.b());
  if (r2010_plus()) {
    r.add_integer(273, main_.bs());
    r.add_integer(272, main_.bs());
  }
  // Text groups refer to the pool of their own record, so the leaders cannot simply be spliced in;
  // append_groups adds their texts to r's pool.
  append_groups(r, leaders);
  r.add_text(301, "}");

  // From here codes such as 340, 90 and 170 are used again for the entity's own properties; the
  // "}" just written separates them from the context data.
  r.add_handle(340, ref());  // the multileader style
  r.add_integer(90, main_.bl());
  r.add_integer(170, main_.bs());
  add_colour(r, 91, main_.cmc());
  r.add_handle(341, ref());
  // This 171 is read with bl(), whereas the 171 in the text content uses bs(). The two encodings
  // differ in size, so the readers are not interchangeable.
  r.add_integer(171, main_.bl());
  r.add_bool(290, main_.b());
  r.add_bool(291, main_.b());
  r.add_real(41, main_.bd());
  const Handle arrow = ref();
  // A null handle leaves the group out, as with 344 below; the handle must still be read from its
  // stream.
  if (arrow) r.add_handle(342, arrow);
  r.add_real(42, main_.bd());
  r.add_integer(172, main_.bs());
  r.add_handle(343, ref());
  r.add_integer(173, main_.bs());
  r.add_integer(95, main_.bs());
  r.add_integer(174, main_.bs());
  r.add_integer(175, main_.bs());
  add_colour(r, 92, main_.cmc());
  r.add_bool(292, main_.b());
  const Handle content = ref();
  if (content) r.add_handle(344, content);
  add_colour(r, 93, main_.cmc());
  add_point(r, 10, point3());
  r.add_real(43, main_.bd());
  r.add_integer(176, main_.bs());
  r.add_bool(293, main_.b());
  // Arrow heads by leader, up to 2007.
  if (version_ <= DwgVersion::r2007) {
    const int32_t arrows = main_.bl();
    // Each item takes a handle of at least one byte, so the count is checked against the handle
    // stream, not the main data.
    if (!fits(arrows, handles_, 8)) return;
    for (int32_t i = 0; i < arrows; ++i) {
      r.add_integer(94, main_.b() ? 1 : 0);
      r.add_handle(345, ref());
    }
  }
  const int32_t labels = main_.bl();
  if (!fits(labels, handles_, 8)) return;
  for (int32_t i = 0; i < labels && !main_.damaged(); ++i) {
    // A label is stored as handle, text, index and width, but its text is written last, so the
    // values are held until all four are read.
    const Handle definition = ref();
    const std::string label = main_.tv();
    const int32_t index = main_.bs();
    const double width = main_.bd();
    r.add_handle(330, definition);
    r.add_integer(177, index);
    r.add_real(44, width);
    r.add_text(302, label);
  }
  r.add_bool(294, main_.b());
  r.add_integer(178, main_.bs());
  r.add_integer(179, main_.bs());
  r.add_real(45, main_.bd());
  if (r2010_plus()) {
    r.add_integer(271, main_.bs());
    r.add_integer(272, main_.bs());
    r.add_integer(273, main_.bs());
  }
  if (r2013_plus()) r.add_bool(295, main_.b());
}

}  // namespace dwgkit
