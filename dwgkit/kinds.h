#pragma once
// Kinds of the records of a drawing, named as DXF names them. A kind the kit
// does not know is Unknown and keeps its DXF name in the record.
#include <cstdint>
#include <string_view>

namespace dwgkit {

enum class Kind : uint16_t {
  Unknown = 0,
  // Entities.
  Line,
  Point,
  Circle,
  Shape,
  Ellipse,
  Spline,
  Text,
  Arc,
  Trace,
  Region,
  Solid,
  Block,
  EndBlk,
  Insert,
  AttDef,
  Attrib,
  SeqEnd,
  Polyline,
  Vertex,
  Line3d,  // 3DLINE
  Face3d,  // 3DFACE
  Dimension,
  Viewport,
  Solid3d,  // 3DSOLID
  Ray,
  XLine,
  MText,
  Leader,
  Tolerance,
  MLine,
  LwPolyline,
  Hatch,
  Image,
  Wipeout,
  RText,
  ArcAlignedText,
  Ole2Frame,
  OleFrame,
  Body,
  MultiLeader,  // MULTILEADER
  AcadTable,    // ACAD_TABLE
  ProxyEntity,  // ACAD_PROXY_ENTITY
  Helix,
  Mesh,
  Surface,  // every *SURFACE
  PdfUnderlay,
  DwfUnderlay,
  DgnUnderlay,
  Light,
  Section,
  LastEntity = Section,
  // Table records.
  Layer,
  LType,
  Style,
  Ucs,
  VPort,
  View,
  AppId,
  DimStyle,
  BlockRecord,
  TableControl,  // the table itself (TABLE in DXF, the control object in DWG)
  // Objects.
  Dictionary,
  DictionaryWithDefault,  // ACDBDICTIONARYWDFLT
  DictionaryVar,
  XRecord,
  Layout,
  PlotSettings,
  Group,
  MLineStyle,
  ImageDef,
  ImageDefReactor,
  RasterVariables,
  WipeoutVariables,
  SortEntsTable,
  LayerIndex,
  LayerFilter,
  SpatialIndex,
  SpatialFilter,
  IdBuffer,
  Field,
  FieldList,
  Material,
  VisualStyle,
  Scale,
  TableStyle,
  MLeaderStyle,
  PlaceHolder,  // ACDBPLACEHOLDER
  DataTable,
  DimAssoc,
  ProxyObject,  // ACAD_PROXY_OBJECT
  OtherObject,  // any other object the file names; its DXF name is kept
};

bool is_entity(Kind k);
bool is_table_record(Kind k);
// The kind of a DXF name ("LINE", "3DFACE", "ACAD_TABLE", "LAYER"; case
// ignored); entity and object names the kit does not list give Unknown.
Kind kind_of_name(std::string_view dxf_name);
// The DXF name of a kind ("" for Unknown and OtherObject).
std::string_view name_of_kind(Kind k);

// The nine tables of a drawing.
enum class TableKind : uint8_t { Layer, LType, Style, Ucs, VPort, View, AppId, DimStyle, BlockRecord };
inline constexpr int kTableCount = 9;
// The table that holds records of a kind; false when the kind is no table record.
bool table_of_kind(Kind k, TableKind& table);
// "LAYER", "LTYPE", ... "BLOCK_RECORD".
std::string_view table_name(TableKind t);

}  // namespace dwgkit
