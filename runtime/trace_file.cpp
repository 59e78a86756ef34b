// Starting and closing the Windows-layer trace file, and the version lines
// written at start-up (apart from the writer, so that tracing code does not
// pull in the ini layer).
#include <cstdio>
#include <string>

#include "platform/version.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/ini_file.h"
#include "runtime/replace_file.h"
#include "runtime/trace.h"
#include "runtime/trace_state.h"

namespace {
constexpr const char* kTraceSection = "miscellaneous";
}  // namespace

int read_trace_flags() { return profile_read_int(main_ini_path(), kTraceSection, "ftrace", 0); }

// The body runs once per process; a later call only blanks path. All four names are built before
// the trace is switched on, so a missing or too long work folder leaves the trace off and the old
// files as they were.
void init_ctrace(char* path, int flag) {
  if (path) path[0] = '\0';
  if (g_ctrace.started) return;
  g_ctrace.started = true;
  g_ctrace.on = false;
  int level = profile_read_int(main_ini_path(), kTraceSection, "ctrace", 0);
  int force_error = profile_read_int(main_ini_path(), kTraceSection, "ForceError", 0);
  if (level < 3) return;

  const std::string work = get_workfile_dir();
  std::string trace_path, keep_path, ftrace_path, ftrace_keep;
  if (work.empty() || !join_folder_name(work, "ctrace", trace_path) ||
      !join_folder_name(work, "ctrace0", keep_path) ||
      !join_folder_name(work, "ftrace", ftrace_path) ||
      !join_folder_name(work, "ftrace0", ftrace_keep)) {
    return;  // no work folder, or one too long for the trace names: no trace
  }
  g_ctrace.on = true;
  g_ctrace.path = trace_path;
  if (path) std::snprintf(path, kMaxPath, "%s", trace_path.c_str());
  // Both copies must come before the fopen below, whose "w" mode empties the old ctrace.
  copy_file_over(trace_path, keep_path);
  copy_file_over(ftrace_path, ftrace_keep);

  g_ctrace.file = std::fopen(trace_path.c_str(), "w");
  // With ForceError set the file has already been created, so it is closed here and stays behind
  // empty.
  if (!g_ctrace.file || force_error != 0) {
    g_ctrace.on = false;
    if (g_ctrace.file) std::fclose(g_ctrace.file);
    g_ctrace.file = nullptr;
    return;
  }
  ctrace_printf("X:Start ctrace\n");
  ctrace_printf("c_trace_fn==%s\n", trace_path.c_str());
}

// The ini writes go to the file and section selected last, so each file is selected before its
// section and its write.
void trace_version() {
  ini_set_file(main_ini_path().c_str());
  ctrace_printf("trace_version():IniFile==%s\n", main_ini_path().c_str());
  std::string version = std::string(kVersionMajor) + " " + kVersionRevision;
  ini_set_section(kTraceSection);
  ini_write_string("Version", version.c_str());
  ctrace_printf("Ver==%s\n", version.c_str());
  ini_set_file(user_ini_path().c_str());
  ini_set_section(kTraceSection);
  ini_write_string("Version", version.c_str());
}

void close_ctrace() {
  // The on switch stays set after closing; the null file is what keeps ctrace_printf off the
  // closed file and makes a second call do nothing.
  if (g_ctrace.on && g_ctrace.file) {
    std::fclose(g_ctrace.file);
    g_ctrace.file = nullptr;
  }
}
