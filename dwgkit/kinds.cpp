/*
 * Translates between kinds, DXF names and tables. Names come from two constant arrays: kNames
 * serves both directions, while kAliases only leads from a further name to its kind. The range
 * tests and the table conversions are arithmetic on the enum values, so they hold only while the
 * enums in kinds.h keep their order.
 */
#include "dwgkit/kinds.h"

#include <string>
#include <unordered_map>

#include "dwgkit/text_utils.h"

namespace dwgkit {
namespace {

// The name is a view of a string literal, which lives as long as the program, so it can be handed
// out freely.
struct KindName {
  Kind kind;
  std::string_view name;
};

// The DXF name of every kind; a kind may answer to further names below.
constexpr KindName kNames[] = {
    {Kind::Line, "LINE"},
    {Kind::Point, "POINT"},
    {Kind::Circle, "CIRCLE"},
    {Kind::Shape, "SHAPE"},
    {Kind::Ellipse, "ELLIPSE"},
    {Kind::Spline, "SPLINE"},
    {Kind::Text, "TEXT"},
    {Kind::Arc, "ARC"},
    {Kind::Trace, "TRACE"},
    {Kind::Region, "REGION"},
    {Kind::Solid, "SOLID"},
    {Kind::Block, "BLOCK"},
    {Kind::EndBlk, "ENDBLK"},
    {Kind::Insert, "INSERT"},
    {Kind::AttDef, "ATTDEF"},
    {Kind::Attrib, "ATTRIB"},
    {Kind::SeqEnd, "SEQEND"},
    {Kind::Polyline, "POLYLINE"},
    {Kind::Vertex, "VERTEX"},
    {Kind::Line3d, "3DLINE"},
    {Kind::Face3d, "3DFACE"},
    {Kind::Dimension, "DIMENSION"},
    {Kind::Viewport, "VIEWPORT"},
    {Kind::Solid3d, "3DSOLID"},
    {Kind::Ray, "RAY"},
    {Kind::XLine, "XLINE"},
    {Kind::MText, "MTEXT"},
    {Kind::Leader, "LEADER"},
    {Kind::Tolerance, "TOLERANCE"},
    {Kind::MLine, "MLINE"},
    {Kind::LwPolyline, "LWPOLYLINE"},
    {Kind::Hatch, "HATCH"},
    {Kind::Image, "IMAGE"},
    {Kind::Wipeout, "WIPEOUT"},
    {Kind::RText, "RTEXT"},
    {Kind::ArcAlignedText, "ARCALIGNEDTEXT"},
    {Kind::Ole2Frame, "OLE2FRAME"},
    {Kind::OleFrame, "OLEFRAME"},
    {Kind::Body, "BODY"},
    {Kind::MultiLeader, "MULTILEADER"},
    {Kind::AcadTable, "ACAD_TABLE"},
    {Kind::ProxyEntity, "ACAD_PROXY_ENTITY"},
    {Kind::Helix, "HELIX"},
    {Kind::Mesh, "MESH"},
    {Kind::Surface, "SURFACE"},
    {Kind::PdfUnderlay, "PDFUNDERLAY"},
    {Kind::DwfUnderlay, "DWFUNDERLAY"},
    {Kind::DgnUnderlay, "DGNUNDERLAY"},
    {Kind::Light, "LIGHT"},
    {Kind::Section, "SECTION"},
    {Kind::Layer, "LAYER"},
    {Kind::LType, "LTYPE"},
    {Kind::Style, "STYLE"},
    {Kind::Ucs, "UCS"},
    {Kind::VPort, "VPORT"},
    {Kind::View, "VIEW"},
    {Kind::AppId, "APPID"},
    {Kind::DimStyle, "DIMSTYLE"},
    {Kind::BlockRecord, "BLOCK_RECORD"},
    {Kind::TableControl, "TABLE"},
    {Kind::Dictionary, "DICTIONARY"},
    {Kind::DictionaryWithDefault, "ACDBDICTIONARYWDFLT"},
    {Kind::DictionaryVar, "DICTIONARYVAR"},
    {Kind::XRecord, "XRECORD"},
    {Kind::Layout, "LAYOUT"},
    {Kind::PlotSettings, "PLOTSETTINGS"},
    {Kind::Group, "GROUP"},
    {Kind::MLineStyle, "MLINESTYLE"},
    {Kind::ImageDef, "IMAGEDEF"},
    {Kind::ImageDefReactor, "IMAGEDEF_REACTOR"},
    {Kind::RasterVariables, "RASTERVARIABLES"},
    {Kind::WipeoutVariables, "WIPEOUTVARIABLES"},
    {Kind::SortEntsTable, "SORTENTSTABLE"},
    {Kind::LayerIndex, "LAYER_INDEX"},
    {Kind::LayerFilter, "LAYER_FILTER"},
    {Kind::SpatialIndex, "SPATIAL_INDEX"},
    {Kind::SpatialFilter, "SPATIAL_FILTER"},
    {Kind::IdBuffer, "IDBUFFER"},
    {Kind::Field, "FIELD"},
    {Kind::FieldList, "FIELDLIST"},
    {Kind::Material, "MATERIAL"},
    {Kind::VisualStyle, "VISUALSTYLE"},
    {Kind::Scale, "SCALE"},
    {Kind::TableStyle, "TABLESTYLE"},
    {Kind::MLeaderStyle, "MLEADERSTYLE"},
    {Kind::PlaceHolder, "ACDBPLACEHOLDER"},
    {Kind::DataTable, "DATATABLE"},
    {Kind::DimAssoc, "DIMASSOC"},
    {Kind::ProxyObject, "ACAD_PROXY_OBJECT"},
};

// Further names of the same kinds.
constexpr KindName kAliases[] = {
    {Kind::MultiLeader, "MLEADER"},
    // Dimensions of their own class, drawn like every DIMENSION by the block
    // they name.
    {Kind::Dimension, "ARC_DIMENSION"},
    {Kind::Dimension, "LARGE_RADIAL_DIMENSION"},
    {Kind::Surface, "EXTRUDEDSURFACE"},
    {Kind::Surface, "LOFTEDSURFACE"},
    {Kind::Surface, "REVOLVEDSURFACE"},
    {Kind::Surface, "SWEPTSURFACE"},
    {Kind::Surface, "PLANESURFACE"},
    {Kind::Surface, "NURBSURFACE"},
    {Kind::DataTable, "ACDBDATATABLE"},
    {Kind::PlaceHolder, "PLACEHOLDER"},
};

// Built on the first call and shared afterwards; the language makes the initialisation of a local
// static happen once even with several threads. emplace() keeps an entry that is already there, so
// a name in kNames would win over the same spelling in kAliases.
const std::unordered_map<std::string, Kind>& name_map() {
  static const std::unordered_map<std::string, Kind> map = [] {
    std::unordered_map<std::string, Kind> m;
    for (const KindName& k : kNames) m.emplace(std::string(k.name), k.kind);
    for (const KindName& k : kAliases) m.emplace(std::string(k.name), k.kind);
    return m;
  }();
  return map;
}

}  // namespace

// Entities fill the values from Line up to LastEntity, so a new one must go inside that range,
// with LastEntity still naming the last. BLOCK, ENDBLK and SEQEND count as entities here.
bool is_entity(Kind k) { return k != Kind::Unknown && k <= Kind::LastEntity; }

// TableControl follows BlockRecord directly and is left out: it is the table itself, not a record
// in one.
bool is_table_record(Kind k) { return k >= Kind::Layer && k <= Kind::BlockRecord; }

Kind kind_of_name(std::string_view dxf_name) {
  // Holds names of up to 39 characters; the longest listed, "LARGE_RADIAL_DIMENSION", has 22. A
  // longer name is Unknown without a lookup, so the buffer must grow if such a name is ever
  // listed.
  char upper[40];
  if (dxf_name.size() >= sizeof upper) return Kind::Unknown;
  // ASCII only: the names are ASCII, and a locale's case rules must not change them.
  for (size_t i = 0; i < dxf_name.size(); ++i) upper[i] = ascii_upper(dxf_name[i]);
  const std::unordered_map<std::string, Kind>& map = name_map();
  // The length is passed because upper has no terminating zero.
  auto it = map.find(std::string(upper, dxf_name.size()));
  return it == map.end() ? Kind::Unknown : it->second;
}

// Searches kNames alone, so an alias does not survive a round trip: "MLEADER" gives MultiLeader,
// which gives "MULTILEADER".
std::string_view name_of_kind(Kind k) {
  for (const KindName& n : kNames)
    if (n.kind == k) return n.name;
  return {};
}

// Leaves table untouched when it returns false.
bool table_of_kind(Kind k, TableKind& table) {
  if (!is_table_record(k)) return false;
  // Works because TableKind lists the tables in the order Kind lists their records: LType lies 1
  // past Layer in both. A table added to or moved in one enum must be changed the same way in the
  // other.
  table = TableKind(int(k) - int(Kind::Layer));
  return true;
}

std::string_view table_name(TableKind t) {
  // The reverse step: BlockRecord is 8 in TableKind, and Layer + 8 is Kind::BlockRecord, named
  // "BLOCK_RECORD".
  return name_of_kind(Kind(int(Kind::Layer) + int(t)));
}

}  // namespace dwgkit
