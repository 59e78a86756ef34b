/*
 * Writes the engine trace as lines of fixed-width fields. INIT_TRACE reads the level and opens the
 * file; the writers then build one line each and hand it to put_line, which drops it unless the
 * level is nonzero and the file is open. The level and the file handle are shared state, so a
 * writer called before INIT_TRACE or after close_engine_trace does nothing.
 */
#include "runtime/engine_trace.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "runtime/engine_paths.h"
#include "runtime/folders.h"
#include "runtime/fortran_format.h"
#include "runtime/text_length.h"
#include "runtime/trace.h"

TraceBlock TRACE;
XjTronBlock XJTRON;

namespace {

std::FILE* g_file = nullptr;  // channel 23

// Exactly 27 characters, the size of the field WRT_SRR copies it into.
constexpr const char* kUnsetPair = "    -0.1000E+20 -0.1000E+20";

void put_line(const std::string& line) {
  if (TRACE.i_trace == 0 || !g_file) return;
  std::fputs(line.c_str(), g_file);
  std::fputc('\n', g_file);
  // Flushing after each line keeps the trace readable up to the last line if the program stops
  // abruptly.
  std::fflush(g_file);
}

// The writer's view of a text: copied into a 128-character field, trimmed
// (an all-blank text keeps one blank) and cut at limit characters.
std::string field(TextRef text, int32_t limit) {
  FixedText<128> f;
  f.assign(text.view());
  int32_t L = strip_length(f, 128);
  if (L > limit) L = limit;
  return std::string(f.view().substr(0, static_cast<size_t>(L)));
}

// F12.4: right-aligned with four decimals, asterisks when it does not fit.
std::string real_field(double x) { return fixed_field(x, 12, 4); }

// Both numbers must equal the mark exactly; if only one does, the pair is written as ordinary
// numbers.
bool unset_pair(double x, double y) { return x == -1e19 && y == -1e19; }

}  // namespace

void INIT_TRACE() {
  TRACE.i_trace = read_trace_flags();
  if (TRACE.i_trace == 0) return;
  // A repeated start closes the earlier file first, so its handle is not lost when g_file is set
  // again.
  close_engine_trace();
  std::string folder(engine_folder(XJPAWD.work_dir, XJPAWD.work_dir_len));
  std::string name;
  // On this or the next failure the level stays nonzero and INQ_TRACE still reports it, but with
  // g_file null no line is written.
  if (folder.empty() || !join_folder_name(folder, "ftrace", name)) {
    ctrace_printf("INIT_TRACE: no usable work folder for ftrace\n");
    return;
  }
  g_file = std::fopen(name.c_str(), "w");
  if (!g_file) {
    ctrace_printf("INIT_TRACE: cannot create %s\n", name.c_str());
    return;
  }
  // The header goes through the normal writers, so it needs the level set and the file open by
  // now.
  FixedText<8> head("i_trace=");
  WRT_SI(head, TRACE.i_trace);
  FixedText<25> done("2..trace file initialised");
  WRT_S(done);
}

int32_t INQ_TRACE() { return TRACE.i_trace; }

void close_engine_trace() {
  if (g_file) std::fclose(g_file);
  g_file = nullptr;
}

void WRT_S(TextRef text) { put_line(field(text, 48)); }

void engine_trace_line(std::string_view line) { put_line(std::string(line)); }

void WRT_SS(TextRef text1, TextRef text2) {
  put_line(" " + std::string(text1.view()) + std::string(text2.view()));
}

void WRT_SSS(TextRef text1, TextRef text2, TextRef text3) {
  put_line(" " + std::string(text1.view()) + std::string(text2.view()) +
           std::string(text3.view()));
}

// The blank stands outside the number field: "name" and 42 give the text, one blank, then eight
// blanks and 42.
void WRT_SI(TextRef text, int32_t& i) { put_line(field(text, 48) + " " + int_field(i, 10)); }

void WRT_ISI(int32_t& i1, TextRef text, int32_t& i2) {
  put_line(int_field(i1, 5) + "," + field(text, 48) + " " + int_field(i2, 10));
}

void WRT_SIS(TextRef text1, int32_t& i, TextRef text2) {
  put_line(field(text1, 30) + " " + int_field(i, 10) + "," + field(text2, 30));
}

void WRT_SII(TextRef text, int32_t& i1, int32_t& i2) {
  put_line(field(text, 48) + " " + int_field(i1, 10) + int_field(i2, 10));
}

void WRT_SIII(TextRef text, int32_t& i1, int32_t& i2, int32_t& i3) {
  put_line(field(text, 48) + " " + int_field(i1, 10) + int_field(i2, 10) + int_field(i3, 10));
}

// The unset pair goes through WRT_SS, so that line starts with a blank and keeps the padding of
// the text, while the number form trims it.
void WRT_SRR(TextRef text, double& x, double& y) {
  if (unset_pair(x, y)) {
    FixedText<27> unset(kUnsetPair);
    WRT_SS(text, unset);
    return;
  }
  put_line(field(text, 48) + real_field(x) + real_field(y));
}

// Unlike WRT_SRR, the unset form here has the same trimmed start as the number form.
void WRT_SIRR(TextRef text, int32_t& i, double& x, double& y) {
  if (unset_pair(x, y)) {
    put_line(field(text, 48) + int_field(i, 8) + kUnsetPair);
    return;
  }
  put_line(field(text, 48) + int_field(i, 8) + real_field(x) + real_field(y));
}
