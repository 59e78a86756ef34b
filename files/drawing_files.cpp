/*
 * Opens, closes and looks up drawing files, and keeps the index on disk in step with the slot
 * table in XJFILE. A write opens the file, picks a slot by name so that the record layer knows
 * where the chain starts, and closes with flag 1 to put the changed table on disk. A read opens
 * the file, finds the slot by its two name words and leaves the current record at the start of the
 * chain. The update context must be set before the open, which decides there whether an existing
 * file is changed through a copy. Write failures gather in XJFERR, and the close consults it
 * before the copy may replace the file.
 */
#include "files/drawing_files.h"

#include <cctype>
#include <cstring>
#include <string>

#include "database/drawing_file_names.h"
#include "database/work_folder_names.h"
#include "display/block_references.h"
#include "display/upcalls.h"
#include "files/drawing_file_state.h"
#include "files/record_layer.h"
#include "runtime/engine_channels.h"
#include "runtime/engine_data_files.h"
#include "runtime/engine_messages.h"
#include "runtime/engine_paths.h"
#include "runtime/engine_trace.h"
#include "runtime/file_tests.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

XjSub2Block XJSUB2;

namespace {

constexpr int32_t kImageWords = 2 * kRecordWords;
constexpr int32_t kTableWords = kSubdrawingSlots;

void message_with(int32_t id, std::string_view text) {
  FixedText<256> t(text);
  int32_t len = static_cast<int32_t>(t.ref().trimmed().size());
  CERR2(id, t, len);
}

void message_name(int32_t id, std::string_view name) {
  FixedText<256> t(name);
  C_PRT1S(id, t);
}

std::string upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

// An error gives an empty string, which file_found takes as not found.
std::string with_work_folder(const std::string& name) {
  FixedText<256> path(name);
  int32_t error = 0;
  ADDWFD0(path, error);
  return error == 0 ? path.ref().str() : std::string();
}

// Reads the four index pairs of the file on a channel into tables; words
// 241-242 of the first pair go to last and count when given.
bool read_index(int32_t channel, int32_t (*tables)[240], int32_t* last, int32_t* count) {
  // Cleared before the first read, so tables not reached by a failed read stay zero, which means
  // slots never used.
  for (int32_t t = 0; t < 4; ++t) std::memset(tables[t], 0, sizeof tables[t]);
  int32_t image[kImageWords];
  for (int32_t t = 0; t < 4; ++t) {
    // Table t lies in records 2t+1 and 2t+2, so t = 3 reads records 7 and 8.
    if (read_file_record(channel, 2 * t + 1, image) != 0) return false;
    if (read_file_record(channel, 2 * t + 2, image + kRecordWords) != 0) return false;
    std::memcpy(tables[t], image, sizeof(int32_t) * kTableWords);
    if (t == 0 && last && count) {
      *last = image[240];
      *count = image[241];
    }
  }
  return true;
}

// A damaged index must not send a writer over the index records or a reader
// beyond the slot table.
void check_index() {
  // A negative count becomes 0 and one that is too large becomes 240, since the count bounds the
  // search loop in UDFNM2.
  if (XJFILE.slot_count < 0 || XJFILE.slot_count > kSubdrawingSlots) {
    ctrace_printf("READ_SUB_NAMES: slot count %d out of range\n", XJFILE.slot_count);
    XJFILE.slot_count = XJFILE.slot_count < 0 ? 0 : kSubdrawingSlots;
  }
  if (XJFILE.last_record < kFirstChainRecord) {
    ctrace_printf("READ_SUB_NAMES: last record %d below the first chain\n", XJFILE.last_record);
    XJFILE.last_record = kFirstChainRecord;
  }
  for (int32_t i = 1; i <= kSubdrawingSlots; ++i) {
    int32_t& first = XJFILE.slot(1, i);
    // Drops -8 to -1 and 1 to 8. From 9 up the value starts a chain in use, from -9 down a
    // released one, and 0 is a slot never used.
    if (first != 0 && first > -kFirstChainRecord && first < kFirstChainRecord) {
      ctrace_printf("READ_SUB_NAMES: slot %d starts in the index (%d); dropped\n", i, first);
      first = 0;
    }
  }
}

bool file_found(const std::string& path, std::string& real) {
  if (path.empty()) return false;
  real = find_real_case(path);
  return !real.empty() && file_exists(real) == 1;
}

bool ends_with(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

}  // namespace

// "C:\dwg\a.DTA" becomes "/dwg/a.DTA". The drive goes only when a letter stands before the colon.
std::string normalised_stored_name(std::string_view name) {
  std::string s(name);
  for (char& c : s)
    if (c == '\\') c = '/';
  if (s.size() >= 2 && s[1] == ':' && std::isalpha(static_cast<unsigned char>(s[0]))) s.erase(0, 2);
  return s;
}

// A bare name such as "a.DTA" gives 0 although it is not absolute, because it names no folder.
int32_t IS_RELATIVE_PATH(TextRef path) {
  std::string_view p = path.prefix(255);
  if (p.empty() || p[0] == '/' || p[0] == '\\') return 0;
  if (p.size() >= 2 && p[1] == ':') return 0;
  return p.find_first_of("/\\") != std::string_view::npos ? 1 : 0;
}

// Four pairs of index records put the first chain at record 9. Run this before UOFILE with mode 2,
// which writes the slot table as it stands.
void INIT_NEW_DTA() {
  XJFILE.last_record = 2 * 4 + 1;
  XJFILE.slot_count = 0;
  std::memset(XJFILE.slots, 0, sizeof XJFILE.slots);
}

void UWTIND(int32_t& flag) {
  int32_t image[kImageWords] = {};
  auto fail = [] {
    // A status already in the latch is kept, so the first failure is the one reported.
    message_with(1086, "(In UWTIND)");
    // A copy with a broken index must never replace the file.
    if (XJFERR.status == 0) XJFERR.status = 6500;
  };
  std::memcpy(image, XJFILE.slots[0], sizeof(int32_t) * kTableWords);
  image[240] = XJFILE.last_record;
  image[241] = XJFILE.slot_count;
  if (write_file_record(kDrawingChannel, 1, image) != 0 ||
      write_file_record(kDrawingChannel, 2, image + kRecordWords) != 0)
    return fail();
  for (int32_t j = 2; j <= 4; ++j) {
    // With flag 1 the old second pair is loaded first, so the copy below replaces words 1-240 and
    // words 241-256 go back unchanged. Otherwise those words are zeroed, because the image still
    // carries the tail of the pair before it, such as the last record and slot count.
    const bool keep = j == 2 && flag == 1;
    if (keep && (read_file_record(kDrawingChannel, 3, image) != 0 ||
                 read_file_record(kDrawingChannel, 4, image + kRecordWords) != 0))
      return fail();
    std::memcpy(image, XJFILE.slots[j - 1], sizeof(int32_t) * kTableWords);
    if (!keep) std::memset(image + kTableWords, 0, sizeof(int32_t) * (kImageWords - kTableWords));
    if (write_file_record(kDrawingChannel, 2 * j - 1, image) != 0 ||
        write_file_record(kDrawingChannel, 2 * j, image + kRecordWords) != 0)
      return fail();
  }
}

void READ_SUB_NAMES(TextRef name, int32_t& ierr) {
  ierr = 0;
  if (!read_index(kDrawingChannel, XJFILE.slots, &XJFILE.last_record, &XJFILE.slot_count)) {
    message_with(1086, "(In READ_SUB_NAMES)");
    message_name(1105, name.trimmed());
    ierr = 1;
  }
  // Runs after a failed read too, so the counts are in range however far read_index got.
  check_index();
}

void READ_SUB_NAMES2(TextRef name, int32_t& ierr) {
  ierr = 0;
  // The context is 0 only while the second file is opened and read, then put back for the file on
  // channel 13.
  const int32_t saved_context = XJFILE.update_context;
  XJFILE.update_context = 0;
  int32_t channel = kSecondChannel, record = 0, error = 0;
  FixedText<256> file(normalised_stored_name(name.trimmed()));
  FINPUT(channel, file, record, error);
  // The null pointers leave the last record and slot count of the drawing on channel 13 alone.
  if (error != 0 || !read_index(kSecondChannel, XJSUB2.slots, nullptr, nullptr)) {
    message_with(1086, "(In READ_SUB_NAMES2)");
    message_name(1105, name.trimmed());
    ierr = 1;
  }
  close_channel(kSecondChannel, 0);
  XJFILE.update_context = saved_context;
}

void LIST_SUB_NAMES2(TextRef name) {
  int32_t ierr = 0;
  READ_SUB_NAMES2(name, ierr);
  FixedText<16> title("LIST_SUB_NAMES2"), ierr_text("IERR="), slot_text("I,SNAME=");
  WRT_S(title);
  WRT_SI(ierr_text, ierr);
  for (int32_t i = 1; i <= kSubdrawingSlots; ++i) {
    if (XJSUB2.slots[0][i - 1] <= 0) continue;
    FixedText<8> sub;
    GET_SUB_NAME(i, XJSUB2.slots, sub);
    WRT_SIS(slot_text, i, sub);
  }
}

// The first character sits in the low byte of its word: 0x4E414C50 gives "PLAN". A zero word
// leaves its four characters blank.
void GET_SUB_NAME(int32_t& slot, int32_t (*tables)[240], TextRef name) {
  name.fill_blank();
  if (slot < 1 || slot > kSubdrawingSlots) return;
  for (int32_t k = 0; k < 2; ++k) {
    uint32_t w = static_cast<uint32_t>(tables[1 + k][slot - 1]);
    if (w == 0) continue;
    for (int32_t c = 0; c < 4 && 4 * k + c < name.size(); ++c)
      name.data()[4 * k + c] = static_cast<char>((w >> (8 * c)) & 0xFF);
  }
}

// Packs from the fourth character down so that the first ends in the low byte, which GET_SUB_NAME
// undoes. Short names are filled with blanks, so the second word of "PLAN" is 0x20202020 and names
// can be compared word by word.
void PUT_SUB_NAME(int32_t& slot, TextRef name, int32_t (*tables)[240]) {
  if (slot < 1 || slot > kSubdrawingSlots) return;
  for (int32_t k = 0; k < 2; ++k) {
    uint32_t w = 0;
    for (int32_t c = 3; c >= 0; --c) {
      int32_t i = 4 * k + c;
      unsigned char ch = i < name.size() ? static_cast<unsigned char>(name.data()[i]) : ' ';
      w = (w << 8) | ch;
    }
    tables[1 + k][slot - 1] = static_cast<int32_t>(w);
  }
}

void UOFILE(TextRef name, int32_t& mode, int32_t& ierr) {
  ierr = 0;
  XJFILE.file_open = 1;
  // The file is already in place, so the index is neither read nor written again and slots changed
  // in memory but not yet on disk survive. Mode -1 does not take this way out.
  if ((mode == 1 || mode == 2) && XJFILE.file_name.view() == name.prefix(256) &&
      XJFILE.open_context == XJFILE.update_context && XJFILE.open_mode == mode &&
      channel_is_open(kDrawingChannel))
    return;
  FixedText<256> previous = XJFILE.file_name;
  XJFILE.file_name.assign(name.trimmed());
  XJFILE.open_context = XJFILE.update_context;
  XJFILE.open_mode = mode;
  FixedText<256> path(normalised_stored_name(name.trimmed()));
  int32_t error = 0;
  if (mode == 1 || mode == -1) {
    int32_t channel = kDrawingChannel, record = 1;
    FINPUT(channel, path, record, error);
    if (error == 0 && XJFILE.update_context == 1) {
      // Written into only through a copy, so a failed write leaves it whole.
      error = open_channel_copy(kDrawingChannel, engine_channel_path(kDrawingChannel));
      if (error != 0) message_name(1105, name.trimmed());
      // A latch left by an earlier write would block the writes of this one. Opening just to read
      // leaves it as it was.
      XJFERR.status = 0;
    }
  } else {
    FOUTP1_13(path, error);
    if (error != 0) {
      int32_t id = 1084;
      CERRZ(id);
      message_name(1105, name.trimmed());
    } else {
      XJFERR.status = 0;
    }
  }
  if (error != 0) {
    ierr = 1;
    XJFILE.file_open = 0;
    XJFILE.file_name = previous;
    return;
  }
  // Mode -1 does neither, so the slot table keeps what it held before the open.
  if (mode == 1) {
    READ_SUB_NAMES(name, ierr);
  } else if (mode == 2) {
    // A new file has no records 3 and 4 to read back, hence flag 0.
    int32_t flag = 0;
    UWTIND(flag);
  }
}

void UCFILE(int32_t& flag) {
  if (IN_REFSYM() != 0) return;
  if (XJFILE.file_open != 1) return;
  // The index goes out while the channel is still open and before the latch is looked at, so a
  // failed index write also makes the copy be dropped.
  if (flag == 1 && channel_is_open(kDrawingChannel)) UWTIND(flag);
  const bool replacing = channel_replaces(kDrawingChannel);
  const bool drop = replacing && XJFERR.status != 0;
  if (!close_channel(kDrawingChannel, drop ? 1 : 0) && replacing && !drop) {
    ctrace_printf("UCFILE: %s could not be written out\n", XJFILE.file_name.str().c_str());
    XJFERR.status = 6500;
  }
  // With the name blank, the next UOFILE of this file opens it afresh instead of returning early.
  XJFILE.file_name.assign("");
}

void USEGNM(TextRef name, int32_t& ierr) {
  XJFILE.rewrite = 0;
  ierr = 0;
  // Only eight characters count, so longer names that agree in the first eight mean the same
  // sub-drawing.
  FixedText<8> wanted(name.prefix(8));
  int32_t slot = 0;
  for (int32_t i = 1; i <= kSubdrawingSlots && slot == 0; ++i) {
    if (XJFILE.slot(1, i) <= 0) continue;
    FixedText<8> held;
    GET_SUB_NAME(i, XJFILE.slots, held);
    if (held.view() == wanted.view()) slot = i;
  }
  // Nothing in use has the name, so the first slot that was released or never used is taken. If
  // all 240 are in use, slot stays 0.
  for (int32_t i = 1; i <= kSubdrawingSlots && slot == 0; ++i)
    if (XJFILE.slot(1, i) < 1) slot = i;
  if (slot == 0) {
    ierr = 1;
    return;
  }
  XJFNAM.current_slot = slot;
  if (IN_REFSYM() == 0) XJFNAM.drawing_slot = slot;
  int32_t& first = XJFILE.slot(1, slot);
  // An existing name is written over its own chain from the first record.
  if (first > 0) {
    XJFILE.current_record = first;
    XJFILE.rewrite = 1;
  } else {
    PUT_SUB_NAME(slot, wanted, XJFILE.slots);
    // A released slot holding -12 becomes 12 and its old chain is reused. A slot never used starts
    // a chain at the last record, which is 9 in a new file.
    if (first < 0) {
      first = -first;
      XJFILE.rewrite = 1;
    } else {
      first = XJFILE.last_record;
    }
    XJFILE.current_record = first;
    // The count must cover this slot, because UDFNM2 searches no further than the count.
    if (XJFILE.slot_count < slot) XJFILE.slot_count = slot;
  }
  if (XJFILE.current_record == 0) ierr = 1;
  int32_t view = 1;
  SELVP(view);
}

void UDFNM2(TextRef file, int32_t* name_words, int32_t& ierr) {
  ierr = 0;
  // While a DXF is read the open is requested each time, though UOFILE still returns early if the
  // file is already in place.
  if (XJFILE.file_name.view() != file.prefix(256) || IQ_FLAG_READING_DXF() != 0 ||
      XJFILE.open_context != XJFILE.update_context || !channel_is_open(kDrawingChannel)) {
    int32_t mode = 1, error = 0;
    UOFILE(file, mode, error);
    if (error != 0) {
      if (IQ_FLAG_READING_DXF() == 0) message_with(1146, file.trimmed());
      // The blank name makes the next call try the open again.
      XJFILE.file_name.assign("");
      ierr = 1;
      return;
    }
  }
  XJFILE.open_context = XJFILE.update_context;
  const bool in_reference = IN_REFSYM() != 0;
  FixedText<256> path = XJPAWD.drawing_name;
  // Inside a reference CHK_DIRCUR returns at once for flag 1; flag -1 lets it set the folder.
  int32_t flag = in_reference ? -1 : 1;
  CHK_DIRCUR(path, flag);
  // The drawing's own slot and file name stay as they are while a reference is read, and only the
  // current slot moves.
  if (!in_reference) {
    XJFNAM.drawing_slot = XJFNAM.current_slot;
    XJFNAM.drawing_file = XJPAWD.drawing_name;
  }
  const int32_t count = XJFILE.slot_count < kSubdrawingSlots ? XJFILE.slot_count : kSubdrawingSlots;
  for (int32_t i = 1; i <= count; ++i) {
    if (XJFILE.slot(1, i) > 0 && XJFILE.slot(2, i) == name_words[0] && XJFILE.slot(3, i) == name_words[1]) {
      XJFNAM.current_slot = i;
      if (!in_reference) XJFNAM.drawing_slot = i;
      XJFILE.current_record = XJFILE.slot(1, i);
      return;
    }
  }
  message_with(1202, XJFNAM.drawing_file.ref().trimmed());
  ierr = 1;
}

// The name is tried as it stands, without the work folder that UFEXSA adds.
void UFEXS1(TextRef name, int32_t& state) {
  std::string real;
  state = file_found(normalised_stored_name(name.trimmed()), real) ? 0 : 1;
}

void UFEXSA(TextRef name, int32_t& state) {
  // Saved because state is overwritten below, while the message depends on its value on entry.
  const int32_t given = state;
  const std::string bare = normalised_stored_name(name.trimmed());
  std::string real;
  if (!bare.empty() && file_found(bare[0] == '/' ? bare : with_work_folder(bare), real)) {
    state = 0;
    return;
  }
  std::string candidate;
  const std::string current(engine_folder(XJPAWD.data_dir, XJPAWD.data_dir_len));
  bool found = false;
  if (!bare.empty() && !current.empty() && file_found(current + bare, real)) {
    state = -3;
    candidate = current + bare;
    found = true;
  } else {
    state = 1;
    const std::string folder(engine_folder(XJPAWD.program_dir, XJPAWD.program_dir_len));
    if (!bare.empty() && !folder.empty() && file_found(folder + bare, real)) {
      state = -1;
      candidate = folder + bare;
      found = true;
    }
  }
  if (found) {
    // Only a hit in one of the two fallback folders records the full name; a file found at the
    // first try leaves these names alone.
    FixedText<256> full(real);
    DATFNX(XJPAWD.drawing_name2, full);
    if (ends_with(candidate, ".DTA")) DATFNX(XJPAWD.drawing_name, full);
    return;
  }
  if (state == 1 && given == 1) message_with(1158, name.trimmed());
}

void CHK_DIRCUR(TextRef name, int32_t& flag) {
  const bool in_reference = IN_REFSYM() != 0;
  // Inside a reference only a negative flag goes on, and it sets the folder without touching the
  // last used name.
  if (flag >= 0 && in_reference) return;
  FixedText<256> copy(normalised_stored_name(name.trimmed()));
  const bool relative = IS_RELATIVE_PATH(copy) == 1;
  FixedText<256> given = copy;
  if (relative) {
    int32_t error = 0;
    ADDWFD0(copy, error);
  }
  bool keep_folder = false;
  if (!in_reference) {
    std::string s = copy.str();
    // The layout part is cut off: "/data/Plans/site|Layout1" becomes "/data/Plans/site.DTA".
    size_t bar = s.find('|');
    if (bar != std::string::npos && bar < 255) {
      s = s.substr(0, bar) + ".DTA";
      copy.assign(s);
    }
    FixedText<256> stripped;
    STRIP_FN(stripped, copy);
    // When STRIP_FN gives back the relative name as it was given, letter case aside, the current
    // folder is kept.
    if (relative && upper(stripped.str()) == upper(given.str())) keep_folder = true;
    XJPAWD.last_used_name = copy;
    if (XJBLCK.ref_drawing != 0) return;
  }
  FixedText<256> folder;
  int32_t split = 0;
  STRFNM(copy, folder, split);
  if (split == 0 || keep_folder) return;
  std::string real = folder.str();
  std::string key = upper(real);
  const std::string program = upper(engine_folder(XJPAWD.program_dir, XJPAWD.program_dir_len));
  const std::string work = upper(engine_folder(XJPAWD.work_dir, XJPAWD.work_dir_len));
  // UFEXSA tries the work and program folders by itself, so neither needs to be the current
  // drawing folder, and an empty one switches that step off.
  if (key == program || key == "*" || key == work) {
    XJPAWD.data_dir.assign("");
    XJPAWD.data_dir_key.assign("");
    XJPAWD.data_dir_len = 0;
    return;
  }
  XJPAWD.data_dir.assign(real);
  XJPAWD.data_dir_key.assign(key);
  XJPAWD.data_dir_len = static_cast<int32_t>(real.size());
}

// Channel 13 is closed first without its index being written, so finish a changed drawing file
// with UCFILE beforehand. The context is put back after the open whether or not it worked.
void open_block_file(TextRef name, int32_t& error) {
  close_channel(kDrawingChannel, 0);
  const int32_t saved_context = XJFILE.update_context;
  XJFILE.update_context = 0;
  FixedText<256> file(normalised_stored_name(name.trimmed()));
  int32_t channel = kDrawingChannel, record = 0;
  FINPUT(channel, file, record, error);
  XJFILE.update_context = saved_context;
  XJFILE.file_open = error == 0 ? 1 : 0;
}

// open_block_file puts another file on channel 13 but keeps the drawing's name, so UOFILE could
// take that drawing for still open. Blanking the name prevents this.
void forget_open_drawing_file() { XJFILE.file_name.assign(""); }
