/*
 * Loads a drawing from a path or from memory and walks a block's entities. Both load functions
 * open a paged_file and pass it to read_opened(), which picks the front end by the first bytes,
 * finishes the drawing and closes the file. Errors and standard exceptions come back as a
 * LoadResult without a drawing.
 */
#include "dwgkit/kit.h"

#include <sys/stat.h>

#include <new>
#include <stdexcept>

#include "dwgkit/front_ends.h"
#include "dwgkit/paged_file.h"

namespace dwgkit {

std::string_view error_text(int32_t error) {
  // There is no default case, so a compiler can warn about an enumerator left out; other numbers
  // fall through to the last return.
  switch (LoadError(error)) {
    case LoadError::None: return "No error";
    case LoadError::CannotOpen: return "Cannot open the file";
    case LoadError::EmptyFile: return "The file is empty";
    case LoadError::NotADrawing: return "The file is neither DWG nor DXF";
    case LoadError::VersionNotSupported: return "This file's version is not supported";
    case LoadError::Damaged: return "The file is damaged";
    case LoadError::ReadFailed: return "The file could not be read";
    case LoadError::OutOfMemory: return "Not enough memory to read the file";
    case LoadError::NoContent: return "The file holds no drawing";
  }
  return "Error number out of range";
}

bool looks_like_dwg(const unsigned char* first, size_t n) {
  if (n < 6 || first[0] != 'A' || first[1] != 'C') return false;
  if (first[2] == '1' && first[3] == '0') return true;                     // AC1012 .. AC1032
  if ((first[2] == '1' || first[2] == '2') && first[3] == '.') return true;  // AC1.2, AC2.10
  return false;
}

namespace {

LoadResult failure(LoadError e, std::string message) {
  LoadResult r;
  r.error = e;
  r.message = message.empty() ? std::string(error_text(int32_t(e))) : std::move(message);
  return r;
}

// Reads an opened file and closes it.
LoadResult read_opened(paged_file* f, const Progress& progress) {
  LoadResult result;
  FrontEndError err;
  try {
    unsigned char first[32] = {};
    size_t n = paged_read_bytes(first, sizeof first, f);
    // Back to the start, since the front end must see the bytes just examined.
    paged_seek(f, 0, 0);
    auto d = std::make_unique<Drawing>();
    ProgressSteps steps(progress, paged_length(f));
    bool ok = looks_like_dwg(first, n) ? read_dwg(*f, *d, steps, err) : read_dxf(*f, *d, steps, err);
    // A read failure overrides the front end's own verdict, even a success, because the bytes it
    // worked on were incomplete.
    if (f->failed) {
      ok = false;
      err.error = LoadError::ReadFailed;
      err.message = "The file could not be read at byte " + std::to_string(f->page_start);
    }
    if (ok) {
      // Runs inside the try block and before the move, so an exception here still ends as a failed
      // load.
      d->finish();
      result.drawing = std::move(d);
    }
  } catch (const std::bad_alloc&) {
    err.error = LoadError::OutOfMemory;
    err.message.clear();
    result.drawing.reset();
  } catch (const std::exception&) {
    // A size or index taken from a damaged file that a container refuses
    // (length_error, out_of_range, ...) ends this load, not the program.
    err.error = LoadError::Damaged;
    err.message.clear();
    result.drawing.reset();
  }
  // Both catch blocks fall through to here, so the file is closed on success and failure alike.
  paged_close(f);
  if (!result.drawing) {
    // A front end that fails without naming an error would otherwise be reported as "No error".
    if (err.error == LoadError::None) err.error = LoadError::Damaged;
    return failure(err.error, std::move(err.message));
  }
  if (progress) progress(100);
  return result;
}

}  // namespace

LoadResult load(const std::string& path, const Progress& progress) {
  if (progress) progress(0);
  paged_file* f = paged_open(path);
  if (!f) {
    // The path is examined only after opening failed, to tell an empty regular file from other
    // causes.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0)
      return failure(LoadError::EmptyFile, "The file is empty: " + path);
    return failure(LoadError::CannotOpen, "Cannot open the file: " + path);
  }
  return read_opened(f, progress);
}

LoadResult load_memory(const void* data, size_t size, const std::string& name, const Progress& progress) {
  if (progress) progress(0);
  if (size == 0) return failure(LoadError::EmptyFile, "The file is empty: " + name);
  paged_file* f = paged_open_memory(static_cast<const unsigned char*>(data), size);
  if (!f) return failure(LoadError::OutOfMemory, "");
  return read_opened(f, progress);
}

const Record* EntityWalk::next() {
  if (pos_ >= b_->entities.size()) return nullptr;
  return &d_->at(b_->entities[pos_++]);
}

const Record* EntityWalk::seek(Handle h) {
  uint32_t want = d_->index_of(h);
  if (want == kNone) return nullptr;
  uint32_t i = d_->at(want).list_position;
  // list_position may refer to another block's list. Position 3 there can exist here too but hold
  // another record, so the index itself is compared.
  if (i >= b_->entities.size() || b_->entities[i] != want) return nullptr;
  pos_ = i;
  return &d_->at(want);
}

}  // namespace dwgkit
