// Prints everything the drawing kit read from each file named on the command
// line: the load's error and warnings, the header variables, the classes,
// every record with its fields, groups and extended data, the tables' and
// blocks' lists. Two runs of different builds over the same files are
// compared with diff, so that a change to the kit's reading shows that it
// reads nothing otherwise. Reals are printed with all their digits.
// Usage: vt_kit_census FILE... > census.txt
#include <cinttypes>
#include <cstdio>
#include <string>
#include <string_view>

#include "dwgkit/kit.h"

namespace {

// Keeps a string on one output line whatever bytes it holds: control characters, quotes,
// backslashes and bytes from 127 up become \x and two hex digits, so a line feed prints as \x0a.
// The loop variable is unsigned because a negative char would be widened to an int and print as
// ffffffc3 instead of c3.
void print_text(std::string_view s) {
  std::fputc('"', stdout);
  for (unsigned char c : s) {
    if (c < 32 || c >= 127 || c == '"' || c == '\\')
      std::printf("\\x%02x", c);
    else
      std::fputc(c, stdout);
  }
  std::fputc('"', stdout);
}

// The text comes as an argument because it is looked up through the record or header that holds
// the group; it is read for Text and Binary groups only. The letter before a value keeps types
// apart: integer 1 prints as i1, boolean 1 as b1.
void print_group(const dwgkit::Group& g, std::string_view text) {
  std::printf(" %d:", g.code);
  switch (g.type) {
    case dwgkit::ValueType::Text: print_text(text); break;
    case dwgkit::ValueType::Binary:
      std::printf("b");
      print_text(text);
      break;
    // Seventeen significant digits tell any two different doubles apart, so a change in the last
    // bit shows: 0.1 prints as 0.10000000000000001.
    case dwgkit::ValueType::Real: std::printf("%.17g", g.real); break;
    case dwgkit::ValueType::Point:
      // The 2d mark separates a point read without a z from one whose z was read as 0.
      std::printf("(%.17g,%.17g,%.17g%s)", g.point[0], g.point[1], g.point[2], g.has_z ? "" : ",2d");
      break;
    case dwgkit::ValueType::Integer: std::printf("i%" PRId64, g.integer); break;
    case dwgkit::ValueType::Boolean: std::printf("b%" PRId64, g.integer); break;
    case dwgkit::ValueType::Handle: std::printf("h%" PRIX64, g.handle); break;
  }
}

// Writes one line per record, so that a line diff points at the record that changed.
void print_record(const dwgkit::Record& r) {
  std::printf("%d %s h%" PRIX64 " o%" PRIX64 " x%" PRIX64 " skip%d pos%u", int(r.kind), r.type.c_str(), r.handle,
              r.owner, r.xdictionary, int(r.skip), r.list_position);
  for (dwgkit::Handle h : r.reactors) std::printf(" r%" PRIX64, h);
  const dwgkit::EntityHeader& e = r.entity;
  std::printf(" | l%" PRIX64 " t%" PRIX64 " c%d tc%d s%.17g w%d i%d p%d e%d(%.17g,%.17g,%.17g) m%" PRIX64
              " ps%" PRIX64 " tr%d |",
              e.layer, e.linetype, e.colour, e.rare().true_colour, e.linetype_scale, e.lineweight, int(e.invisible),
              int(e.paper_space), int(e.rare().has_extrusion), e.rare().extrusion.x, e.rare().extrusion.y, e.rare().extrusion.z, e.rare().material,
              e.rare().plot_style, e.rare().transparency);
  for (const dwgkit::Group& g : r.groups)
    print_group(g, g.type == dwgkit::ValueType::Text || g.type == dwgkit::ValueType::Binary ? r.text_of(g) : "");
  // Printed even when the list is empty, so a group that moves between the two lists still changes
  // the line.
  std::printf(" | xdata");
  for (const dwgkit::Group& g : r.xdata)
    print_group(g, g.type == dwgkit::ValueType::Text || g.type == dwgkit::ValueType::Binary ? r.text_of(g) : "");
  std::printf("\n");
}

void print_drawing(const std::string& path) {
  std::printf("== %s\n", path.c_str());
  dwgkit::LoadResult result = dwgkit::load(path);
  std::printf("error %d %s\n", int(result.error), result.message.c_str());
  // A failed load leaves its error line in the output and nothing more for that file.
  if (!result.drawing) return;
  const dwgkit::Drawing& d = *result.drawing;
  for (const dwgkit::Warning& w : d.warnings) std::printf("warning %s\n", w.text.c_str());
  const dwgkit::Header& h = d.header;
  for (size_t i = 0; i < h.size(); ++i) {
    const dwgkit::Group& g = h.value_at(i);
    // The precision bounds the name by its size, so it need not end in a null.
    std::printf("header %.*s", int(h.name_at(i).size()), h.name_at(i).data());
    print_group(g, g.type == dwgkit::ValueType::Text || g.type == dwgkit::ValueType::Binary ? h.text_of(g) : "");
    std::printf("\n");
  }
  for (const dwgkit::ClassDef& c : d.classes)
    std::printf("class %d %s %s %s %d %d %d %d\n", c.number, c.dxf_name.c_str(), c.cpp_name.c_str(),
                c.app_name.c_str(), c.proxy_flags, c.instance_count, int(c.was_proxy), int(c.is_entity));
  // The index leads each line, so one record more or less also changes the lines after it.
  for (size_t i = 0; i < d.records.size(); ++i) {
    std::printf("%zu ", i);
    print_record(d.records[i]);
  }
  for (size_t t = 0; t < d.tables.size(); ++t) {
    std::printf("table %zu control %u:", t, d.tables[t].control);
    // Printed in stored order, unsorted, so a change of order alone shows as a difference.
    for (uint32_t i : d.tables[t].records) std::printf(" %u", i);
    std::printf("\n");
  }
  for (const dwgkit::Block& b : d.blocks) {
    std::printf("block %u %s m%d p%d u%d l%d f%d:", b.record, b.name.c_str(), int(b.model_space),
                int(b.paper_space), int(b.purged), int(b.unloaded), b.flags);
    for (uint32_t i : b.entities) std::printf(" %u", i);
    std::printf("\n");
  }
  std::printf("objects:");
  for (uint32_t i : d.objects) std::printf(" %u", i);
  std::printf("\n");
}

}  // namespace

// The exit status is 0 even when a file fails to load; failures show only in the text. Paths are
// printed as given, so both runs need the same spelling and order.
int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) print_drawing(argv[i]);
  return 0;
}
