// External references of a read: listed from the block table, found on
// disk, through the search paths or the user, taken from the cache or queued
// for translation, and their inserts.
#include "dwgread/xrefs.h"

#include <cerrno>
#include <cstdio>
#include <new>
#include <strings.h>

#include "dwgkit/kit.h"
#include "dwgread/block_table.h"
#include "dwgread/entity_props.h"
#include "dwgread/entity_walk.h"
#include "dwgread/inserts.h"
#include "dwgread/kit_session.h"
#include "dwgread/reader_file_names.h"
#include "dwgread/reader_messages.h"
#include "dwgread/reader_progress.h"
#include "dwgread/reader_settings.h"
#include "dwgread/reader_tables.h"
#include "dwgread/upcalls.h"
#include "dwgread/xref_cache.h"
#include "files/drawing_files.h"
#include "graphics/device.h"
#include "platform/message_box.h"
#include "resources/string_table.h"
#include "runtime/file_tests.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/message_box.h"
#include "runtime/path_names.h"
#include "runtime/replace_file.h"
#include "runtime/string_slots.h"
#include "runtime/text_format.h"
#include "runtime/trace.h"

namespace {

// Tracks the xrefs of a read from the block table to their inserts. identify_xrefs or
// register_xref_block lists a path once, resolve_xref finds the file and either takes its cached
// block file or leaves it waiting, and next_xref_to_translate hands out the waiting ones.
// store_xref_in_cache must follow each translation, since it alone ends the waiting state. Blocks
// refer to xrefs by index, so entries are not removed singly; reset_xref_and_temp_state drops the
// whole list once nothing waits. The lists outlive a single read because translating an xref is
// itself a read, which may list further ones.
std::vector<XrefRecord> xrefs;
// An xref record holds one parent, the first drawing seen to name it. Each further parent is kept
// here as a pair of the xref's file title and that parent's title.
std::vector<XrefRecord> pairs;
int32_t translating = -1;         // the xref being translated (merge reads)
std::string translating_title;    // its file title: the parent of what it references
int32_t ignore_missing = 0;       // no more questions about missing xrefs this run
bool run_prefs_read = false;

bool xrefs_same(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

// The path as this file system takes it; a path that exists is given under
// its real letter case.
std::string real_path(const std::string& path) {
  const std::string real = find_real_case(path);
  return real.empty() ? path : real;
}

// The result is written only on success, so callers can try one place after another with the same
// string.
bool existing_file(const std::string& path, std::string& found) {
  if (path.empty()) return false;
  const std::string real = find_real_case(path);
  if (real.empty() || file_exists(real) == 0) return false;
  found = real;
  return true;
}

// The file title of the drawing that references what is listed now.
std::string current_parent() {
  // During the translation of an xref, that xref is the parent of what is listed, not the drawing
  // the user opened.
  if (reader_read.merge != 0 && !translating_title.empty()) return translating_title;
  return get_file_title(normalised_stored_name(dxf_file_name));
}

// True also when the pair is there already; false only when memory runs out.
bool add_pair(const std::string& title, const std::string& parent, int32_t xref) {
  for (const XrefRecord& p : pairs)
    if (xrefs_same(p.szxref, title) && xrefs_same(p.parent, parent)) return true;
  try {
    XrefRecord p;
    p.idx_xref = xref;
    p.szxref = title;
    p.parent = parent;
    pairs.push_back(std::move(p));
  } catch (const std::bad_alloc&) {
    ctrace_printf("E0 grow_xref_pair_list :\n");
    return false;
  }
  return true;
}

int32_t ask_for_missing_xref(const std::string& path) {
  set_bg_repaint_c(1);
  // The help topic belongs to the frame, so it is saved and put back around the question.
  const int32_t help = frame_help_context();
  set_frame_help_context(2001);
  const std::string text = format_text(res_text(1335), upper(path).c_str());
  const int32_t answer = msg_box(nullptr, text, res_text(1337), kMbYesNo | kMbIconExclamation);
  set_frame_help_context(help);
  set_bg_repaint_c(0);
  return answer;
}

// The file dialog of the frame; 1 and the chosen file in the record.
int32_t browse_for_xref(XrefRecord& x) {
  const std::string name = upper(get_name_ext(normalised_stored_name(x.szxref)));
  std::string chosen = name;
  if (choose_folder(chosen, "DWG Files (*.DWG)|*.dwg|", "dwg", str_printf("Locate %s", name.c_str()), 1) == 0)
    return 0;
  // Checked before the record is changed, so a refused choice leaves the xref as it was.
  if (chosen.size() > kXrefPathMax) {
    ctrace_printf("xref path longer than %d characters, refused: %.259s\n", int(kXrefPathMax), chosen.c_str());
    return 0;
  }
  x.szxref = chosen;
  // Set here because locate_xref returns straight after a successful browse, without passing
  // through its own assignment.
  x.fullpath = chosen;
  if (xref_cache_on() != 0) record_xref_in_cache(chosen, x.df3);
  offer_xref_search_path(chosen);
  return 1;
}

void ask_ignore_missing_xrefs() {
  if (msg_box(nullptr, "For the rest of this session ignore any Xrefs that are not found ?", "Future Treatment:",
              kMbYesNo | kMbIconQuestion) == kIdYes)
    ignore_missing = 1;
}

// A cached xref (entry e): 1 when its block file is current and taken (the
// record translated), 3 when it must be translated again (the record ready
// for the queue).
int32_t resolve_xref_from_cache(XrefRecord& x, int32_t e) {
  x.ientry = e;
  const int32_t state = cached_df3_state(e, x.fullpath);
  if (state < 1) {
    // The block file is gone: the entry gets this read's name and the date "0,0". With state 0 the
    // file still exists and keeps its cached name, which the translation will overwrite.
    if (state == -1) record_xref_in_cache(x.fullpath, x.df3);
    x.df3 = read_xref_df3_name(e);
    return 3;
  }
  const std::string cached = read_xref_df3_name(e);
  // The record may expect another file name than the one the cache holds. The block file is then
  // copied to the expected name, and x.df3 stays as it is, so what already refers to that name
  // still finds it.
  if (!xrefs_same(get_file_title(normalised_stored_name(x.df3)), get_file_title(normalised_stored_name(cached)))) {
    std::string target = get_workfile_dir() + normalised_stored_name(x.df3);
    add_default_ext(target, ".DF3");
    if (!copy_file_over(cached_df3_path(e), target)) ctrace_printf("rdxf10056:GetLastError()==%ld\n", long(errno));
  }
  x.state = kXrefTranslated;
  read_cached_insbase(e, x.insbase);
  return 1;
}

// The entry that names the same path (normalised, case ignored); -1.
int32_t listed_xref(const std::string& path) {
  const std::string key = normalised_stored_name(path);
  for (size_t i = 0; i < xrefs.size(); ++i)
    if (xrefs_same(normalised_stored_name(xrefs[i].szxref), key)) return int32_t(i);
  return -1;
}

// An xref block of the open drawing: its path from the BLOCK at the head of
// its list; false for anything else (an unloaded one is traced).
bool xref_block_path(const dwgkit::Drawing& d, const dwgkit::Block& b, std::string& path) {
  if ((b.flags & 4) == 0) return false;
  for (uint32_t at : b.entities) {
    const dwgkit::Record& e = d.at(at);
    // The search ends with the block's own end record, so the path stays empty when no BLOCK came
    // before it.
    if (e.kind == dwgkit::Kind::EndBlk) break;
    if (e.kind != dwgkit::Kind::Block) continue;
    path = std::string(e.text(1));
    break;
  }
  if (path.empty()) return false;
  if (b.unloaded) {
    ctrace_printf("*** !!! *** adtb->blkh.unloaded\n");
    return false;
  }
  return true;
}

}  // namespace

std::vector<XrefRecord>& xref_list() { return xrefs; }
std::vector<XrefRecord>& xref_pairs() { return pairs; }
int32_t ignore_missing_xrefs() { return ignore_missing; }

// Both conditions are needed: the index stays set until next_xref_to_translate finds nothing
// waiting or the lists are reset.
int32_t xref_translation_active() { return reader_read.merge != 0 && translating >= 0 ? 1 : 0; }

std::string xref_df3_name(const std::string& block_name, int32_t entry) {
  std::string base;
  // Makes the block name usable as a file title: "A*B C.1" becomes "AXB_C_1", if the length limit
  // does not cut it first.
  for (char c : block_name.substr(0, kBlockFileNameBase)) base += c == '*' ? 'X' : (c == '.' || c == ' ') ? '_' : c;
  avoid_device_name(base);
  // Unique against the cache and against the other xrefs of this read, so
  // that two xrefs of one name in different folders keep their own files.
  const auto taken = [&](const std::string& n) {
    if (df3_title_in_cache(n) != 0) return true;
    // The entry passed in is skipped so that a listed xref does not clash with its own name; -1
    // skips none.
    for (size_t i = 0; i < xrefs.size(); ++i)
      if (int32_t(i) != entry && xrefs_same(get_file_title(xrefs[i].df3), n)) return true;
    return false;
  };
  std::string name = base;
  char counter[16];
  // PLAN is tried first, then PLAN0000, PLAN0001 and so on; beyond 9999 the number simply takes
  // five digits. The limit on tries guarantees that the loop ends.
  for (unsigned i = 0; taken(name) && i < 100000; ++i) {
    std::snprintf(counter, sizeof counter, "%04u", i);
    name = base + counter;
  }
  // Cached block files share one folder across drawings; without the cache each drawing slot has
  // its own, such as "2/PLAN".
  if (xref_cache_on() != 0) return "xref/" + name;
  int32_t position = 0, slot = 0;
  CURRENT_DRAWING(position, slot);
  return std::to_string(slot) + "/" + name;
}

int32_t add_xref_path(const std::string& path, const std::string& df3) {
  std::string named = path;
  // Added before the lookup, so that "plan" and "plan.dwg" become one entry.
  add_default_ext(named, ".dwg");
  if (named.size() > kXrefPathMax) {
    ctrace_printf("xref path longer than %d characters, refused: %.259s\n", int(kXrefPathMax), named.c_str());
    return -1;
  }
  const int32_t listed = listed_xref(named);
  // A path listed earlier keeps its own block file name; the df3 passed now is dropped.
  if (listed >= 0) return listed;
  try {
    XrefRecord x;
    x.szxref = named;
    x.df3 = df3;
    x.state = kXrefListed;
    xrefs.push_back(std::move(x));
  } catch (const std::bad_alloc&) {
    ctrace_printf("E0 grow_xref_list :\n");
    return -1;
  }
  return int32_t(xrefs.size()) - 1;
}

void register_xref_block(int32_t n) {
  std::vector<BlockRecord>& table = block_table();
  if (n < 0 || size_t(n) >= table.size()) return;
  BlockRecord& b = table[size_t(n)];
  add_default_ext(current_xref_path, ".dwg");
  b.state = kBlockXref;
  // Set before the length check: a refused path leaves the block without an xref, which
  // xref_insert_state reports as missing.
  b.xref = -1;
  if (current_xref_path.size() > kXrefPathMax) {
    ctrace_printf("xref path longer than %d characters, refused: %.259s\n", int(kXrefPathMax),
                  current_xref_path.c_str());
    return;
  }
  // Blocks that name the same file share one record, whose block number and insertion base stay
  // those of the block that created it.
  b.xref = listed_xref(current_xref_path);
  if (b.xref >= 0) return;
  std::string df3;
  if (xref_cache_on() != 0) {
    df3 = "xref/" + b.df3;
  } else {
    int32_t position = 0, slot = 0;
    CURRENT_DRAWING(position, slot);
    df3 = std::to_string(slot) + "/" + b.df3;
  }
  const int32_t i = add_xref_path(current_xref_path, df3);
  if (i < 0) return;
  // Taken after the list has grown, since adding a record may move the others and leave older
  // references dangling.
  XrefRecord& x = xrefs[size_t(i)];
  x.idx_block = n;
  for (int k = 0; k < 3; ++k) x.insbase[k] = b.base[k];
  b.xref = i;
}

// Suppose A names B and B names A. While B is translated the parent is B; its record has parent A,
// which equals the title asked about, so the second step of the climb returns 1. A drawing that
// names itself is caught at the first step.
int32_t xref_is_circular(int32_t i) {
  if (i < 0 || size_t(i) >= xrefs.size()) return 0;
  const std::string title = get_file_title(normalised_stored_name(xrefs[size_t(i)].szxref));
  const std::string parent = current_parent();
  // Circular when the drawing that names it descends from it: its title
  // among the parents up the chain. A reference that merely references
  // others (their parent) is not.
  std::string ancestor = parent;
  // A chain of distinct ancestors cannot be longer than the list, so this bound stops the climb
  // when the parents form a loop that does not contain the title.
  for (size_t depth = 0; depth <= xrefs.size() && !ancestor.empty(); ++depth) {
    if (xrefs_same(ancestor, title)) return 1;
    std::string next;
    for (size_t k = 0; k < xrefs.size(); ++k)
      if (int32_t(k) != i && xrefs_same(get_file_title(normalised_stored_name(xrefs[k].szxref)), ancestor)) {
        next = xrefs[k].parent;
        break;
      }
    ancestor = next;
  }
  // The climb follows first parents only. This covers one step through the further parents: the
  // current parent is itself referenced by this xref.
  for (const XrefRecord& p : pairs)
    if (p.idx_xref != i && xrefs_same(p.parent, title) && xrefs_same(p.szxref, parent)) return 1;
  return 0;
}

int32_t find_xref_at_path(const std::string& path, std::string& found) {
  const std::string name = normalised_stored_name(path);
  // A stored path with a drive is tried as it stands; failing that, or without a drive, just its
  // file name is tried beside the drawing.
  if (has_drive(name) != 0 && existing_file(name, found)) return 1;
  return existing_file(get_drive_dir(dxf_file_name) + get_name_ext(name), found) ? 1 : 0;
}

int32_t find_in_search_paths(const std::string& name, std::string& found) {
  const std::string stored = normalised_stored_name(name);
  const std::string file = get_name_ext(stored);
  if (existing_file(get_drive_dir(dxf_file_name) + file, found)) return 1;
  // The kept name can point to another folder than the current one, so the file is looked for
  // beside that drawing too.
  if (*kept_dxf_file_name != '\0' && existing_file(get_drive_dir(kept_dxf_file_name) + file, found)) return 1;
  std::string full;
  // Last, the stored path with its own subfolders is resolved against the drawing, where the steps
  // above used the bare file name.
  if (*dxf_file_name == '\0' || make_full_path(dxf_file_name, stored, full) == 0) return 0;
  return existing_file(full, found) ? 1 : 0;
}

// The index must be valid; resolve_xref checks it before the call. The user is asked only after
// every automatic place has failed.
int32_t locate_xref(int32_t i) {
  XrefRecord& x = xrefs[size_t(i)];
  std::string found;
  if (find_xref_at_path(x.szxref, found) != 0 || find_in_search_paths(x.szxref, found) != 0 ||
      find_in_xref_search_paths(x.szxref, found) != 0) {
    x.fullpath = found;
    return 1;
  }
  // Either the ignore list or an earlier answer silences the question, and the xref is then simply
  // not found.
  if (xref_is_ignored(x.szxref) != 0 || ignore_missing != 0) return 0;
  if (ask_for_missing_xref(x.szxref) == kIdYes && browse_for_xref(x) != 0) return 1;
  // Reached after a No as well as after a cancelled or refused file choice.
  ask_ignore_missing_xrefs();
  return 0;
}

// Returns 2 for a bad index or a circular reference, which leaves the record's state unchanged;
// otherwise the state just set.
int32_t resolve_xref(int32_t i) {
  if (i < 0 || size_t(i) >= xrefs.size()) return 2;
  if (xref_is_circular(i) != 0) return 2;
  XrefRecord& x = xrefs[size_t(i)];
  x.ifound = locate_xref(i);
  if (x.ifound == 0) {
    x.state = kXrefNotFound;
    return x.state;
  }
  x.fullpath = real_path(x.fullpath);
  const std::string title = get_file_title(x.fullpath);
  const std::string parent = current_parent();
  // The first drawing to name the xref becomes its parent; another one goes into the pairs, so
  // that xref_is_circular can see both.
  if (x.parent.empty()) {
    x.parent = parent;
  } else if (!xrefs_same(x.parent, parent)) {
    add_pair(title, parent, i);
  }
  x.ientry = -1;
  if (xref_cache_on() != 0) {
    const int32_t e = find_xref_entry(x.fullpath);
    if (e >= 0) {
      if (resolve_xref_from_cache(x, e) == 1) return x.state;
      // A changed source or a lost block file: translated again.
    } else {
      x.ientry = add_xref_cache_entry(x.fullpath, x.df3);
      // Read back because the cache stores its own form of the name, with folder and extension;
      // the translation must write to exactly that file.
      if (x.ientry >= 0) x.df3 = read_xref_df3_name(x.ientry);
    }
  }
  x.state = kXrefWaiting;
  // Passed as a local copy, so the record's entry number stays as it is whatever the call does
  // with its argument.
  int32_t entry = x.ientry;
  FLAG_XREFS_NEED_TRANS(entry);
  // Needed now for the inserts, and written to the cache later by store_xref_in_cache.
  read_xref_insbase(x.fullpath, x.insbase);
  return x.state;
}

void identify_xrefs(int32_t& count, std::string& parent, int32_t& status) {
  save_restore_progress(1);
  read_app_names();
  count = 0;
  parent = current_parent();
  status = start_block_headers();
  const dwgkit::Drawing* d = reader_drawing();
  if (status == 0 && d != nullptr) {
    // Model and paper space, the last two block headers, are no xrefs.
    const size_t n = d->blocks.size() >= 2 ? d->blocks.size() - 2 : 0;
    for (size_t b = 0; b < n; ++b) {
      // Counted before the filters below, so ordinary blocks move the progress on as well.
      count_table_record();
      std::string path;
      if (!xref_block_path(*d, d->blocks[b], path) || dxfin_settings.trans_xrefs == 0) continue;
      // For a path already listed this name is not used, because add_xref_path returns the
      // existing record.
      const int32_t i = add_xref_path(path, xref_df3_name(strip_name_escapes(d->blocks[b].name), -1));
      if (i < 0) continue;
      // Counts xref blocks, not files: two blocks with one path add 2.
      ++count;
      // A record that was resolved before is left alone, so the user is not asked again about a
      // file that was not found.
      if (xrefs[size_t(i)].state == kXrefListed) resolve_xref(i);
    }
  }
  save_restore_progress(0);
}

void next_xref_to_translate(int32_t& entry, int32_t& index, int32_t& waiting) {
  waiting = 0;
  index = -1;
  for (size_t i = 0; i < xrefs.size(); ++i) {
    if (xrefs[i].state != kXrefWaiting) continue;
    // Only the first waiting xref is taken, while the count covers them all. Its state does not
    // change here, so calling again before store_xref_in_cache gives the same one.
    if (waiting++ == 0) index = int32_t(i);
  }
  if (index < 0) {
    // -2 means nothing is left, as distinct from -1, an xref to translate that has no cache entry.
    entry = -2;
    translating = -1;
    translating_title.clear();
    return;
  }
  const XrefRecord& x = xrefs[size_t(index)];
  put_cstring(1, x.fullpath.c_str());
  translating = index;
  // From here on current_parent answers with this title during merge reads.
  translating_title = get_file_title(x.fullpath);
  put_cstring(2, x.df3.c_str());
  entry = x.ientry;
}

void store_xref_in_cache(int32_t& index) {
  if (index < 0 || size_t(index) >= xrefs.size()) return;
  XrefRecord& x = xrefs[size_t(index)];
  // Set even without the cache, because xref_insert_state waits for it.
  x.state = kXrefTranslated;
  if (xref_cache_on() == 0 || x.ientry < 0) return;
  store_xref_df3_name(x.ientry, x.df3);
  store_xref_insbase(x.ientry, x.insbase);
  // The date goes in last, replacing "0,0": a translation broken off earlier still counts as
  // changed in the next run.
  store_xref_date(x.ientry, x.fullpath);
}

// Gives 1 when the block file can be inserted, -6 while it waits for translation, 4 when the xref
// is missing and 2 for a bad number or a circular reference. The block's state is updated to
// match, except in the cases that give 2.
int32_t xref_insert_state(int32_t n) {
  std::vector<BlockRecord>& table = block_table();
  if (n < 0 || size_t(n) >= table.size()) return 2;
  BlockRecord& b = table[size_t(n)];
  const int32_t x = b.xref;
  if (x < 0 || size_t(x) >= xrefs.size()) {
    b.state = kBlockXrefMissing;
    return 4;
  }
  if (xref_is_circular(x) != 0) return 2;
  const XrefRecord& r = xrefs[size_t(x)];
  if (r.state == kXrefNotFound || r.ifound == 0) {
    b.state = kBlockXrefMissing;
    return 4;
  }
  if (r.state != kXrefTranslated) {
    b.state = kBlockXrefWaiting;
    return -6;
  }
  b.state = kBlockXrefReady;
  return 1;
}

void xref_insertion_base(int32_t n, double base[3]) {
  base[0] = base[1] = base[2] = 0;
  const std::vector<BlockRecord>& table = block_table();
  if (n < 0 || size_t(n) >= table.size()) return;
  const BlockRecord& b = table[size_t(n)];
  // The xref's own base goes first, as it was read from the source file or the cache; the block's
  // base serves only when no xref is attached.
  const double* from = b.xref >= 0 && size_t(b.xref) < xrefs.size() ? xrefs[size_t(b.xref)].insbase : b.base;
  for (int k = 0; k < 3; ++k) base[k] = from[k];
}

void dxfin_get_xref_insert(int32_t& n, double* insert, double& rotation, double& about_x, double& about_y,
                           int32_t& layer, int32_t& pen, int32_t& linetype, int32_t& lineweight, int32_t& flags,
                           int32_t& status) {
  const StagedInsert& s = staged_insert;
  status = 0;
  for (int k = 0; k < 3; ++k) {
    // The first three numbers of insert are the point, the next three the scale factors.
    insert[k] = s.point[k];
    insert[3 + k] = s.scale[k];
  }
  rotation = s.rotation;
  about_x = s.about_x;
  about_y = s.about_y;
  get_entity_props(layer, pen, linetype, lineweight);
  const std::vector<BlockRecord>& table = block_table();
  std::string df3;
  if (n >= 0 && size_t(n) < table.size()) {
    const int32_t x = table[size_t(n)].xref;
    if (x >= 0 && size_t(x) < xrefs.size()) df3 = xrefs[size_t(x)].df3;
  }
  // Put even when empty, so that the slot does not keep the name of an earlier insert.
  put_cstring(1, df3.c_str());
  int32_t follow = s.attributes_follow;
  if (follow != 0) {
    // This look ahead consumes a record: the walk has moved past the first attribute or the
    // sequence end when the call returns. A sequence that ends at once counts as having no
    // attributes.
    const dwgkit::Record* next = read_next_entity();
    step_entity_progress();
    if (next == nullptr || next->kind == dwgkit::Kind::SeqEnd) follow = 0;
  }
  // Two values in one number: with follow 1 and viewer_data 1 the result is 33.
  flags = follow + 32 * s.viewer_data;
}

void reset_xref_and_temp_state() {
  if (!run_prefs_read) {
    // The preference is read once per run, so a later answer to ignore missing xrefs is not
    // overwritten at the next read.
    run_prefs_read = true;
    if (!user_ini_path().empty()) {
      ini_set_file(user_ini_path().c_str());
      ini_set_section("Prefs");
      ignore_missing = ini_get_int("IgnoreNotFoundXrefs", 0) != 0 ? 1 : 0;
    }
    purge_xref_cache();
  }
  app_names.read = false;
  bool in_use = false;
  // While an xref waits, its translation is still to come and needs these records, so the lists
  // must survive the reset between the reads.
  for (const XrefRecord& x : xrefs) in_use = in_use || x.state == kXrefWaiting;
  if (!in_use) {
    // Swapping with an empty vector also gives the memory back, which clear would keep.
    std::vector<XrefRecord>().swap(xrefs);
    std::vector<XrefRecord>().swap(pairs);
    translating = -1;
    translating_title.clear();
    FLAG_NO_XREFS_NEED_TRANS();
  }
  // The temporary drawings are kept while tracing is on.
  if (!ctrace_on() && *get_workfile_dir() != '\0') delete_files(get_workfile_dir(), "~tmp*.dwg");
}

// Unlike the reset between reads, this drops waiting xrefs too, and it forgets the user's answer
// and the once-per-run steps.
void reset_xrefs_run() {
  std::vector<XrefRecord>().swap(xrefs);
  std::vector<XrefRecord>().swap(pairs);
  translating = -1;
  translating_title.clear();
  ignore_missing = 0;
  run_prefs_read = false;
  reset_xref_cache_run();
}
