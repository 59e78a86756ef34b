/*
 * Completes, splits and looks up the engine's file names, creates its output files and asks for a
 * typed point. Both creators go through create_on_channel, which resolves the name against the
 * work folder, opens it on the fixed channel and reports a failure itself, so callers only pass on
 * the error flag. Names are blank-padded fixed fields with positions counted from 1, which is why
 * lengths are taken from the trimmed text.
 */
#include "runtime/engine_data_files.h"

#include <unistd.h>

#include <cctype>
#include <string>

#include "runtime/engine_channels.h"
#include "runtime/engine_messages.h"
#include "runtime/engine_paths.h"
#include "runtime/number_text.h"
#include "runtime/string_slots.h"
#include "runtime/upcalls.h"

XjExtnBlock XJEXTN;

namespace {

// An empty path counts as missing, which covers the names in_work_folder could not fit.
bool path_exists(const std::string& path) { return !path.empty() && ::access(path.c_str(), F_OK) == 0; }

// name with the work folder put in front when relative; empty when it does
// not fit.
std::string in_work_folder(std::string_view name) {
  FixedText<256> path(name);
  int32_t error = 0;
  ADDWFD0(path, error);
  if (error != 0) return {};
  return path.ref().str();
}

void report_open_failure(int32_t status, const std::string& path) {
  FixedText<256> name(path);
  int32_t reported = 0, io_status = status;
  CKF_ERR(reported, io_status, name);
}

// Shared by the two creators: the full name on channel `unit`.
bool create_on_channel(int32_t unit, TextRef name, bool replacing, std::string& full) {
  full = in_work_folder(name.trimmed());
  // The unit is closed before the checks below, so its earlier file is finished, and a replacing
  // write renamed into place, even when this call then fails.
  close_channel(unit, 0);
  FixedText<256> slot_text(full);
  int32_t slot = 1;
  ASSIGN_C_STRING(slot, slot_text);
  if (full.empty()) {
    report_open_failure(36 /* ENAMETOOLONG */, std::string(name.trimmed()));
    return false;
  }
  // The comparison is by the exact path text, so the same file under another spelling is not
  // noticed here.
  if (channel_holding(full, unit) != 0) {
    report_open_failure(16 /* EBUSY: open on another channel */, full);
    return false;
  }
  int32_t status = replacing ? open_channel_replacing(unit, full) : open_channel_locked(unit, full);
  if (status != 0) {
    report_open_failure(status, full);
    return false;
  }
  return true;
}

}  // namespace

void UFLDTA(TextRef name, int32_t& L, int32_t& kind) {
  L = static_cast<int32_t>(name.trimmed().size());
  if (L == 0) return;
  if (kind < 1 || kind > 4) return;
  TextRef ext = XJEXTN.ext[kind - 1].ref();
  const int32_t E = static_cast<int32_t>(ext.trimmed().size());
  // With kind 3, "PLAN.DTA" has L = 8 and E = 4; position 5 is a dot, so L drops to 4 and the name
  // becomes "PLAN.DF3". "A.B" is too short to hold such an extension and becomes "A.B.DF3". What
  // passes the end of the field is cut off.
  if (E < L && name.at(L - E + 1) == '.') L -= E;
  for (int32_t i = 1; i <= E && L + i <= name.size(); ++i) name.at(L + i) = ext.at(i);
  L += E;
  if (L > name.size()) L = name.size();
}

void UFEXST(TextRef name, int32_t& status) {
  if (path_exists(in_work_folder(name.trimmed()))) {
    status = 0;
    return;
  }
  std::string program(engine_folder(XJPAWD.program_dir, XJPAWD.program_dir_len));
  if (!program.empty() && path_exists(program + std::string(name.trimmed()))) {
    status = -1;
    return;
  }
  int32_t missing = 1158, len = static_cast<int32_t>(name.trimmed().size());
  CERR2(missing, name, len);
  status = 1;
}

void STRFNM(TextRef path, TextRef folder, int32_t& split) {
  const int32_t L = static_cast<int32_t>(path.trimmed().size());
  split = 0;
  // Searching from the end finds the last separator: "C:\A\PLAN" gives split 5, folder "C:\A\" and
  // path "PLAN".
  for (int32_t i = L; i >= 1; --i) {
    const char c = path.at(i);
    if (c == ':' || c == '\\' || c == '/' || c == '*' || (i == 1 && c == '_')) {
      split = i;
      break;
    }
  }
  folder.fill_blank();
  if (split == 0) return;
  folder.assign(path.prefix(split));
  // The tail is copied out first because path is about to be overwritten with its own characters.
  std::string rest(path.view().substr(static_cast<size_t>(split)));
  path.assign(rest);
}

// Only b is turned into capitals, so a must hold capitals already: "ab" does not match "ab", but
// "AB" does.
int32_t IDIR_SAME(TextRef a, TextRef b, int32_t& la, int32_t& lb) {
  if (la != lb || la < 0 || la > a.size() || lb > b.size()) return 0;
  for (int32_t i = 1; i <= la; ++i)
    if (a.at(i) != static_cast<char>(std::toupper(static_cast<unsigned char>(b.at(i))))) return 0;
  return 1;
}

void FOUTP1_13(TextRef name, int32_t& error) {
  // Set to failure first, so that the early return needs no further step.
  error = 1;
  std::string full;
  if (!create_on_channel(13, name, true, full)) return;
  name.assign(full);
  error = 0;
}

void FOUTP1_5(TextRef name, int32_t& error) {
  error = 1;
  std::string full;
  if (!create_on_channel(5, name, false, full)) return;
  std::rewind(channel_file(5));
  error = 0;
}

void READ2V(double& x, double& y, double& z, int32_t& cancel) {
  std::string text;
  double* values[3] = {&x, &y, &z};
  for (int i = 0; i < 3; ++i) {
    FixedText<20> number;
    int32_t l = 0;
    REASTR(*values[i], number, l);
    if (i > 0) text += ',';
    // Only the first l characters of the number field are taken, so its padding stays out of the
    // "x,y,z" text proposed to the user.
    text += number.ref().prefix(l);
  }
  located_point_text().assign(text);
  enter_point_dialog(x, y, z, cancel);
}
