// The block table of a read: every block header becomes a record with its
// stored name, block-file name, state and base point; INSERT and DIMENSION
// blocks are looked up (or added) by name; block-file names are made unique
// and safe for the file system.
#include "dwgread/block_table.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include "database/upcalls.h"
#include "dwgread/entity_props.h"
#include "dwgread/entity_walk.h"
#include "dwgread/kit_session.h"
#include "dwgread/reader_progress.h"
#include "dwgread/reader_settings.h"
#include "runtime/string_slots.h"
#include "runtime/text_edit.h"
#include "runtime/trace.h"

// Keeps the block records of one read in a vector, with lookups by name and handle and a set of
// the block-file names in use. read_block_table empties them, then sends each header through
// read_block_header and add_block_record to append_record, which fills the vector and the lookups
// together. INSERT blocks take the same name rules, but reuse a record before adding one. Records
// are not removed singly, so an index holds until free_block_records, while a reference into the
// table may dangle after the next append.
std::string current_xref_path;

namespace {

std::vector<BlockRecord> table;
// Lookups of the table: stored names and block-file names in lower case,
// handles; each maps to the first record that has it.
std::unordered_map<std::string, int32_t> by_name;
std::unordered_map<dwgkit::Handle, int32_t> by_handle;
// Block-file names already given out, in lower case, so that two names differing only in case
// count as a clash.
std::unordered_set<std::string> df3_names;

std::string lower(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Room for one more record: the table grows by 500 records at a time.
bool grow_block_table() {
  try {
    // Reserving before the push turns a failed growth of the vector into false; a full table of
    // capacity 500 asks for 1000.
    if (table.size() == table.capacity()) table.reserve(table.capacity() + 500);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool is_anonymous(const std::string& name) { return !name.empty() && name[0] == '*'; }

// The second character alone decides, in either case: "*D" and "*t2" give 1, "*Paper_Space" gives
// 0.
int16_t dimension_flag(const std::string& name) {
  if (name.size() < 2 || name[0] != '*') return 0;
  const char c = char(std::toupper(static_cast<unsigned char>(name[1])));
  return c == 'D' || c == 'T' ? 1 : 0;
}

// The name with the anonymous block's number appended; false when the
// result would pass the longest stored name.
bool append_number(std::string& name, size_t number) {
  // The caller's name is changed even when the result is refused: 254 characters plus "12" make
  // 256, one too many.
  name += std::to_string(number);
  if (name.size() <= kBlockNameMax) return true;
  ctrace_printf("block name too long, refused: %s\n", name.c_str());
  return false;
}

bool df3_name_is_free(const std::string& name) { return df3_names.count(lower(name)) == 0; }

void set_df3(BlockRecord& r, const std::string& df3) {
  r.df3 = df3;
  df3_names.insert(lower(df3));
}

// Appends a new record; -1 when memory ran out.
int32_t append_record(const std::string& name, dwgkit::Handle handle, bool xref, bool cache_check) {
  if (!grow_block_table()) return -1;
  BlockRecord r;
  r.name = name;
  r.handle = handle;
  r.dimension = dimension_flag(name);
  r.state = kBlockListed;
  table.push_back(r);
  const int32_t index = int32_t(table.size()) - 1;
  // emplace leaves an existing entry alone, so a second record of the same name is stored but the
  // name lookup still leads to the first.
  by_name.emplace(lower(name), index);
  by_handle.emplace(handle, index);
  // Index -1 makes the call compute the name without storing it; set_df3 then stores it and marks
  // it as used.
  set_df3(table.back(), make_block_df3_name(name, -1, xref && cache_check));
  return index;
}

}  // namespace

std::vector<BlockRecord>& block_table() { return table; }

void free_block_records() {
  // Swapping with an empty vector gives the storage back, where clear would keep the capacity.
  std::vector<BlockRecord>().swap(table);
  by_name.clear();
  by_handle.clear();
  df3_names.clear();
  current_xref_path.clear();
}

std::string strip_name_escapes(const std::string& name) {
  std::string out;
  out.reserve(name.size());
  for (char c : name)
    if (c != '\\' && c != '+') out += c;
  return out;
}

std::string stored_block_name(const std::string& name) {
  std::string out = name;
  // Each "~" adds six characters, so length checks must follow this step: 250 letters and a "~"
  // come to 257.
  replace_all(out, "~", "_tilde_", 1);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

void avoid_device_name(std::string& name) {
  const auto up = [&](size_t i) { return char(std::toupper(static_cast<unsigned char>(name[i]))); };
  bool device = false;
  if (name.size() == 3) {
    device = strcasecmp(name.c_str(), "AUX") == 0 || strcasecmp(name.c_str(), "CON") == 0 ||
             strcasecmp(name.c_str(), "PRN") == 0;
  } else if (name.size() == 4) {
    const std::string head{up(0), up(1), up(2)};
    // Digits outside the device range leave the name alone: "lpt0" and "com5" stay, "lpt1" becomes
    // "lpt1$X$".
    device = (head == "LPT" && name[3] >= '1' && name[3] <= '9') || (head == "COM" && name[3] >= '1' && name[3] <= '4');
  }
  if (device) name += "$X$";
}

// Works on the first 250 characters in a fixed order: replace characters, trim trailing blanks,
// guard device names, then number the result until it is unused.
std::string make_block_df3_name(const std::string& name, int32_t index, bool xref) {
  const std::string head = name.substr(0, kBlockFileNameBase);
  std::string base;
  for (size_t i = 0; i < head.size(); ++i) {
    const char c = head[i];
    if (c == '\\' && i + 2 < head.size() && head[i + 2] == '+') {
      // "\U+" (a Unicode escape of DWG names): the letter between stays.
      base += head[i + 1];
      // With the loop's own step this passes the backslash, the letter and the plus: "\U+00e4"
      // gives "U00e4".
      i += 2;
    } else if (c == '*') {
      base += 'X';
    } else if (c == '.') {
      base += ' ';
    } else {
      base += c;
    }
  }
  while (!base.empty() && base.back() == ' ') base.pop_back();
  // Must follow the trimming: "aux." has become "aux " and then "aux", which only now matches a
  // device name.
  avoid_device_name(base);
  // For an external reference, a name unused in this read is still taken when a cached xref's
  // block file has it.
  const auto taken = [&](const std::string& n) { return !df3_name_is_free(n) || (xref && df3_title_in_cache(n) != 0); };
  std::string result = base;
  char buffer[16];
  for (unsigned counter = 0; taken(result) && counter < 100000; ++counter) {
    std::snprintf(buffer, sizeof buffer, "%04u", counter);
    // Built from base each time, so numbers do not pile up: after "a b" come "a b0000" and "a
    // b0001".
    result = base + buffer;
  }
  // Both callers in this file pass -1 and store the result themselves.
  if (index >= 0 && size_t(index) < table.size()) {
    table[size_t(index)].name = name;
    by_name.emplace(lower(name), index);
    set_df3(table[size_t(index)], result);
  }
  return result;
}

bool add_block_record(std::string& name, dwgkit::Handle handle, uint8_t flags) {
  name = stored_block_name(name);
  // The number is the record's coming position counted from 1, so "*D" as the first block becomes
  // "*d1".
  if (reader_read.read_method == 0 && is_anonymous(name) && !append_number(name, table.size() + 1)) return true;
  if (name.size() > kBlockNameMax) {
    ctrace_printf("block name too long, refused: %.255s\n", name.c_str());
    return true;
  }
  const int32_t index = append_record(name, handle, (flags & 4) != 0, true);
  if (index < 0) return true;
  table[size_t(index)].flags = flags;
  return false;
}

int32_t find_block_by_name(const std::string& name) {
  const auto found = by_name.find(lower(name));
  return found != by_name.end() ? found->second : -1;
}

int32_t find_block_by_handle(dwgkit::Handle handle, std::string& name) {
  const auto found = by_handle.find(handle);
  if (found == by_handle.end()) return -1;
  const BlockRecord& r = table[size_t(found->second)];
  // A name of 30 characters stays with the caller; one of 31 is replaced by the record's.
  const bool keep = !name.empty() && name.size() <= 30;
  if (!keep && !r.name.empty()) name = r.name;
  return found->second;
}

int32_t find_or_add_insert_block(std::string& name, dwgkit::Handle handle, int32_t& error, int32_t& added) {
  error = 0;
  added = 0;
  name = stored_block_name(name);
  if (reader_read.read_method == 0 && is_anonymous(name)) {
    // Handle 0 counts as no handle, so it never matches a record here.
    const auto with_handle = handle != 0 ? by_handle.find(handle) : by_handle.end();
    const int32_t same = with_handle != by_handle.end() ? with_handle->second : -1;
    if (same >= 0) {
      // The header's record was stored under a numbered name, such as "*t2" for "*T"; taking it
      // over lets the name lookup below succeed.
      name = table[size_t(same)].name;
    } else if (!append_number(name, table.size() + 1)) {
      return -1;
    }
  }
  // A refused name skips the insert; it is no failure of the read.
  if (name.size() > kBlockNameMax) {
    ctrace_printf("block name too long, refused: %.255s\n", name.c_str());
    return -1;
  }
  const int32_t found = find_block_by_name(name);
  if (found >= 0) return found;
  const int32_t index = append_record(name, handle, false, false);
  if (index < 0) {
    // Set only for exhausted memory, which lets the caller tell it from a refused name, where
    // error stays 0.
    error = 1;
    return -1;
  }
  added = 1;
  return index;
}

int32_t read_block_header(size_t i) {
  const dwgkit::Drawing* d = reader_drawing();
  if (d == nullptr || i >= d->blocks.size()) return 0;
  const dwgkit::Block& b = d->blocks[i];
  clear_staged_entity();
  current_xref_path.clear();
  std::string name = strip_name_escapes(b.name);
  const uint8_t flags = uint8_t(b.flags);
  const dwgkit::Handle handle = b.record != dwgkit::kNone ? d->at(b.record).handle : 0;
  double base[3] = {0, 0, 0};
  // Model and paper space keep the base point 0,0,0 and are not searched for a BLOCK entity.
  if (!b.model_space && !b.paper_space) {
    for (uint32_t at : b.entities) {
      const dwgkit::Record& e = d->at(at);
      if (e.kind == dwgkit::Kind::EndBlk) break;
      if (e.kind != dwgkit::Kind::Block) continue;
      const dwgkit::Point3 p = e.point(10);
      base[0] = p.x;
      base[1] = p.y;
      base[2] = p.z;
      if ((flags & 4) != 0) current_xref_path = std::string(e.text(1));
      break;
    }
  }
  if (name.empty()) return 0;
  if (add_block_record(name, handle, flags)) return 0;
  // A successful add has just appended the record, so the last one is this block's.
  BlockRecord& r = table.back();
  for (int k = 0; k < 3; ++k) r.base[k] = base[k];
  // With trans_xrefs off, an external reference stays in the table as a listed block and 1 is
  // returned.
  if ((flags & 4) != 0 && dxfin_settings.trans_xrefs != 0) {
    register_xref_block(int32_t(table.size()) - 1);
    return -4;
  }
  return 1;
}

int32_t read_block_table() {
  free_block_records();
  save_restore_progress(1);
  const int32_t status = start_block_headers();
  const dwgkit::Drawing* d = reader_drawing();
  if (status == 0 && d != nullptr) {
    for (size_t i = 0; i < d->blocks.size(); ++i) {
      count_table_record();
      // The result is ignored: a nameless or refused block does not end the read, but it leaves no
      // record, so table indexes can lag behind positions in d->blocks.
      read_block_header(i);
    }
  }
  save_restore_progress(0);
  return status;
}

void dxfin_block_start(int32_t& n, int32_t& paper_space, int32_t& status) {
  status = 0;
  paper_space = 0;
  if (n < 0 || size_t(n) >= table.size()) {
    n = -1;
    return;
  }
  const std::string& name = table[size_t(n)].name;
  put_cstring(1, name.c_str());
  // The first character is not compared, and 12 is its length plus that of "paper_space".
  // "*paper_space" and "*paper_space12" give 1, "*paper_spacex" gives 0.
  if (name.size() >= 12 && strncasecmp(name.c_str() + 1, "paper_space", 11) == 0) {
    paper_space = 1;
    for (size_t i = 12; i < name.size(); ++i)
      if (!std::isdigit(static_cast<unsigned char>(name[i]))) paper_space = 0;
  }
}

void dxfin_get_block_base(double* base) {
  for (int k = 0; k < 3; ++k) base[k] = entity_walk.block_base[k];
}

void set_block_subdrawing(int32_t& n, int32_t& code) {
  if (code == kBlockWritten || n < 0 || size_t(n) >= table.size()) return;
  table[size_t(n)].state = int16_t(code);
}

// The caller's buffer must hold 257 bytes, 256 characters and the NUL. A block index outside the
// table gives an empty name, length 0 and status 0.
void get_df3_name(char* name, int32_t& len, int32_t& item, int32_t& block, int32_t& status) {
  status = 0;
  std::string out;
  if (item == ITYPE_XREF) {
    out = "Xref " + current_xref_path;
  } else if (block >= 0 && size_t(block) < table.size()) {
    BlockRecord& r = table[size_t(block)];
    if (r.df3.empty()) set_df3(r, make_block_df3_name(r.name, -1, (r.flags & 4) != 0));
    out = r.df3;
  }
  if (out.size() > 256) out.resize(256);
  std::memcpy(name, out.c_str(), out.size() + 1);
  len = int32_t(out.size());
}

int32_t block_table_kind(int32_t n) {
  // 0 marks an index outside the table; none of the named block states has that value.
  if (n < 0 || size_t(n) >= table.size()) return 0;
  return table[size_t(n)].state;
}
