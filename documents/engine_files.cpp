// The engine's own drawing and block files opened as documents: the drawing
// file's first sub-drawing, or the block file's block, read as the drawing.
#include <string>

#include "database/clear_database.h"
#include "database/counters.h"
#include "database/name_words.h"
#include "documents/document_readers.h"
#include "documents/open_file_name.h"
#include "documents/session_list.h"
#include "documents/upcalls.h"
#include "files/drawing_file_state.h"
#include "files/drawing_files.h"
#include "files/drawing_front_end.h"
#include "files/record_layer.h"
#include "resources/string_table.h"
#include "runtime/engine_channels.h"
#include "runtime/message_box.h"
#include "runtime/trace.h"
#include "views/view_commands.h"

namespace {

// A file that cannot be read: box 1501 and its entry taken out again.
int32_t unreadable(const std::string& path) {
  std::string text = res_text(1501);
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, path);
  msg_box(nullptr, text, res_text(1158), kMbOk | kMbIconExclamation);
  DEL_LST_ADDED_FROM_SESSION_HIST();
  return 1;
}

void show_read_drawing() {
  ZOOM_ALL();
  session_list.subdrawing_stale = 1;
}

}  // namespace

int32_t READ_DTA() {
  const std::string path = open_file_name();
  ctrace_printf("READ_DTA: %s\n", path.c_str());
  FixedText<256> file(path);
  int32_t ierr = 0;
  READ_SUB_NAMES2(file, ierr);
  if (ierr != 0) return unreadable(path);
  LIST_SUB_NAMES2(file);
  int32_t first = 0;
  for (int32_t i = 1; i <= kSubdrawingSlots && first == 0; ++i)
    if (XJSUB2.slots[0][i - 1] > 0) first = i;
  if (first == 0) return unreadable(path);
  int32_t words[2] = {XJSUB2.slots[1][first - 1], XJSUB2.slots[2][first - 1]};
  int32_t mode = 2;
  XJCLR(mode);
  UDFNM2(file, words, ierr);
  if (ierr != 0) return unreadable(path);
  FixedText<8> name;
  int32_t slot = first;
  GET_SUB_NAME(slot, XJSUB2.slots, name);
  XJSUBD.name.assign(name.str());
  double one = 1.0, six[6] = {};
  int32_t view = 1;
  READ_DRAWING(one, one, one, six, view);
  if (XJSUBD.transfer_failed != 0) return unreadable(path);
  show_read_drawing();
  return 0;
}

int32_t READ_DF3() {
  const std::string path = open_file_name();
  ctrace_printf("READ_DF3: %s\n", path.c_str());
  int32_t mode = 2;
  XJCLR(mode);
  if (open_channel_existing(kDrawingChannel, path) != 0) return unreadable(path);
  XJFILE.file_open = 1;
  int32_t start = 999, keep = -1, kind = 1;
  UBEGIN(start);
  double one = 1.0, six[6] = {};
  READ_REFSYM(keep, kind, one, one, one, six);
  int32_t no_index = 0;
  UCFILE(no_index);
  // A read that failed part way is refused, not shown in part; a block file
  // always holds something (an empty block gets none), so nothing read is a
  // failure too.
  const bool failed = XJSUBD.transfer_failed != 0;
  int32_t entities = 0;
  for (int32_t kind = 0; kind < 7; ++kind) entities += XJCONT.highest[kind];
  if (failed || entities == 0) return unreadable(path);
  show_read_drawing();
  return 0;
}
