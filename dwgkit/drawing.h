#pragma once
// The in-memory model of one drawing, the same for every kind of file.
//
// All records live in one array (records); tables, block lists and the
// object list hold positions into it, and every record with a handle can be
// found by it through a hash map. A front end fills the model (add, the
// tables' and blocks' lists, header, classes) and then calls finish(), which
// makes up what the file left out (handles, owners, block records and the
// model/paper-space records of R12 files, BYLAYER/BYBLOCK line types, layer
// "0"), orders the block-record table with model and paper space last and
// builds the handle map and the name indexes.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dwgkit/handle_index.h"
#include "dwgkit/header.h"
#include "dwgkit/kinds.h"
#include "dwgkit/record.h"
#include "dwgkit/record_store.h"
#include "dwgkit/warning.h"

namespace dwgkit {

inline constexpr uint32_t kNone = 0xFFFFFFFFu;  // no record

// A class of the CLASSES section (DWG: the classes section).
struct ClassDef {
  int32_t number = 0;  // DWG class number (500 and up); 0 when the file gives none
  std::string dxf_name;  // "LWPOLYLINE"
  std::string cpp_name;  // "AcDbPolyline"
  std::string app_name;
  int32_t proxy_flags = 0;
  int32_t instance_count = 0;
  bool was_proxy = false;
  bool is_entity = false;
};

struct Table {
  uint32_t control = kNone;  // the table's own record (TABLE / control object)
  std::vector<uint32_t> records;  // positions in Drawing::records, in table order
};

// A block record with its entity list: BLOCK first, then its entities in order
// (sub-entities VERTEX, ATTRIB and SEQEND right after their POLYLINE or
// INSERT), ENDBLK last.
struct Block {
  uint32_t record = kNone;  // the BLOCK_RECORD
  std::string name;         // as the BLOCK names it ("*Model_Space", "door")
  std::vector<uint32_t> entities;
  bool model_space = false;
  bool paper_space = false;  // the active layout's paper space
  bool purged = false;    // the block record has no BLOCK entity (nothing to read)
  bool unloaded = false;  // an external reference that is unloaded (DWG files mark it; DXF files do not)
  bool is_xref() const;   // BLOCK flags 4 (external reference) or 8 (overlay)
  int32_t flags = 0;      // BLOCK flags (70)
};

class Drawing {
 public:
  // Where the records' packed groups and texts live (record_arena.h).
  RecordArena arena;
  Header header;
  std::vector<ClassDef> classes;
  RecordStore records;
  std::array<Table, kTableCount> tables;
  std::vector<Block> blocks;       // table order; after finish() model and paper space are last
  std::vector<uint32_t> objects;   // objects in file order
  std::vector<Warning> warnings;

  // Adds a record; its position.
  uint32_t add(Record&& r);
  Record& at(uint32_t i) { return records[i]; }
  const Record& at(uint32_t i) const { return records[i]; }

  // After finish(): lookups.
  const Record* find(Handle h) const;
  uint32_t index_of(Handle h) const;  // kNone when unknown
  // The record of the handle when it belongs to the table; null otherwise.
  const Record* seek(TableKind t, Handle h) const;
  // The record of the table with that name (case ignored); null when none.
  const Record* find_by_name(TableKind t, std::string_view name) const;
  const Table& table(TableKind t) const { return tables[size_t(t)]; }
  Table& table(TableKind t) { return tables[size_t(t)]; }
  // Blocks.
  const Block* block_by_name(std::string_view name) const;  // case ignored
  const Block* block_of_record(Handle block_record) const;
  Block* block_of_record(Handle block_record);
  const Block* model_space() const;
  const Block* paper_space() const;
  // The version tag ("AC1015"); "" when unknown.
  std::string_view version() const { return header.text("$ACADVER"); }

  void warn(std::string text) { warnings.push_back({std::move(text), Warning::Kind::damage}); }
  void notice(std::string text) { warnings.push_back({std::move(text), Warning::Kind::notice}); }
  // True when a warning tells of damage: the drawing was read in part.
  bool damaged() const;

  // Gives back a record that its reader is done with (record_store.h): its
  // lists and texts are freed (the arena's chunks once all of their
  // stretches are given back), find and index_of no longer know its handle
  // and the record is destroyed. Block lists and tables keep its position;
  // the reader must not read it again. The last record of the drawing
  // stays. For readers that convert a drawing once, record by record, into
  // a store of their own.
  void release(uint32_t i);
  bool released(uint32_t i) const { return records.released(i); }

  // Completes the model after a front end filled it (see above).
  void finish();
  // Steps of finish() that a front end may run earlier: the default records
  // (line types BYBLOCK, BYLAYER, CONTINUOUS, layer "0") and handles for the
  // records that have none. Both may run again.
  void ensure_default_records();
  void assign_missing_handles();

  // Editing a finished drawing (the writer). Lookups by handle and by name
  // stay hash lookups while records are added.
  // The next free handle, taken: the counter and $HANDSEED move past it.
  Handle take_handle();
  // The handle the next take_handle() gives.
  Handle next_free_handle() const { return next_handle_; }
  // Adds a record with a handle of its own (one is taken when it has none)
  // and indexes it; its position, or kNone when the handle is in use.
  uint32_t add_indexed(Record&& r);
  // Indexes the name of a table record added with add_indexed; false (and
  // nothing indexed) when the table has that name already (case ignored).
  bool index_name(TableKind t, uint32_t record);
  // Adds a block before model and paper space (which stay last, in the
  // blocks and in the block-record table) and indexes it; its position.
  uint32_t add_block(Block&& b);
  // Forgets a record's handle (the record itself stays in the array).
  void forget_handle(Handle h);

 private:
  HandleIndex by_handle_;
  std::array<std::unordered_map<std::string, uint32_t>, kTableCount> by_name_;  // upper-case names
  std::unordered_map<std::string, uint32_t> block_by_name_;  // upper-case name -> position in blocks
  std::unordered_map<Handle, uint32_t> block_by_record_;
  Handle next_handle_ = 0;

  Handle make_handle();
  void index_handles();
  void make_up_block_records();
  void order_blocks();
  void index_names();
  void resolve_header_names();
  void tables_as_inserts();
};

}  // namespace dwgkit
