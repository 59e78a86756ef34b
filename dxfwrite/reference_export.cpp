// Block references in the edit file: each reference symbol as an INSERT of
// its block, and after the entities the definition of every block an INSERT
// names, read from its block file (or drawing) into the database and written
// entity by entity; the QA symbol blocks from their fixed geometry.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <unordered_set>

#include "database/entity_records.h"
#include "database/entity_state.h"
#include "database/text_store.h"
#include "database/upcalls.h"
#include "display/symbols.h"
#include "display/upcalls.h"
#include "dwgkit/text_utils.h"
#include "dxfwrite/export_driver.h"
#include "dxfwrite/extended_data.h"
#include "dxfwrite/kind_writers.h"
#include "dxfwrite/line_writers.h"
#include "dxfwrite/output_drawing.h"
#include "dxfwrite/symbol_writers.h"
#include "files/drawing_files.h"
#include "inquiry/upcalls.h"
#include "runtime/fixed_text.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"
#include "text/line_state.h"
#include "views/upcalls.h"

namespace {

constexpr double kNoScaleFactor = 1e-10;
constexpr int32_t kPenByBlock = 4023, kThicknessByBlock = 31;

// The reference whose definition is read now: the block name written and the
// path the reference drawer reads it from (export_block_name).
struct ReferenceWork {
  std::string block_name;
  std::string path;
  bool defined = false;  // the reference drawer handed over its entities
};
ReferenceWork reference_work;

// The blocks each written definition inserts (upper-case names): an INSERT
// that would make a block hold itself, directly or through others, is left
// out, as a drawing cannot hold such a cycle.
std::map<std::string, std::set<std::string>> inserted_blocks;

bool block_reaches(const std::string& from, const std::string& to, std::set<std::string>& seen) {
  if (from == to) return true;
  if (!seen.insert(from).second) return false;
  const auto it = inserted_blocks.find(from);
  if (it == inserted_blocks.end()) return false;
  for (const std::string& next : it->second)
    if (block_reaches(next, to, seen)) return true;
  return false;
}

std::string trimmed_reference(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

// A path whose last character is "|" names its block file: the path with
// ".DF3" for the bar.
std::string completed_block_path(const std::string& path) {
  if (!path.empty() && path.back() == '|') return path.substr(0, path.size() - 1) + ".DF3";
  return path;
}

// False when the path names a block file that is not there (1158 told).
bool block_file_found(const std::string& path) {
  const std::string file = completed_block_path(path);
  if (file.size() < 4 || !dwgkit::equal_ignore_case(file.substr(file.size() - 4), ".DF3")) return true;
  FixedText<256> name(file);
  int32_t state = 1;
  UFEXSA(name, state);
  return state != 1;
}

// The symbols that own a QA number text, found in one walk of the texts for
// the whole save instead of one walk per reference. The walk covers the
// texts there when the first reference is written; texts added after them
// (a block file's, read in the block phase) are looked at per reference.
struct QaNumberOwners {
  bool built = false;
  int32_t covered = 0;
  std::unordered_set<int32_t> owners;
};
QaNumberOwners qa_number_owners;

bool owns_qa_number_from(int32_t symbol, int32_t first, int32_t last) {
  for (int32_t n = first; n <= last; ++n) {
    int32_t texts = 1, mode = 0, text = n;
    if (G_SY_INACT(texts, text, mode)) continue;
    int32_t owner = 0;
    if (INQ_IS_QA_NUM(text, owner) == 1 && owner == symbol) return true;
  }
  return false;
}

// Whether symbol s owns a QA number text: what INQ_QA_NUM(s) > 0 tells,
// without a walk of every text per reference while a save runs.
bool owns_qa_number(int32_t s) {
  if (export_running() == 0 || (qa_number_owners.built && XJTEXT.highest < qa_number_owners.covered)) {
    int32_t symbol = s;
    return INQ_QA_NUM(symbol) > 0;
  }
  QaNumberOwners& index = qa_number_owners;
  if (!index.built) {
    index.built = true;
    index.covered = XJTEXT.highest;
    index.owners.clear();
    for (int32_t n = 1; n <= index.covered; ++n) {
      int32_t texts = 1, mode = 0, text = n;
      if (G_SY_INACT(texts, text, mode)) continue;
      int32_t owner = 0;
      if (INQ_IS_QA_NUM(text, owner) == 1) index.owners.insert(owner);
    }
  }
  return index.owners.count(s) != 0 || owns_qa_number_from(s, index.covered + 1, XJTEXT.highest);
}

// The QA symbol blocks, whose contents are fixed.
bool is_qa_symbol_block(const std::string& upper) {
  return upper == "QASYM5" || upper == "QASYM6" || upper == "QASYM7" || upper == "QASYM8" || upper == "QACIRC";
}

}  // namespace

void GET_ACADNAME(TextRef reference, TextRef name, int32_t& length) {
  std::string out = trimmed_reference(reference.str());
  if (out.size() >= 2 && out[0] == '?' && out[1] == '?') {
    out = out.substr(2);
  } else {
    const size_t bar = out.find('|');
    if (bar != std::string::npos) {
      if (bar + 1 == out.size())
        out.pop_back();
      else
        out[bar] = '$';
    }
  }
  out = trimmed_reference(out);
  name.assign(out);
  length = int32_t(std::min(out.size(), size_t(name.size())));
}

int32_t export_block_name(TextRef name) {
  name.assign(reference_work.path);
  return int32_t(std::min(reference_work.path.size(), size_t(name.size())));
}

void DXFOUT_REFERENCE_SYMBOL(int32_t& s, int32_t& status) {
  status = 0;
  const SymbolRecord& r = XJTEXT.rec;
  int32_t layer = unpack_symbol_output_layer();
  if (layer < 0) {
    status = 1;
    return;
  }
  int32_t length = 0;
  UNPACK_SYMSTR(length);
  const std::string path = trimmed_reference(std::string(XJTMPC.stx.view().substr(0, size_t(std::clamp(length, 0, 256)))));
  const size_t cut = path.find_last_of("\\/:");
  const std::string base = cut == std::string::npos ? path : path.substr(cut + 1);
  // A QA symbol's block is written from its fixed contents, whether or not
  // a block file of it is at hand (a QA symbol read from an edit file names
  // none).
  const std::string bare = !base.empty() && base.back() == '|' ? base.substr(0, base.size() - 1) : base;
  if (!is_qa_symbol_block(dwgkit::upper_case(bare)) && !block_file_found(path)) {
    status = 1;
    return;
  }
  FixedText<256> reference(base), block;
  int32_t block_length = 0;
  GET_ACADNAME(reference, block, block_length);
  if (block_length == 0) {
    ctrace_printf("DXFOUT_REFERENCE_SYMBOL: reference \"%s\" of symbol %d gives no block name; no INSERT\n",
                  path.c_str(), s);
    status = 1;
    return;
  }
  const std::string block_name = block.str().substr(0, size_t(block_length));
  if (DXFOUT.block_mode == 1 && !reference_work.block_name.empty()) {
    const std::string outer = dwgkit::upper_case(reference_work.block_name), inner = dwgkit::upper_case(block_name);
    std::set<std::string> seen;
    if (block_reaches(inner, outer, seen)) {
      ctrace_printf("DXFOUT_REFERENCE_SYMBOL: block %s would hold itself through %s; no INSERT\n",
                    reference_work.block_name.c_str(), block_name.c_str());
      status = 1;
      return;
    }
    inserted_blocks[outer].insert(inner);
  }

  int32_t code = 0, weight = 0;
  double width = 0;
  GET_ACAD_LINSTYLE(code, width, weight);
  int32_t numbered = owns_qa_number(s) ? 1 : 0;
  // The inquiry may have loaded another symbol.
  GSTSTR(s);
  int32_t pen = IGET_LPEN_OUT();
  // The scales are written as stored: the record's scale factor is the
  // reference's line-type factor (the import keeps 1 / its largest scale
  // there), not a part of its size.
  double factor = r.dbl(symbol_word::kSpare40);
  if (!(factor > kNoScaleFactor)) factor = 1.0;
  double point[3] = {r.dbl(symbol_word::kInsertion), r.dbl(symbol_word::kInsertion + 2),
                     r.dbl(symbol_word::kInsertion + 4)};
  double angles[3] = {r.dbl(symbol_word::kAngles), r.dbl(symbol_word::kAngles + 2), r.dbl(symbol_word::kAngles + 4)};
  double sx = r.dbl(symbol_word::kSize2), sy = r.dbl(symbol_word::kSize1), sz = r.dbl(symbol_word::kScale3);
  double rotation = 0;
  int32_t flags = r.word(symbol_word::kFlags), lw = weight, written = 0;
  int16_t no_attributes = 0;
  put_cstring(1, block_name.c_str());
  wdxf_set_insert_kind(r.word(symbol_word::kKindWord));
  wdxf_insert(point, rotation, angles, sx, sy, sz, code, lw, pen, layer, DXFOUT.output_list, DXFOUT.in_pspace,
              no_attributes, s, flags, numbered, written);
  if (written != 0) {
    status = 1;
    return;
  }
  put_cstring(1, block_name.c_str());
  put_cstring(2, path.c_str());
  int64_t value = 0;
  std::memcpy(&value, &factor, sizeof value);
  int32_t index = 0, count = 0;
  wdxf_store_ref_drawing(value, index, count);
}

void DXFOUT_REF_DRAWINGS() {
  DXFOUT.block_mode = 1;
  inserted_blocks.clear();
  const int32_t list = DXFOUT.output_list, ps = DXFOUT.in_pspace;
  // The table grows while it is walked: nested blocks are written in the
  // same pass, each name once.
  for (int32_t n = 0;; ++n) {
    int64_t value = 0;
    int32_t index = n, status = 0;
    wdxf_get_ref_drawing(value, index, status);
    if (index == -1) break;
    const std::string name = get_cstring(1), path = get_cstring(2);
    if (is_qa_symbol_block(dwgkit::upper_case(name))) {
      put_cstring(1, name.c_str());
      double base[3] = {0, 0, 0};
      int32_t slot = kDefinitionSlot, begun = 0;
      wdxf_begin_block(base, slot, begun);
      if (begun == 0) {
        if (dwgkit::upper_case(name) == "QACIRC")
          wdxf_ring_symbol_block();
        else
          wdxf_hatch_symbol_block();
      }
    } else if (block_file_found(path)) {
      reference_work = {name, path};
      // A definition is written once for all its references: its entities
      // drawn by block resolve to the by-block pen itself, not to the pen of
      // whatever symbol was loaded last, so that only they are written by
      // block and every other entity keeps its own pen.
      const SymbolRecord kept = XJTEXT.rec;
      const int32_t block_pen = XJCML.block_pen, block_thick = XJCML.block_thick;
      XJTEXT.rec.word(symbol_word::kPen) = kPenByBlock * 65536 + kThicknessByBlock;
      XJCML.block_pen = kPenByBlock;
      XJCML.block_thick = kThicknessByBlock;
      int32_t none = 0, stop = 0, drawn = 0;
      DRAW_REFSYM(none, stop, drawn);
      XJTEXT.rec = kept;
      XJCML.block_pen = block_pen;
      XJCML.block_thick = block_thick;
      // A block file that cannot be read leaves the block as its INSERT
      // made it: defined, without entities.
      if (!reference_work.defined)
        ctrace_printf("DXFOUT_REF_DRAWINGS: block %s could not be read from %s; its definition stays empty\n",
                      name.c_str(), completed_block_path(path).c_str());
    }
    DXFOUT.output_list = list;
    DXFOUT.in_pspace = ps;
  }
  reference_work = {};
  inserted_blocks.clear();
  forget_qa_number_owners();
  DXFOUT.block_mode = 0;
}

void forget_qa_number_owners() { qa_number_owners = QaNumberOwners{}; }

void DXFOUT_BLOCK() {
  put_cstring(1, reference_work.block_name.c_str());
  double base[3] = {0, 0, 0};
  int32_t slot = kDefinitionSlot, status = 0;
  wdxf_begin_block(base, slot, status);
  if (status != 0) return;
  reference_work.defined = true;
  // Entities of the definition drawn by block carry the reference's pen.
  DXFOUT.reference_pen = XJCML.block_pen;
  DXFOUT.output_list = kDefinitionSlot;
  DXFOUT_BLOCK_ENTS();
  wdxf_end_block(slot);
}
