// Block display lists: which lists exist, the recording of one during the walk
// of a definition, and the replay.
#include "display/block_display_lists.h"

#include <cstring>
#include <memory>
#include <unordered_map>

#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/layer_table.h"
#include "database/line_widths.h"
#include "database/upcalls.h"
#include "database/local_axes.h"
#include "database/local_frames.h"
#include "display/circle_drawer.h"
#include "display/redraw.h"
#include "display/upcalls.h"
#include "geometry/view_matrices.h"
#include "graphics/block_display_list.h"
#include "graphics/kernel.h"
#include "text/dash_state.h"
#include "text/line_pipeline.h"
#include "text/line_state.h"

namespace {

// More lists than this are not kept: the lists of every view are dropped
// when a new one would pass it.
constexpr size_t kMaxLists = 8192;
constexpr int32_t kRecordBytes = 32;
constexpr int32_t kRecordsPerPage = 128;

// The records of a circle's call, kCircleFirst to kCircleEnd.
constexpr int32_t kCircleRecords = 7;

// The state that links a request to the walk that serves it. by_key owns the lists; the three raw
// pointers only borrow, which is why free_block_display_lists refuses to clear the map while one
// of them is set. A recording moves from record to recording when the walk begins.
struct Lists {
  int64_t replays = 0;
  std::unordered_map<BlockListKey, std::unique_ptr<BlockDisplayList>, BlockListKeyHash> by_key;
  BlockDisplayList* record = nullptr;         // requested recording
  const BlockDisplayList* replay = nullptr;   // requested replay
  BlockDisplayList* recording = nullptr;      // recording under way
};

Lists& lists() {
  static Lists l;
  return l;
}

int32_t opcode_of(double v) { return static_cast<int32_t>(v); }

// Kinds whose drawing the recorders capture whole: lines, curves, circles
// (and the points they are made of, which the walk does not draw, and the
// draw-order entries, which it follows only under an explicit order).
bool only_listed_kinds() {
  for (int32_t kind : {kSymbol, kPlane}) {
    // The kind has no entity in the definition when highest is below block_start: 10 against 11
    // passes, 11 against 11 does not. Kinds count from 1, hence the - 1.
    if (XJCONT.highest[kind - 1] >= XJCONT.block_start[kind - 1]) return false;
  }
  return true;
}

void drop_recorder_store() {
  BlockListRecorder& r = block_list_recorder;
  if (r.store != nullptr) parray_free(r.store);
  r = BlockListRecorder{};
}

}  // namespace

// Equal bits, not equal numbers: 0.0 and -0.0 make different keys and a NaN matches itself, in
// step with the hash, which reads bits too. The equal count keeps memcmp off the unset tail of
// values.
bool BlockListKey::operator==(const BlockListKey& other) const {
  return count == other.count && std::memcmp(values, other.values, sizeof(double) * static_cast<size_t>(count)) == 0;
}

size_t BlockListKeyHash::operator()(const BlockListKey& key) const {
  // The bits of every value added and multiplied in turn, two values a
  // round, then mixed once.
  uint64_t h = 14695981039346656037ULL;
  int32_t i = 0;
  for (; i + 1 < key.count; i += 2) {
    uint64_t bits[2];
    std::memcpy(bits, &key.values[i], sizeof bits);
    h = (h + bits[0]) * 0x9E3779B97F4A7C15ULL + bits[1];
  }
  if (i < key.count) {
    uint64_t bits;
    std::memcpy(&bits, &key.values[i], sizeof bits);
    h = (h + bits) * 0x9E3779B97F4A7C15ULL;
  }
  // The low bits of a product depend only on the low bits of its factors, and doubles such as 1.0
  // and 2.0 differ only in their top bits, so the upper half is folded down before and after the
  // last multiply.
  h ^= h >> 32;
  h *= 0xD6E8FEB86659FD93ULL;
  h ^= h >> 32;
  return static_cast<size_t>(h);
}

BlockDisplayList* find_block_display_list(const BlockListKey& key) {
  auto& map = lists().by_key;
  const auto it = map.find(key);
  return it == map.end() ? nullptr : it->second.get();
}

// The list pointer outlives a rehash of the map, since the map holds a unique_ptr to it, but not
// free_block_display_lists or a second call with the same key, which puts a fresh list in the
// slot.
BlockDisplayList* new_block_display_list(const BlockListKey& key) {
  auto& map = lists().by_key;
  // Lists of views left behind make room for the new ones.
  if (map.size() >= kMaxLists) free_block_display_lists();
  // Still full when the drop above was refused because a request or a recording is pending; the
  // caller then gets null and no list.
  if (map.size() >= kMaxLists) return nullptr;
  auto& slot = map[key];
  slot = std::make_unique<BlockDisplayList>();
  return slot.get();
}

void free_block_display_lists() {
  Lists& l = lists();
  // A list being recorded or replayed stays until its walk ends.
  if (l.recording != nullptr || l.record != nullptr || l.replay != nullptr) return;
  l.by_key.clear();
}

int64_t block_list_replay_count() { return lists().replays; }

void request_block_list_recording(BlockDisplayList* list) { lists().record = list; }
void request_block_list_replay(const BlockDisplayList* list) { lists().replay = list; }

bool block_list_replay_requested() { return lists().replay != nullptr; }

bool run_requested_block_list_replay() {
  Lists& l = lists();
  const BlockDisplayList* list = l.replay;
  if (list == nullptr) return false;
  l.replay = nullptr;
  ++l.replays;
  replay_block_display_list(*list);
  return true;
}

bool begin_requested_block_list_recording() {
  Lists& l = lists();
  BlockDisplayList* list = l.record;
  if (list == nullptr) return false;
  // Used up even if the checks below refuse, so that the request cannot start a recording in a
  // later walk. The refused list stays as it was, not replayable when new.
  l.record = nullptr;
  if (!only_listed_kinds() || block_list_recorder.store != nullptr) return false;
  BlockListRecorder& r = block_list_recorder;
  int32_t bytes = kRecordBytes, per_page = kRecordsPerPage, status = 0;
  parray_create(r.store, bytes, per_page, status);
  if (status != 0 || r.store == nullptr) {
    drop_recorder_store();
    return false;
  }
  r.count = 0;
  r.uncaptured = 0;
  r.recording = 1;
  // The first entity's layer is always recorded.
  XJLLAY.list_layer = -99999;
  l.recording = list;
  return true;
}

// Turns the recorder's store into the list's own records and decides whether they may be replayed.
// With anything uncaptured the copy is left out and replayable keeps its value, false in a new
// list; the store is freed either way. Without a recording under way it does nothing.
void end_block_list_recording() {
  using namespace list_op;
  Lists& l = lists();
  BlockDisplayList* list = l.recording;
  if (list == nullptr) return;
  l.recording = nullptr;
  BlockListRecorder& r = block_list_recorder;
  list->records.clear();
  if (r.uncaptured == 0) {
    list->records.resize(static_cast<size_t>(r.count) * 4);
    // The store counts records from 1 and the vector from 0: record 3 goes to doubles 8 to 11.
    for (int32_t i = 1; i <= r.count; ++i) block_list_record(r.store, i, &list->records[static_cast<size_t>(i - 1) * 4]);
    const double end[4] = {kEnd, -999999.0, -999999.0, -999999.0};
    // block_list_records_replayable refuses a list without an end record, so one is added before
    // the check.
    list->records.insert(list->records.end(), end, end + 4);
    list->replayable = block_list_records_replayable(list->records);
  }
  // The emptied list stays in the map, so a later find returns it, marked unreplayable, instead of
  // null.
  if (!list->replayable) list->records.clear();
  drop_recorder_store();
}

// Must follow end_block_list_recording, which sets replayable; read_extents must point to six
// doubles.
void finish_block_list_recording(BlockDisplayList* list, const double* read_extents) {
  Lists& l = lists();
  if (l.record == list) l.record = nullptr;  // the walk never started
  if (list == nullptr || !list->replayable) return;
  std::memcpy(list->read_extents, read_extents, sizeof list->read_extents);
}

// Checks the order of the records once, after recording, so that the replay can read the later
// records of a group without testing for the end. It stops at the first end record; an empty
// vector, an unknown opcode or a broken group gives false.
bool block_list_records_replayable(const std::vector<double>& records) {
  using namespace list_op;
  const size_t n = records.size() / 4;
  for (size_t i = 0; i < n; ++i) {
    const int32_t op = opcode_of(records[4 * i]);
    if (op == kEnd || op >= kListEnd) return true;
    switch (op) {
      case kLineStart:
      case kLineDraw:
      case kPenMove:
      case kPenDraw:
      case kFrameAngles:
      case kFrameOff:
      case kDashPhase:
      case kLineStyle:
      case kPenAttributes:
      case kLineType:
      case kSolid:
      case kThin:
      case kPenWidth:
      case kContinuation:
      case kViewMode:
      case kLayer:
      case kLayerEnd:
      case kLineTypeScale:
        break;
      case kLineFrom:
        // The second half of a line must follow at once; met on its own, kLineTo falls to the
        // default and is refused.
        if (i + 1 >= n || opcode_of(records[4 * (i + 1)]) != kLineTo) return false;
        ++i;
        break;
      case kFrameOrigin:
        if (i + 1 >= n || opcode_of(records[4 * (i + 1)]) != kFrameAngles) return false;
        ++i;
        break;
      case kCircleFirst:
        // All seven records must fit: a circle starting at i = 3 needs n of 10 or more.
        if (i + kCircleRecords > n) return false;
        for (int32_t k = 1; k < kCircleRecords; ++k) {
          const int32_t want = k < kCircleRecords - 1 ? kCircleFirst + k : kCircleEnd;
          if (opcode_of(records[4 * (i + k)]) != want) return false;
        }
        i += kCircleRecords - 1;
        break;
      default:
        return false;
    }
  }
  return false;  // no end record
}

void replay_block_display_list(const BlockDisplayList& list) {
  using namespace list_op;
  const double* p = list.records.data();
  const double* const end = p + list.records.size() / 4 * 4;
  // While the layer of the entities that follow is off, their drawing records
  // are passed over (pen records still set the pen). Each case reads only the
  // values its routine takes and steps over the records it used.
  bool skipping = false;
  for (; p < end; p += 4) {
    const int32_t op = opcode_of(p[0]);
    if (skipping) {
      switch (op) {
        case kLayer:
        case kLayerEnd:
        case kPenAttributes:
          break;  // handled below
        case kLineFrom:
        case kFrameOrigin:
          p += 4;
          continue;
        case kCircleFirst:
          // Six records here and one by the loop, so no inner circle record is taken for an
          // operation of its own.
          p += 4 * (kCircleRecords - 1);
          continue;
        case kEnd:
          return;
        default:
          if (op >= kListEnd) return;
          continue;
      }
    }
    switch (op) {
      case kLayer: {
        int32_t layer = static_cast<int32_t>(p[1]);
        // The layer is asked at replay time, so a list follows layers switched on or off after it
        // was recorded.
        skipping = INQ_LAYER_ON(layer) != 1;
        break;
      }
      case kLayerEnd:
        skipping = false;
        break;
      case kLineFrom: {
        // p[4] is the opcode of the second record, hence the jump from p[3] to p[5].
        double x1 = p[1], y1 = p[2], z1 = p[3], x2 = p[5], y2 = p[6], z2 = p[7];
        LINTDR(x1, y1, z1, x2, y2, z2);
        p += 4;
        break;
      }
      case kPenAttributes: {
        int32_t pen_word = static_cast<int32_t>(p[1]), attr_word = static_cast<int32_t>(p[2]);
        LINSN2(pen_word, attr_word);
        break;
      }
      case kLineStyle: {
        int32_t style = static_cast<int32_t>(p[1]);
        LINSTY(style);
        break;
      }
      case kContinuation: {
        int32_t mode = static_cast<int32_t>(p[1]);
        LINCON(mode);
        break;
      }
      case kCircleFirst: {
        // Record k of the group has its opcode at c[4k] and its values at c[4k + 1] to c[4k + 3],
        // so k = 5 gives code, width and reverse from c[21] on; nothing is read from the last
        // record, k = 6.
        const double* c = p;
        int32_t circle = static_cast<int32_t>(c[1]);
        double sweep = c[2], ratio = c[3];
        double cx = c[5], cy = c[6], cz = c[7];
        double sx = c[9], sy = c[10], sz = c[11];
        double ex = c[13], ey = c[14], ez = c[15];
        double ax = c[17], ay = c[18], az = c[19];
        int32_t code = static_cast<int32_t>(c[21]);
        double width = c[22];
        int32_t reverse = static_cast<int32_t>(c[23]);
        CIRDRW(circle, sweep, ratio, cx, cy, cz, sx, sy, sz, ex, ey, ez, ax, ay, az, code, width, reverse);
        p += 4 * (kCircleRecords - 1);
        break;
      }
      case kLineStart: {
        double x = p[1], y = p[2], z = p[3];
        LINST3(x, y, z);
        break;
      }
      case kLineDraw: {
        double x = p[1], y = p[2], z = p[3];
        DRAWL3(x, y, z);
        break;
      }
      case kPenMove: {
        double x = p[1], y = p[2], z = p[3];
        MOVEA3(x, y, z);
        break;
      }
      case kPenDraw: {
        double x = p[1], y = p[2], z = p[3];
        DRAWA0(x, y, z);
        break;
      }
      case kFrameOrigin: {
        double x = p[1], y = p[2], z = p[3], a1 = p[5], a2 = p[6], a3 = p[7];
        TRANLA_FROM_ANGS(x, y, z, a1, a2, a3, XJLOCA.circle_inverse, XJLOCA.circle_frame, XJLOCA.circle_in_use);
        p += 4;
        break;
      }
      // Reached only by an angles record with no origin in front, since the origin case steps over
      // its own.
      case kFrameAngles:
        SET_XPEN0();
        break;
      case kFrameOff:
        XJLOCA.circle_in_use = 0;
        break;
      case kDashPhase: {
        double x = p[1], y = p[2], z = p[3];
        LINBRZ(x, y, z);
        break;
      }
      case kLineType: {
        int32_t ltype = static_cast<int32_t>(p[1]);
        LINSN3(ltype);
        break;
      }
      case kSolid: {
        int32_t code = static_cast<int32_t>(p[1]);
        SOLIDL(code);
        break;
      }
      case kThin:
        LNTHIN();
        break;
      case kPenWidth: {
        int32_t w = static_cast<int32_t>(p[1]);
        LINWDS(w);
        break;
      }
      case kViewMode: {
        int32_t mode = static_cast<int32_t>(p[1]);
        MTRAN(mode);
        break;
      }
      case kLineTypeScale: {
        double scale = p[1];
        SET_SCALE_LT(scale);
        break;
      }
      default:
        return;  // the end, or not replayable (never kept: see block_list_records_replayable)
    }
  }
}
