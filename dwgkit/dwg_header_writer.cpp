// The header-variables section of an AutoCAD 2000 DWG file: every variable
// of the format's list in its order, each from the drawing's header where it
// has it and otherwise the value a new drawing has, then the handles of the
// table controls, dictionaries, spaces and fixed line types.
#include <cmath>
#include <span>

#include "dwgkit/dimension_variables.h"
#include "dwgkit/dwg_section_writer.h"
#include "dwgkit/dwg_sentinels.h"
#include "dwgkit/readers.h"
#include "dwgkit/text_utils.h"
#include "dwgkit/write_checks.h"

namespace dwgkit {
namespace {

// The dimension variables in the places the header gives them: DIMASO and
// DIMSHO among the settings, then those of a DIMSTYLE record in its order,
// DIMPOST and DIMAPOST after the spaces, DIMLWD and DIMLWE last; and the two
// names among them with their defaults.
constexpr auto kDimsInSettings = dimension_variables({"$DIMASO", "$DIMSHO"});
// The pieces below are cut from this list by position, not by name. They fit the header only while
// the list starts with $DIMPOST and $DIMAPOST and ends with $DIMLWD and $DIMLWE.
constexpr std::span<const DimensionVariable* const> kDimStyleOrder(kDimStyleVariables2000);
constexpr auto kDimTexts = kDimStyleOrder.first(2);
// Drops two at each end: of 60 entries it would take 56, numbers 2 to 57, so the three pieces
// together cover the list without gap or overlap.
constexpr auto kDimsBeforeTextStyle = kDimStyleOrder.subspan(2, kDimStyleOrder.size() - 4);
constexpr auto kDimsLast = kDimStyleOrder.last(2);
constexpr const DimensionVariable* kDimStyleName = find_dimension_variable("$DIMSTYLE");
constexpr const DimensionVariable* kDimTextStyleName = find_dimension_variable("$DIMTXSTY");

// Writes the fields in the order in which HeaderDecoder reads them for R2000, with handles in the
// same stream as the other values. A change to the sequence on one side needs the same change on
// the other.
class HeaderEncoder {
 public:
  HeaderEncoder(const Drawing& d, DwgBitWriter& w) : d_(d), hd_(d.header), w_(w) {}
  void run();

 private:
  const Drawing& d_;
  const Header& hd_;
  DwgBitWriter& w_;

  int64_t integer(const char* name, int64_t def) const { return hd_.has(name) ? hd_.integer(name, def) : def; }
  // Any value other than zero is written as a set bit.
  void b(const char* name, int64_t def = 0) { w_.b(integer(name, def) != 0); }
  void bs(const char* name, int64_t def = 0) { w_.bs(int16_t(integer(name, def))); }
  void bd(const char* name, double def = 0) { w_.bd(hd_.has(name) ? hd_.real(name, def) : def); }
  // The default stands in only for an absent variable; one that is present but empty is written
  // empty.
  void tv(const char* name, const char* def = "") { w_.tv(hd_.has(name) ? hd_.text(name) : std::string_view(def)); }
  void cmc(const char* name, int16_t def) { w_.cmc(int16_t(integer(name, def))); }
  void bd3(const char* name, Point3 def) {
    const Point3 p = hd_.point(name, def);
    w_.bd3({p.x, p.y, p.z});
  }
  void rd2(const char* name, double x, double y) {
    const Point3 p = hd_.point(name, {x, y, 0});
    w_.rd2(p.x, p.y);
  }
  // A julian date as its day and the milliseconds into it.
  void date(const char* name) {
    const double jd = hd_.real(name, 0);
    // 2451545.5 gives day 2451545 and 43200000 ms. An absent date is written as two zeros.
    double day = std::floor(jd);
    double ms = std::round((jd - day) * 86400000.0);
    // Rounding can reach a full day: a fraction of 0.999999999 is 86399999.91 ms and rounds to
    // 86400000, which has to become 0 ms of the next day.
    if (ms >= 86400000.0) {
      day += 1;
      ms -= 86400000.0;
    }
    w_.bl(int32_t(day));
    w_.bl(int32_t(ms));
  }
  // A dimension variable, as its type is written, with its default.
  void dim(const DimensionVariable& v) {
    // The table keeps numeric defaults as one number whatever the type, so the shorts, flags and
    // colours are cast from it here.
    switch (v.type) {
      case DimType::Real: bd(v.name, v.number); break;
      case DimType::Flag: b(v.name, int64_t(v.number)); break;
      case DimType::Short: bs(v.name, int64_t(v.number)); break;
      case DimType::Colour: cmc(v.name, int16_t(v.number)); break;
      case DimType::Text: tv(v.name, v.text); break;
      case DimType::TextStyle:
      case DimType::DimStyle: break;  // written as the handles of the records they name
    }
  }
  // Takes the handle first and the code second, the reverse of the writer's own h(). Code 5 serves
  // except where a caller passes another, as for the table controls.
  void h(Handle handle, uint8_t code = 5) { w_.h(code, handle); }
  // The record a header variable names: its handle as the finishing step
  // kept it, or the record of that name, or the fallback's.
  Handle named(const char* name, TableKind t, const char* fallback) const {
    // An empty name means that no header variable is involved, so only the fallback is looked up,
    // as for the ByLayer line type. Otherwise a handle kept under the name with "#" added, such as
    // "$CLAYER#", wins over the text.
    if (*name != 0) {
      const Handle kept = hd_.handle(std::string(name) + "#");
      if (kept != 0) return kept;
    }
    const std::string_view wanted = *name != 0 ? hd_.text(name, fallback) : std::string_view(fallback);
    // With an empty fallback, as for the UCS names, an unset variable ends here as the null
    // handle.
    if (wanted.empty()) return 0;
    const Record* r = d_.find_by_name(t, wanted);
    return r ? r->handle : 0;
  }
  Handle control(TableKind t) const {
    const Table& table = d_.table(t);
    // kNone marks a table without a control record and must not be used as a position in d_.at().
    return table.control == kNone ? 0 : d_.at(table.control).handle;
  }
  Handle dictionary(const char* name) const {
    const Record* root = root_dictionary(d_);
    return root ? dictionary_lookup(*root, name) : 0;
  }
  Handle mline_style() const {
    // Multiline styles are entries of a dictionary and not records of a table, so named() cannot
    // find them: the dictionary comes first, then the style's name in it.
    const Record* styles = d_.find(dictionary("ACAD_MLINESTYLE"));
    return styles ? dictionary_lookup(*styles, hd_.text("$CMLSTYLE", "Standard")) : 0;
  }
  void settings();
  void spaces();
  void dimension_variables();
  void handles_and_flags();
};

void HeaderEncoder::run() {
  // The four reals, four texts and two longs up to the handle fill the places that HeaderDecoder
  // passes over without naming. Their number and types must stay, or the settings would be read
  // from the wrong bit.
  w_.bd(412148564080.0);
  w_.bd(1.0);
  w_.bd(1.0);
  w_.bd(1.0);
  w_.tv("m");
  w_.tv("");
  w_.tv("");
  w_.tv("");
  w_.bl(24);
  w_.bl(0);
  h(0, 5);  // the current viewport's entity header: none
  settings();
  spaces();
  dimension_variables();
  handles_and_flags();
}

// Fields of other versions, such as $DIMSAV of R14 or $CMATERIAL of R2007, have no place here. A
// second argument is the default for a drawing that lacks the variable; without one it is 0.
void HeaderEncoder::settings() {
  for (const DimensionVariable* v : kDimsInSettings) dim(*v);
  b("$PLINEGEN");
  b("$ORTHOMODE");
  b("$REGENMODE", 1);
  b("$FILLMODE", 1);
  b("$QTEXTMODE");
  b("$PSLTSCALE", 1);
  b("$LIMCHECK");
  b("$USRTIMER", 1);
  b("$SKPOLY");
  b("$ANGDIR");
  b("$SPLFRAME");
  b("$MIRRTEXT");
  b("$WORLDVIEW", 1);
  b("$TILEMODE", 1);
  b("$PLIMCHECK");
  b("$VISRETAIN", 1);
  b("$DISPSILH");
  b("$PELLIPSE");
  bs("$PROXYGRAPHICS", 1);
  bs("$TREEDEPTH", 3020);
  bs("$LUNITS", 2);
  bs("$LUPREC", 4);
  bs("$AUNITS");
  bs("$AUPREC");
  bs("$ATTMODE", 1);
  bs("$PDMODE");
  for (const char* name : {"$USERI1", "$USERI2", "$USERI3", "$USERI4", "$USERI5"}) bs(name);
  bs("$SPLINESEGS", 8);
  bs("$SURFU", 6);
  bs("$SURFV", 6);
  bs("$SURFTYPE", 6);
  bs("$SURFTAB1", 6);
  bs("$SURFTAB2", 6);
  bs("$SPLINETYPE", 6);
  bs("$SHADEDGE", 3);
  bs("$SHADEDIF", 70);
  bs("$UNITMODE");
  bs("$MAXACTVP", 64);
  bs("$ISOLINES", 4);
  bs("$CMLJUST");
  bs("$TEXTQLTY", 50);
  bd("$LTSCALE", 1);
  bd("$TEXTSIZE", 2.5);
  bd("$TRACEWID", 1);
  bd("$SKETCHINC", 1);
  bd("$FILLETRAD");
  bd("$THICKNESS");
  bd("$ANGBASE");
  bd("$PDSIZE");
  bd("$PLINEWID");
  for (const char* name : {"$USERR1", "$USERR2", "$USERR3", "$USERR4", "$USERR5", "$CHAMFERA", "$CHAMFERB",
                           "$CHAMFERC", "$CHAMFERD"})
    bd(name);
  bd("$FACETRES", 0.5);
  bd("$CMLSCALE", 1);
  bd("$CELTSCALE", 1);
  tv("$MENU", ".");
  date("$TDCREATE");
  date("$TDUPDATE");
  date("$TDINDWG");
  date("$TDUSRTIMER");
  cmc("$CECOLOR", 256);
  // The handle seed comes from the drawing's state and not from a $HANDSEED in its header. Handles
  // must all be given out before this runs, or later ones would not lie below the seed.
  w_.h(0, d_.next_free_handle());
  h(named("$CLAYER", TableKind::Layer, "0"));
  h(named("$TEXTSTYLE", TableKind::Style, "Standard"));
  h(named("$CELTYPE", TableKind::LType, "ByLayer"));
  h(named("$DIMSTYLE", TableKind::DimStyle, kDimStyleName->text));
  h(mline_style());
  bd("$PSVPSCALE");
}

void HeaderEncoder::spaces() {
  for (int paper = 1; paper >= 0; --paper) {
    bd3(paper ? "$PINSBASE" : "$INSBASE", {0, 0, 0});
    // The least corner defaults to 1e20 and the greatest to -1e20: an inverted box, which stands
    // for extents with nothing in them.
    bd3(paper ? "$PEXTMIN" : "$EXTMIN", {1e20, 1e20, 1e20});
    bd3(paper ? "$PEXTMAX" : "$EXTMAX", {-1e20, -1e20, -1e20});
    rd2(paper ? "$PLIMMIN" : "$LIMMIN", 0, 0);
    rd2(paper ? "$PLIMMAX" : "$LIMMAX", 420, 297);
    bd(paper ? "$PELEVATION" : "$ELEVATION");
    bd3(paper ? "$PUCSORG" : "$UCSORG", {0, 0, 0});
    bd3(paper ? "$PUCSXDIR" : "$UCSXDIR", {1, 0, 0});
    bd3(paper ? "$PUCSYDIR" : "$UCSYDIR", {0, 1, 0});
    h(named(paper ? "$PUCSNAME" : "$UCSNAME", TableKind::Ucs, ""));
    h(named(paper ? "$PUCSORTHOREF" : "$UCSORTHOREF", TableKind::Ucs, ""));
    bs(paper ? "$PUCSORTHOVIEW" : "$UCSORTHOVIEW");
    h(named(paper ? "$PUCSBASE" : "$UCSBASE", TableKind::Ucs, ""));
    // The orthographic UCS origins: "$PUCSORGTOP" ... in paper space, "$UCSORGTOP" ... in model space.
    for (const char* name : {"$PUCSORGTOP", "$PUCSORGBOTTOM", "$PUCSORGLEFT", "$PUCSORGRIGHT", "$PUCSORGFRONT",
                             "$PUCSORGBACK"}) {
      // Leaves out "$P" and puts "$" back: "$PUCSORGTOP" becomes "$UCSORGTOP". The string is a
      // named local so that its c_str() stays valid for the call below.
      const std::string model_name = "$" + std::string(name + 2);
      bd3(paper ? name : model_name.c_str(), {0, 0, 0});
    }
  }
  for (const DimensionVariable* v : kDimTexts) dim(*v);
}

void HeaderEncoder::dimension_variables() {
  for (const DimensionVariable* v : kDimsBeforeTextStyle) dim(*v);
  h(named("$DIMTXSTY", TableKind::Style, kDimTextStyleName->text));
  for (const char* name : {"$DIMLDRBLK", "$DIMBLK", "$DIMBLK1", "$DIMBLK2"}) {
    // A block is named in the header but referred to by the handle of its block record. No name,
    // no such block and a block without a record all give 0.
    const Block* b = hd_.text(name).empty() ? nullptr : d_.block_by_name(hd_.text(name));
    h(b && b->record != kNone ? d_.at(b->record).handle : 0);
  }
  // These two follow the handles above, because in R2000 both kinds of value share one stream.
  for (const DimensionVariable* v : kDimsLast) dim(*v);
}

void HeaderEncoder::handles_and_flags() {
  // The order is fixed: it is the one in which HeaderDecoder names the nine controls, from
  // BLOCK_CONTROL_OBJECT to DIMSTYLE_CONTROL_OBJECT.
  for (TableKind t : {TableKind::BlockRecord, TableKind::Layer, TableKind::Style, TableKind::LType, TableKind::View,
                      TableKind::Ucs, TableKind::VPort, TableKind::AppId, TableKind::DimStyle})
    h(control(t), 3);
  h(0, 3);  // the viewport entity headers' control: none written
  h(dictionary("ACAD_GROUP"));
  h(dictionary("ACAD_MLINESTYLE"));
  const Record* root = root_dictionary(d_);
  h(root ? root->handle : 0);
  bs("$TSTACKALIGN", 1);
  bs("$TSTACKSIZE", 70);
  tv("$HYPERLINKBASE");
  tv("$STYLESHEET");
  h(dictionary("ACAD_LAYOUT"));
  h(dictionary("ACAD_PLOTSETTINGS"));
  h(dictionary("ACAD_PLOTSTYLENAME"));
  // The mask keeps the index within its five bits, so that it cannot spill into $ENDCAPS above it.
  // A header with none of the other variables adds 0x200, 0x800 and 0x2000, together 0x2A00.
  int32_t flags = lineweight_index(int32_t(integer("$CELWEIGHT", -1))) & 0x1F;
  flags |= int32_t(integer("$ENDCAPS", 0) & 3) << 5;
  flags |= int32_t(integer("$JOINSTYLE", 0) & 3) << 7;
  // Here and for $XEDIT the bit is set when the variable is 0, matching the inverted reading in
  // HeaderDecoder.
  if (integer("$LWDISPLAY", 0) == 0) flags |= 0x200;
  if (integer("$XEDIT", 1) == 0) flags |= 0x400;
  if (integer("$EXTNAMES", 1) != 0) flags |= 0x800;
  if (integer("$PSTYLEMODE", 1) != 0) flags |= 0x2000;
  if (integer("$OLESTARTUP", 0) != 0) flags |= 0x4000;
  w_.bl(flags);
  bs("$INSUNITS", 4);
  const int64_t plot_style_type = integer("$CEPSNTYPE", 0);
  w_.bs(int16_t(plot_style_type));
  // The reader expects this handle exactly when the type just written is 3; an extra or missing
  // one would shift the texts and handles after it.
  if (plot_style_type == 3) h(hd_.handle("$CPSNID"));
  tv("$FINGERPRINTGUID");
  tv("$VERSIONGUID");
  const Block* paper = d_.paper_space();
  const Block* model = d_.model_space();
  // Paper space goes before model space; nothing in the data would show that they had been
  // swapped.
  h(paper && paper->record != kNone ? d_.at(paper->record).handle : 0);
  h(model && model->record != kNone ? d_.at(model->record).handle : 0);
  h(named("", TableKind::LType, "ByLayer"));
  h(named("", TableKind::LType, "ByBlock"));
  h(named("", TableKind::LType, "Continuous"));
  // Four shorts the format keeps after them since R14 (unused: 0).
  for (int i = 0; i < 4; ++i) w_.bs(0);
}

}  // namespace

std::vector<uint8_t> header_section(const Drawing& d) {
  DwgBitWriter w;
  HeaderEncoder(d, w).run();
  // The section's size is counted in whole bytes, so the last byte has to be filled up before the
  // data are framed.
  w.align_to_byte();
  return framed_section(header_start_sentinel, w, header_end_sentinel);
}

}  // namespace dwgkit
