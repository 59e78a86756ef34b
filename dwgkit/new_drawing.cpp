// A new AutoCAD 2000 drawing: the header variables, tables, spaces, classes
// and objects that such a drawing starts with.
#include <ctime>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "dwgkit/codepage.h"
#include "dwgkit/dimension_variables.h"
#include "dwgkit/writer.h"

namespace dwgkit {
namespace {

// The julian date of the present local time (day and fraction).
double julian_now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_gmtoff is the local offset from UTC in seconds, daylight saving included, so adding it
  // turns the UTC count into local clock time.
  const double local_seconds = double(now) + double(local.tm_gmtoff);
  // 2440587.5 is the julian date of 1970-01-01 00:00, where the count of seconds starts; the half
  // is there because julian days begin at noon. 46800 local seconds are 0.5417 days and give
  // 2440588.0417.
  return 2440587.5 + local_seconds / 86400.0;
}

// Header variables in the order a 2000 drawing gives them; texts and the
// variables set below are in their own places.
void fill_header(Header& h) {
  // These helpers only shorten the calls below. Each call appends a variable, so the order of the
  // lines is the order in which the header lists them.
  auto real = [&](const char* name, int16_t code, double v) { h.set_real(name, code, v); };
  auto integer = [&](const char* name, int16_t code, int64_t v) { h.set_integer(name, code, v); };
  auto point3 = [&](const char* name, double x, double y, double z) { h.set_point(name, 10, x, y, z, true); };
  // A point without z still stores 0 for it; has_z false marks it as two-dimensional.
  auto point2 = [&](const char* name, double x, double y) { h.set_point(name, 10, x, y, 0, false); };
  auto text = [&](const char* name, int16_t code, const char* v) { h.set_text(name, code, v); };
  text("$ACADVER", 1, "AC1015");
  integer("$ACADMAINTVER", 70, 6);
  integer("$DWGCODEPAGE", 3, kAnsi1252);
  point3("$INSBASE", 0, 0, 0);
  // The minimum lies above the maximum on purpose: this is an empty box. Extending it by a first
  // point with min and max makes both corners that point.
  point3("$EXTMIN", 1e20, 1e20, 1e20);
  point3("$EXTMAX", -1e20, -1e20, -1e20);
  point2("$LIMMIN", 0, 0);
  point2("$LIMMAX", 420, 297);
  integer("$ORTHOMODE", 70, 0);
  integer("$REGENMODE", 70, 1);
  integer("$FILLMODE", 70, 1);
  integer("$QTEXTMODE", 70, 0);
  integer("$MIRRTEXT", 70, 0);
  real("$LTSCALE", 40, 1);
  integer("$ATTMODE", 70, 1);
  real("$TEXTSIZE", 40, 2.5);
  real("$TRACEWID", 40, 1);
  text("$TEXTSTYLE", 7, "Standard");
  text("$CLAYER", 8, "0");
  text("$CELTYPE", 6, "ByLayer");
  // 256 is the DXF colour number for ByLayer, matching the line type "ByLayer" above.
  integer("$CECOLOR", 62, 256);
  real("$CELTSCALE", 40, 1);
  integer("$DISPSILH", 70, 0);
  // The dimension variables come from a shared table that gives name, type and value. They are
  // added in the table's order, and the type picks both the setter and the group code.
  for (const DimensionVariable& v : kDimensionVariables) {
    switch (v.type) {
      case DimType::Real: real(v.name, 40, v.number); break;
      case DimType::Flag:
      case DimType::Short:
      // The table holds numbers as floating point, so flags, shorts and colours are converted to
      // integers here.
      case DimType::Colour: integer(v.name, 70, int64_t(v.number)); break;
      case DimType::Text: text(v.name, 1, v.text); break;
      case DimType::TextStyle: text(v.name, 7, v.text); break;
      case DimType::DimStyle: text(v.name, 2, v.text); break;
    }
  }
  integer("$LUNITS", 70, 2);
  integer("$LUPREC", 70, 4);
  real("$SKETCHINC", 40, 1);
  real("$FILLETRAD", 40, 0);
  integer("$AUNITS", 70, 0);
  integer("$AUPREC", 70, 0);
  text("$MENU", 1, ".");
  real("$ELEVATION", 40, 0);
  real("$PELEVATION", 40, 0);
  real("$THICKNESS", 40, 0);
  integer("$LIMCHECK", 70, 0);
  real("$CHAMFERA", 40, 0);
  real("$CHAMFERB", 40, 0);
  real("$CHAMFERC", 40, 0);
  real("$CHAMFERD", 40, 0);
  integer("$SKPOLY", 70, 0);
  // The clock is read once, so the creation and update times of a new drawing are exactly equal.
  const double now = julian_now();
  real("$TDCREATE", 40, now);
  real("$TDUCREATE", 40, now);
  real("$TDUPDATE", 40, now);
  real("$TDUUPDATE", 40, now);
  real("$TDINDWG", 40, 0);
  real("$TDUSRTIMER", 40, 0);
  integer("$USRTIMER", 70, 1);
  real("$ANGBASE", 50, 0);
  integer("$ANGDIR", 70, 0);
  integer("$PDMODE", 70, 0);
  real("$PDSIZE", 40, 0);
  real("$PLINEWID", 40, 0);
  integer("$SPLFRAME", 70, 0);
  integer("$SPLINETYPE", 70, 6);
  integer("$SPLINESEGS", 70, 8);
  h.set_handle("$HANDSEED", 5, 1);
  integer("$SURFTAB1", 70, 6);
  integer("$SURFTAB2", 70, 6);
  integer("$SURFTYPE", 70, 6);
  integer("$SURFU", 70, 6);
  integer("$SURFV", 70, 6);
  text("$UCSBASE", 2, "");
  text("$UCSNAME", 2, "");
  point3("$UCSORG", 0, 0, 0);
  point3("$UCSXDIR", 1, 0, 0);
  point3("$UCSYDIR", 0, 1, 0);
  text("$UCSORTHOREF", 2, "");
  integer("$UCSORTHOVIEW", 70, 0);
  text("$PUCSBASE", 2, "");
  text("$PUCSNAME", 2, "");
  point3("$PUCSORG", 0, 0, 0);
  point3("$PUCSXDIR", 1, 0, 0);
  point3("$PUCSYDIR", 0, 1, 0);
  text("$PUCSORTHOREF", 2, "");
  integer("$PUCSORTHOVIEW", 70, 0);
  for (const char* name : {"$USERI1", "$USERI2", "$USERI3", "$USERI4", "$USERI5"}) integer(name, 70, 0);
  for (const char* name : {"$USERR1", "$USERR2", "$USERR3", "$USERR4", "$USERR5"}) real(name, 40, 0);
  integer("$WORLDVIEW", 70, 1);
  integer("$SHADEDGE", 70, 3);
  integer("$SHADEDIF", 70, 70);
  integer("$TILEMODE", 70, 1);
  integer("$MAXACTVP", 70, 64);
  point3("$PINSBASE", 0, 0, 0);
  integer("$PLIMCHECK", 70, 0);
  point3("$PEXTMIN", 1e20, 1e20, 1e20);
  point3("$PEXTMAX", -1e20, -1e20, -1e20);
  point2("$PLIMMIN", 0, 0);
  point2("$PLIMMAX", 420, 297);
  integer("$UNITMODE", 70, 0);
  integer("$VISRETAIN", 70, 1);
  integer("$PLINEGEN", 70, 0);
  integer("$PSLTSCALE", 70, 1);
  integer("$TREEDEPTH", 70, 3020);
  text("$CMLSTYLE", 2, "Standard");
  integer("$CMLJUST", 70, 0);
  real("$CMLSCALE", 40, 1);
  integer("$PROXYGRAPHICS", 70, 1);
  integer("$MEASUREMENT", 70, 1);
  // -1 is the line weight ByLayer in DXF.
  integer("$CELWEIGHT", 370, -1);
  integer("$ENDCAPS", 280, 0);
  integer("$JOINSTYLE", 280, 0);
  integer("$LWDISPLAY", 290, 0);
  integer("$INSUNITS", 70, 4);
  text("$HYPERLINKBASE", 1, "");
  text("$STYLESHEET", 1, "");
  integer("$XEDIT", 290, 1);
  integer("$CEPSNTYPE", 380, 0);
  integer("$PSTYLEMODE", 290, 1);
  integer("$EXTNAMES", 290, 1);
  real("$PSVPSCALE", 40, 0);
  integer("$OLESTARTUP", 290, 0);
}

// Leaves the handle unset. The callers fill in one reserved in StartHandles, because other records
// already refer to it.
Record object(std::string_view type, Kind kind, Handle owner) {
  Record r;
  r.kind = kind;
  r.type = std::string(type);
  r.owner = owner;
  return r;
}

// Takes its handle at once, since put_table_record() later makes that handle the owner of each
// record in the table.
Record control(Drawing& d, TableKind t) {
  Record r;
  r.kind = Kind::TableControl;
  r.type = "TABLE";
  r.handle = d.take_handle();
  r.add_text(2, table_name(t));
  r.add_text(100, "AcDbSymbolTable");
  // The count starts at 0; new_drawing() writes the real number once the tables are filled.
  r.add_integer(70, 0);
  if (t == TableKind::DimStyle) r.add_text(100, "AcDbDimStyleTable");
  return r;
}

// The plot settings part of a layout.
void plot_settings(Record& r, std::string_view page_name) {
  // Groups are read in order, and a 100 group opens a new section. Codes 1 and 70 occur again in
  // the layout section with other meanings, so these groups must stay together under their own
  // marker.
  r.add_text(100, "AcDbPlotSettings");
  r.add_text(1, page_name);
  r.add_text(2, "none_device");
  r.add_text(4, "");
  r.add_text(6, "");
  for (int16_t code = 40; code <= 49; ++code) r.add_real(code, 0);
  r.add_real(140, 0);
  r.add_real(141, 0);
  r.add_real(142, 1);
  r.add_real(143, 1);
  r.add_integer(70, 688);
  r.add_integer(72, 1);
  r.add_integer(73, 0);
  r.add_integer(74, 5);
  r.add_text(7, "");
  r.add_integer(75, 16);
  r.add_real(147, 1);
  r.add_real(148, 0);
  r.add_real(149, 0);
}

void layout_groups(Record& r, std::string_view name, int32_t tab, Handle block_record) {
  // The plot settings come first because a layout extends them; its own groups follow under the
  // AcDbLayout marker.
  plot_settings(r, "");
  r.add_text(100, "AcDbLayout");
  r.add_text(1, name);
  r.add_integer(70, 1);
  r.add_integer(71, tab);
  r.add_point(10, 0, 0, 0, false);
  r.add_point(11, 420, 297, 0, false);
  r.add_point(12, 0, 0, 0);
  // An empty box again, as for $EXTMIN and $EXTMAX in the header.
  r.add_point(14, 1e20, 1e20, 1e20);
  r.add_point(15, -1e20, -1e20, -1e20);
  r.add_real(146, 0);
  r.add_point(13, 0, 0, 0);
  r.add_point(16, 1, 0, 0);
  r.add_point(17, 0, 1, 0);
  r.add_integer(76, 1);
  // Points from the layout to its space. add_space() writes the opposite link with code 340, so
  // both must be given the same pair of handles.
  r.add_handle(330, block_record);
}

void add_class(Drawing& d, const char* dxf, const char* cpp, int32_t proxy, bool entity) {
  ClassDef c;
  c.dxf_name = dxf;
  c.cpp_name = cpp;
  c.app_name = "ObjectDBX Classes";
  c.proxy_flags = proxy;
  // Separates the classes drawn as entities, LWPOLYLINE and HATCH, from those of plain objects.
  c.is_entity = entity;
  d.classes.push_back(std::move(c));
}

// A dictionary object: its entries, names and handles, in order. The
// named-object dictionary has no owner.
Record dictionary(Handle h, Handle owner, const std::vector<std::pair<std::string, Handle>>& entries) {
  Record r = object("DICTIONARY", Kind::Dictionary, owner);
  r.handle = h;
  r.add_text(100, "AcDbDictionary");
  r.add_integer(281, 1);
  // Each name is followed directly by its handle. Nothing else ties the two together, so no group
  // may be put between them.
  for (const auto& [name, item] : entries) {
    r.add_text(3, name);
    r.add_handle(350, item);
  }
  return r;
}

void add_classes(Drawing& d) {
  add_class(d, "ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault", 0, false);
  add_class(d, "ACDBPLACEHOLDER", "AcDbPlaceHolder", 0, false);
  add_class(d, "LAYOUT", "AcDbLayout", 0, false);
  add_class(d, "LWPOLYLINE", "AcDbPolyline", 0, true);
  add_class(d, "HATCH", "AcDbHatch", 0, true);
}

// The table controls, in the order the TABLES section gives them.
constexpr TableKind kTableOrder[] = {TableKind::VPort, TableKind::LType, TableKind::Layer,
                                     TableKind::Style, TableKind::View,  TableKind::Ucs,
                                     TableKind::AppId, TableKind::DimStyle, TableKind::BlockRecord};

void add_table_controls(Drawing& d) {
  // control holds the index add() returns, not a handle; d.at() turns it back into the record.
  for (TableKind t : kTableOrder) d.table(t).control = d.add(control(d, t));
}

// The handles of the objects a new drawing starts with, taken in this order.
struct StartHandles {
  // Reserving the handles up front lets records name each other before they exist: the root
  // dictionary refers to the layouts dictionary, which in turn refers to layouts that are added
  // later.
  Handle root = 0, groups = 0, layouts = 0, mline_styles = 0, plot_settings = 0, plot_style_names = 0,
         normal_style = 0, standard_mline = 0, model_layout = 0, paper_layout = 0;
  // Model and paper space's block records come before the layouts are filled in.
  Handle model = 0, paper = 0;
  // Members are initialised in the order they are declared, whatever the order of this list.
  // Moving a declaration therefore changes which handle each object gets.
  explicit StartHandles(Drawing& d)
      : root(d.take_handle()),
        groups(d.take_handle()),
        layouts(d.take_handle()),
        mline_styles(d.take_handle()),
        plot_settings(d.take_handle()),
        plot_style_names(d.take_handle()),
        normal_style(d.take_handle()),
        standard_mline(d.take_handle()),
        model_layout(d.take_handle()),
        paper_layout(d.take_handle()),
        model(d.take_handle()),
        paper(d.take_handle()) {}
};

// The named-object dictionary and the dictionaries it names: groups,
// layouts, multi-line styles, plot settings and the plot-style names (a
// dictionary with its default, "Normal", a place holder).
void add_named_objects(Drawing& d, const StartHandles& s) {
  // Stores the record in the drawing and lists its index in d.objects, which is where RecordWalk
  // finds the objects.
  auto add = [&](Record r) { d.objects.push_back(d.add(std::move(r))); };
  add(dictionary(s.root, 0,
                 {{"ACAD_GROUP", s.groups},
                  {"ACAD_LAYOUT", s.layouts},
                  {"ACAD_MLINESTYLE", s.mline_styles},
                  {"ACAD_PLOTSETTINGS", s.plot_settings},
                  {"ACAD_PLOTSTYLENAME", s.plot_style_names}}));
  add(dictionary(s.groups, s.root, {}));
  // The names must match those add_layouts() writes into the layouts, and each handle must be that
  // of the layout so named.
  add(dictionary(s.layouts, s.root, {{"Layout1", s.paper_layout}, {"Model", s.model_layout}}));
  add(dictionary(s.mline_styles, s.root, {{"Standard", s.standard_mline}}));
  add(dictionary(s.plot_settings, s.root, {}));
  {
    // Starts as an ordinary dictionary and is then turned into one with a default. Kind and type
    // change together, and the extra section goes after the entries.
    Record r = dictionary(s.plot_style_names, s.root, {{"Normal", s.normal_style}});
    r.kind = Kind::DictionaryWithDefault;
    r.type = "ACDBDICTIONARYWDFLT";
    r.add_text(100, "AcDbDictionaryWithDefault");
    // The default is the same object as the "Normal" entry, so the handle appears twice in this
    // record.
    r.add_handle(340, s.normal_style);
    add(std::move(r));
  }
  {
    Record r = object("ACDBPLACEHOLDER", Kind::PlaceHolder, s.plot_style_names);
    // The place holder carries no groups; its handle and owner are all it needs to be a target for
    // the dictionary and for layer "0".
    r.handle = s.normal_style;
    add(std::move(r));
  }
  {
    Record r = object("MLINESTYLE", Kind::MLineStyle, s.mline_styles);
    r.handle = s.standard_mline;
    r.add_text(100, "AcDbMlineStyle");
    r.add_text(2, "Standard");
    r.add_integer(70, 0);
    r.add_text(3, "");
    // This 62 is the fill colour of the style. The later ones belong to the elements, and only
    // their place after the count in 71 tells them apart.
    r.add_integer(62, 256);
    r.add_real(51, 90);
    r.add_real(52, 90);
    r.add_integer(71, 2);
    r.add_real(49, 0.5);
    r.add_integer(62, 256);
    r.add_text(6, "BYLAYER");
    r.add_real(49, -0.5);
    r.add_integer(62, 256);
    r.add_text(6, "BYLAYER");
    add(std::move(r));
  }
}

// The layouts of model space and paper space.
void add_layouts(Drawing& d, const StartHandles& s) {
  // Both tuples must have the same types, as they form one initializer list. Tab 0 is the model
  // tab, and the paper layout follows as tab 1.
  for (const auto& [handle, name, tab, space] : {std::tuple{s.model_layout, "Model", 0, s.model},
                                                 std::tuple{s.paper_layout, "Layout1", 1, s.paper}}) {
    Record r = object("LAYOUT", Kind::Layout, s.layouts);
    r.handle = handle;
    layout_groups(r, name, tab, space);
    d.objects.push_back(d.add(std::move(r)));
  }
}

// A record of table t, owned by its control, with a new handle when it has none.
void put_table_record(Drawing& d, TableKind t, Record r) {
  // The block records of the two spaces arrive with handles from StartHandles, which the layouts
  // already refer to, so those must be kept.
  if (r.handle == 0) r.handle = d.take_handle();
  // Needs the table's control to exist, so add_table_controls() has to run before any record is
  // put in.
  r.owner = d.at(d.table(t).control).handle;
  d.table(t).records.push_back(d.add(std::move(r)));
}

// The tables' standard records: the active viewport, the line types ByBlock,
// ByLayer and Continuous, layer "0", text style and dimension style
// "Standard" and the application ACAD.
void add_table_records(Drawing& d, const StartHandles& s) {
  {
    Record vp;
    vp.kind = Kind::VPort;
    vp.type = "VPORT";
    vp.add_text(100, "AcDbSymbolTableRecord");
    vp.add_text(100, "AcDbViewportTableRecord");
    vp.add_text(2, "*ACTIVE");
    vp.add_integer(70, 0);
    vp.add_point(10, 0, 0, 0, false);
    vp.add_point(11, 1, 1, 0, false);
    // The view centre is half of the limits 420 by 297. With the height 297 (40) and the ratio
    // 420/297 (41) below, the view spans exactly 0 to 420 and 0 to 297.
    vp.add_point(12, 210, 148.5, 0, false);
    vp.add_point(13, 0, 0, 0, false);
    vp.add_point(14, 10, 10, 0, false);
    vp.add_point(15, 10, 10, 0, false);
    // The view direction is the z axis and the target the origin, which gives a plain top view.
    vp.add_point(16, 0, 0, 1);
    vp.add_point(17, 0, 0, 0);
    vp.add_real(40, 297);
    vp.add_real(41, 420.0 / 297.0);
    vp.add_real(42, 50);
    vp.add_real(43, 0);
    vp.add_real(44, 0);
    vp.add_real(50, 0);
    vp.add_real(51, 0);
    vp.add_integer(71, 0);
    vp.add_integer(72, 1000);
    vp.add_integer(73, 1);
    vp.add_integer(74, 3);
    vp.add_integer(75, 0);
    vp.add_integer(76, 0);
    vp.add_integer(77, 0);
    vp.add_integer(78, 0);
    vp.add_integer(281, 0);
    vp.add_integer(65, 1);
    vp.add_point(110, 0, 0, 0);
    vp.add_point(111, 1, 0, 0);
    vp.add_point(112, 0, 1, 0);
    vp.add_integer(79, 0);
    vp.add_real(146, 0);
    put_table_record(d, TableKind::VPort, std::move(vp));
  }
  auto ltype = [&](const char* name, const char* description) {
    // The three line types differ only in name and description; the rest comes from
    // default_record().
    Record r = default_record(d, Kind::LType, name);
    set_text(r, 3, description);
    put_table_record(d, TableKind::LType, std::move(r));
  };
  ltype("ByBlock", "");
  ltype("ByLayer", "");
  ltype("Continuous", "Solid line");
  {
    Record r = default_record(d, Kind::Layer, "0");
    // The layer's plot style is the place holder that the plot-style dictionary lists as "Normal".
    r.add_handle(390, s.normal_style);
    put_table_record(d, TableKind::Layer, std::move(r));
  }
  put_table_record(d, TableKind::Style, default_record(d, Kind::Style, "Standard"));
  put_table_record(d, TableKind::AppId, default_record(d, Kind::AppId, "ACAD"));
  {
    Record r;
    r.kind = Kind::DimStyle;
    r.type = "DIMSTYLE";
    r.add_text(100, "AcDbSymbolTableRecord");
    r.add_text(100, "AcDbDimStyleTableRecord");
    r.add_text(2, "Standard");
    r.add_integer(70, 0);
    // From here each group is one dimension variable under its DIMSTYLE code, such as 41 for the
    // arrow size and 140 for the text height. The header's dimension variables are set separately
    // in fill_header(), so a changed default may need both places.
    r.add_real(41, 2.5);
    r.add_real(42, 0.625);
    r.add_real(43, 3.75);
    r.add_real(44, 1.25);
    r.add_integer(77, 1);
    r.add_integer(78, 8);
    r.add_real(140, 2.5);
    r.add_real(141, 2.5);
    r.add_real(147, 0.625);
    r.add_integer(271, 2);
    r.add_integer(272, 2);
    r.add_integer(279, 0);
    r.add_integer(289, 3);
    put_table_record(d, TableKind::DimStyle, std::move(r));
  }
}

// Model or paper space: its block record (naming its layout) with its BLOCK
// and ENDBLK.
void add_space(Drawing& d, const char* name, Handle h, Handle layout, bool paper) {
  Record br = default_record(d, Kind::BlockRecord, name);
  // Set before put_table_record(), which would otherwise take a new handle and break the link from
  // the layout.
  br.handle = h;
  br.add_handle(340, layout);
  put_table_record(d, TableKind::BlockRecord, std::move(br));
  Block b;
  // The block refers to its record by index; back() is the one just put in, so no other block
  // record may be added in between.
  b.record = d.table(TableKind::BlockRecord).records.back();
  b.name = name;
  b.model_space = !paper;
  b.paper_space = paper;
  Record begin = default_record(d, Kind::Block, name);
  Record end = default_record(d, Kind::EndBlk);
  // BLOCK and ENDBLK share the same setup. Their owner is the block record, whose handle is h.
  for (Record* r : {&begin, &end}) {
    r->handle = d.take_handle();
    r->owner = h;
    r->entity.paper_space = paper;
  }
  // BLOCK must be first and ENDBLK last, the order EntityWalk promises. A new space holds just
  // these two, and entities drawn later belong between them.
  b.entities.push_back(d.add(std::move(begin)));
  b.entities.push_back(d.add(std::move(end)));
  d.blocks.push_back(std::move(b));
}

}  // namespace

// The order of the steps matters. The controls must exist before records are put in their tables,
// and the reserved handles before the objects that use them. Since handles are taken along the
// way, reordering also changes the handles a new drawing gets.
std::unique_ptr<Drawing> new_drawing() {
  auto owned = std::make_unique<Drawing>();
  Drawing& d = *owned;
  fill_header(d.header);
  add_classes(d);
  add_table_controls(d);
  const StartHandles s(d);
  add_named_objects(d, s);
  add_layouts(d, s);
  add_table_records(d, s);
  add_space(d, "*Model_Space", s.model, s.model_layout, false);
  add_space(d, "*Paper_Space", s.paper, s.paper_layout, true);
  // Only now is each table complete, so the counts are written here: 3 for the line types, 2 for
  // the block records, 0 for views and UCSs.
  for (TableKind t : kTableOrder) set_integer(d.at(d.table(t).control), 70, int64_t(d.table(t).records.size()));
  // Comes last, as in read_opened(), once the tables, blocks and objects are all in place.
  d.finish();
  return owned;
}

}  // namespace dwgkit
