#pragma once
// The drawing kit's interface: load a DWG or DXF file into a Drawing, walk
// its tables, block lists and objects. Several drawings may be open at once;
// each is independent of the others. The reader never learns which kind of
// file it read.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "dwgkit/drawing.h"

namespace dwgkit {

// Load errors (our own numbers).
enum class LoadError : int32_t {
  None = 0,
  CannotOpen = 1,      // "Cannot open the file"
  EmptyFile = 2,       // "The file is empty"
  NotADrawing = 3,     // "The file is neither DWG nor DXF"
  VersionNotSupported = 4,  // "This file's version (<tag>) is not supported"
  Damaged = 5,         // "The file is damaged"
  ReadFailed = 6,      // "The file could not be read"
  OutOfMemory = 7,     // "Not enough memory to read the file"
  NoContent = 8,       // "The file holds no drawing"
};
// The fixed text of an error number ("Error number out of range" for others).
std::string_view error_text(int32_t error);

// Load progress: called with 0..100, rising.
using Progress = std::function<void(int32_t percent)>;

struct LoadResult {
  std::unique_ptr<Drawing> drawing;  // null on failure
  LoadError error = LoadError::None;
  std::string message;  // the error text with reason and place ("... at line 1234")
};

// Reads the file; DWG or DXF (ASCII or binary) by its content.
LoadResult load(const std::string& path, const Progress& progress = {});
// Reads a file held in memory, through the same code as load() (the name is
// only for messages).
LoadResult load_memory(const void* data, size_t size, const std::string& name = "memory",
                       const Progress& progress = {});
// Frees the drawing (the same as dropping the pointer).
inline void close(std::unique_ptr<Drawing>& drawing) { drawing.reset(); }

// Walks a block's entity list: next() gives each record in turn (BLOCK first,
// ENDBLK last), null at the end.
class EntityWalk {
 public:
  EntityWalk(const Drawing& d, const Block& b) : d_(&d), b_(&b) {}
  void rewind() { pos_ = 0; }
  const Record* next();
  // Positions the walk on the entity of the handle (the next next() gives it);
  // the record, or null (walk unchanged) when it is not in this list.
  const Record* seek(Handle h);
  size_t count() const { return b_->entities.size(); }
  size_t position() const { return pos_; }

 private:
  const Drawing* d_;
  const Block* b_;
  size_t pos_ = 0;
};

// Walks one table, or the objects, in order.
class RecordWalk {
 public:
  RecordWalk(const Drawing& d, TableKind t) : d_(&d), list_(&d.table(t).records) {}
  explicit RecordWalk(const Drawing& d) : d_(&d), list_(&d.objects) {}
  void rewind() { pos_ = 0; }
  size_t count() const { return list_->size(); }
  const Record* next() { return pos_ < list_->size() ? &d_->at((*list_)[pos_++]) : nullptr; }

 private:
  const Drawing* d_;
  const std::vector<uint32_t>* list_;
  size_t pos_ = 0;
};

}  // namespace dwgkit
