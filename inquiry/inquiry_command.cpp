// The Inquire dispatcher, and the inquiries of any entity and of any
// entity's attributes.
#include <cstdint>

#include "database/attributes.h"
#include "database/entity_ids.h"
#include "database/interactive_state.h"
#include "database/upcalls.h"
#include "documents/document_kinds.h"
#include "inquiry/entity_reports.h"
#include "inquiry/inquiry_commands.h"
#include "inquiry/line_report.h"
#include "inquiry/point_report.h"
#include "inquiry/report_format.h"
#include "runtime/engine_messages.h"
#include "runtime/fixed_text.h"
#include "runtime/upcalls.h"

namespace {

constexpr int32_t kNoAttributes = 1199;
// A key code above this ends the pick (right button, Escape, another
// command).
constexpr int32_t kLastPickKey = 2;

// The values each inquiry keeps between its loop turns.
struct EntityPick {
  int32_t key = 0, symbol_flag = 0, kind = 0, entity = 0;
  double x = 0, y = 0, z = 0;
  // Picks one entity of any kind; false when the user ended the pick.
  bool next() {
    symbol_flag = 0;
    SENTI1(key, symbol_flag, kind, entity, x, y, z);
    return key <= kLastPickKey;
  }
};

// Whether the entity has an attribute that the report shows: an integer, or
// a text that is not empty.
bool has_shown_attribute(int32_t& kind, int32_t& n) {
  int32_t keys[kNgaMaxListedKeys];
  int32_t count = 0;
  INQNGT(kind, n, keys, count);
  for (int32_t k = 0; k < count; ++k) {
    FixedText<256> value;
    int32_t len = 0;
    GETNGA(kind, n, keys[k], value, len);
    if (len > 0) return true;
  }
  return false;
}

}  // namespace

void INQENT() {
  EntityPick pick;
  while (pick.next()) {
    switch (pick.kind) {
      case kLine: INFOL1(pick.entity); break;
      case kCurve: INFOV1(pick.entity); break;
      case kCircle: INFOC1(pick.entity); break;
      case kSymbol: INFOS1(pick.entity); break;
      case kPlane: INFOP1(pick.entity); break;
      default: break;  // nothing picked
    }
  }
}

void INQNGZ() {
  EntityPick pick;
  while (pick.next()) {
    if (pick.kind <= 0) continue;
    POPTXS();
    if (!has_shown_attribute(pick.kind, pick.entity)) {
      int32_t id = kNoAttributes;
      C_PRNTZ(id);
    } else {
      // One empty line before the first attribute.
      CPRINT_BLANK_LINE();
      int32_t each = 0;
      DISPLAY_NGAS(pick.kind, pick.entity, each);
    }
    CPRINT_BLANK_LINE();
    int32_t mode = 0;
    DISPLAY_INFO(mode);
  }
}

void XJ13X(int32_t& option, int32_t& argument) {
  SET_NOLOCK();
  double x = 0, y = 0, z = 0;
  switch (option) {
    case 1: XJXPT(argument, x, y, z); break;
    case 2: INQP2P(); break;
    case 4: INQLIN(); break;
    case 5: INQCIR(); break;
    case 6: INQPLA(); break;
    case 7: INQSYM(argument); break;
    case 8: INQCUR(); break;
    case 11: INQNGZ(); break;
    case 13:
      if (argument == 1) {
        INQLMT();
      } else if (IS_POINTS_SHAPEFILE() != 0) {
        // A drawing of shapefile points holds nothing but points.
        argument = 1;
        XJXPT(argument, x, y, z);
      } else {
        INQENT();
      }
      break;
    default: break;  // 3, 9, 10, 12 and unknown options do nothing
  }
}
