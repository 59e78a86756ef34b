#pragma once
// The writing side of the drawing kit: a new AutoCAD 2000 drawing built in
// memory, the operations that fill it (table records, blocks, entities with
// their extended data), and saving it as a DXF file.
//
// Records built for writing look like the records the reader gives back
// (record.h): groups as DXF writes them, the entity header as fields, names
// as names and references as handles. What is saved and read back again is
// the drawing that was built.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dwgkit/drawing.h"

namespace dwgkit {

// Errors of the writing operations and of saving (our own numbers).
enum class WriteError : int32_t {
  None = 0,
  BadName = 1,         // "The name cannot be used in a table"
  NameInUse = 2,       // "A record of that name exists"
  NoSuchRecord = 3,    // "No record has that handle"
  WrongKind = 4,       // "The record is of another kind"
  BadValue = 5,        // "A value does not fit an AutoCAD 2000 drawing"
  UnknownHandle = 6,   // "A reference names no record"
  CannotCreate = 7,    // "The file cannot be created"
  WriteFailed = 8,     // "The file could not be written"
  NotWritable = 9,     // "The DWG form does not write this kind"
};
// The fixed text of an error number ("Error number out of range" for others).
std::string_view write_error_text(int32_t error);

struct WriteStatus {
  WriteError error = WriteError::None;
  std::string message;  // the error text with the record and group it concerns
  bool ok() const { return error == WriteError::None; }
};

// ---- A new drawing -------------------------------------------------------

// A new, empty AutoCAD 2000 drawing: header variables, the tables with their
// standard records, model and paper space, the named-object dictionary with
// groups, layouts, multi-line styles, plot settings and plot-style names.
// Finished: lookups work and records can be added at once.
std::unique_ptr<Drawing> new_drawing();

// ---- Records -------------------------------------------------------------

// A record of the kind filled with its defaults (no handle yet): for APPID,
// LTYPE, LAYER, STYLE, BLOCK_RECORD and the entities POINT, LINE, CIRCLE,
// ARC, ELLIPSE, POLYLINE, VERTEX, SEQEND, LWPOLYLINE, 3DFACE, SOLID, TEXT,
// INSERT, ATTRIB, HATCH, BLOCK and ENDBLK. Table records get the name;
// entities get layer "0" and line type BYLAYER of the drawing.
Record default_record(const Drawing& d, Kind kind, std::string_view name = {});

// Changing the first group of a code in a record; false when it has none.
bool set_text(Record& r, int16_t code, std::string_view text);
bool set_real(Record& r, int16_t code, double value);
bool set_integer(Record& r, int16_t code, int64_t value);
bool set_point(Record& r, int16_t code, double x, double y, double z);
bool set_handle(Record& r, int16_t code, Handle value);

// A line type's description and dashes (positive dash, negative gap, 0 dot):
// groups 3, 73, 40 (the pattern length) and a 49 with its 74 per dash.
void set_linetype_pattern(Record& ltype, std::string_view description, const std::vector<double>& dashes);
// Appends a vertex to a LWPOLYLINE (10 and, when not 0, 42) and counts it (90).
void add_lwpolyline_vertex(Record& lwpolyline, double x, double y, double bulge = 0);

// Extended data: the application's name (1001), then its groups. The
// application must have an APPID record when the drawing is saved.
void add_xdata_application(Record& r, std::string_view application);

// Texts handed to the writer in their plain form: a line feed, carriage
// return or tab (any control character) becomes its caret form ("^J"), a NUL
// ends the text. The operations below clean every text of a record so.
std::string clean_text(std::string_view text);
void clean_texts(Record& r);

// ---- Tables --------------------------------------------------------------

// Adds a table record (LAYER, LTYPE, STYLE, APPID, BLOCK_RECORD, VIEW, UCS,
// VPORT, DIMSTYLE) to its table with a new handle when it has none; the
// table owns it. Refused: a name that is empty, longer than 255 bytes, holds
// < > / \ " : ; ? * | = ` or a control character (a leading "*" is allowed in
// block records and viewports), or equals an existing name but for case.
WriteStatus add_table_record(Drawing& d, Record&& r, Handle* handle = nullptr);
// The handle of the table record of that name (case ignored); 0 when none.
Handle find_table_record(const Drawing& d, TableKind t, std::string_view name);
// The record of a handle; null when none.
const Record* record_by_handle(const Drawing& d, Handle h);
// Replaces the record of the same handle and kind; a table record keeps its
// name (renaming would break the name index). Texts are cleaned.
WriteStatus replace_record(Drawing& d, Record&& r);
// The VPORT records in table order (a walk over the table).
std::vector<Handle> viewport_records(const Drawing& d);

// ---- Blocks and entity lists ---------------------------------------------

// The block records of model space and paper space.
Handle model_space_record(const Drawing& d);
Handle paper_space_record(const Drawing& d);
// Makes a block: its BLOCK_RECORD, its BLOCK (name, flags, base point) and
// its ENDBLK; the block record's handle. Name rules as add_table_record.
WriteStatus make_block(Drawing& d, std::string_view name, int32_t flags, Point3 base, Handle* block_record);
// The entity list of a block record (BLOCK first, ENDBLK last); null when none.
const Block* entity_list(const Drawing& d, Handle block_record);
// Appends an entity with its extended data to a block record's list, before
// its ENDBLK, with a new handle when it has none. The owner is the block
// record, or for VERTEX, ATTRIB and SEQEND the POLYLINE or INSERT before
// them; entities of paper space are marked so (67). Texts are cleaned.
WriteStatus append_entity(Drawing& d, Handle block_record, Record&& entity, Handle* handle = nullptr);
// Deletes entities of a block record's list (never its BLOCK); their handles
// are forgotten. Deleting a POLYLINE or INSERT deletes its sub-entities.
// The number deleted.
size_t delete_entities(Drawing& d, Handle block_record, const std::vector<Handle>& handles);

// ---- Hatch boundaries ----------------------------------------------------

// Builds a HATCH's boundary paths edge by edge (line and circular-arc edges)
// and its seed points, then writes them into the record: the groups from its
// path count (91) to its end are replaced.
class HatchPathBuilder {
 public:
  // Starts a path (92 flags: 1 external, 16 outermost, ...).
  void begin_path(int32_t flags = 1);
  void line(double x1, double y1, double x2, double y2);
  // A circular arc by centre, radius and angles in degrees.
  void arc(double cx, double cy, double radius, double start_degrees, double end_degrees, bool counter_clockwise = true);
  void seed(double x, double y);
  size_t path_count() const { return paths_.size(); }
  void write(Record& hatch) const;

 private:
  struct Edge {
    bool arc = false;
    double a[2] = {0, 0}, b[2] = {0, 0};  // line ends; arc centre in a
    double radius = 0, start = 0, end = 0;
    bool ccw = true;
  };
  struct Path {
    int32_t flags = 1;
    std::vector<Edge> edges;
  };
  std::vector<Path> paths_;
  std::vector<std::pair<double, double>> seeds_;
};

// ---- Checks and saving ---------------------------------------------------

// What an AutoCAD 2000 file cannot hold, found before anything is written:
// the first fault as an error naming record and group.
WriteStatus check_for_writing(const Drawing& d);

// Saves the drawing as an ASCII DXF file of AutoCAD 2000 (AC1015). The file
// is written under a temporary name beside the target and renamed over it
// once complete; a failed save leaves the old file as it was.
WriteStatus save_dxf(const Drawing& d, const std::string& path);

// Saves the drawing as a DWG file of AutoCAD 2000 (AC1015), through a
// temporary file as save_dxf does. A record of a kind the DWG form does not
// write refuses the save (NotWritable, naming the kind and the handle) and
// nothing is written.
WriteStatus save_dwg(const Drawing& d, const std::string& path);

}  // namespace dwgkit
