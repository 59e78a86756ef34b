/*
 * Opens one input as a plot or point file through the program's own open routine, then checks the
 * memory it took and the session entries it left. The application and its folders are set up once
 * per process, but settings, fakes, database and session list are reset for each input, so that a
 * result depends on that input and not on earlier ones.
 */
#include "fuzz/plot_target.h"

#include <stdlib.h>

#include <QApplication>
#include <filesystem>
#include <string>

#include "database/testing/empty_database.h"
#include "documents/open_document.h"
#include "documents/session_list.h"
#include "dwgread/fakes/reader_fakes.h"
#include "dwgread/kit_session.h"
#include "dwgread/layouts.h"
#include "dwgread/reader_settings.h"
#include "fuzz/alloc_meter.h"
#include "fuzz/private_folder.h"
#include "fuzz/source_dir.h"
#include "import/dxf_state.h"
#include "plotimport/hpgl_interpreter.h"
#include "platform/message_box.h"
#include "runtime/engine_paths.h"
#include "runtime/fakes/app_fakes.h"
#include "runtime/fakes/app_fakes_messages.h"
#include "runtime/folders.h"
#include "runtime/upcalls.h"

namespace fuzz {
namespace {

// Answers message boxes at once, so that none waits for a user.
int32_t answer_ok(const MessageBoxRequest&) { return kIdOk; }

// Once per process: an off-screen application, the program and work folders
// in the private folder (dxf6.ini beside the program), settings files there
// and message boxes answered.
void start_once() {
  static bool started = false;
  if (started) return;
  started = true;
  // Must come before the QApplication is made, which picks its platform plug-in while being
  // constructed.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Static because QApplication keeps references to argc and argv, which must live as long as it
  // does.
  static int argc = 1;
  static char name[] = "plot_fuzz";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
  const std::string folder = private_folder();
  std::filesystem::create_directories(folder + "work");
  std::filesystem::create_directories(folder + "program");
  std::filesystem::copy_file(std::string(fuzz_source_dir()) + "/dwgread/dxf6.ini", folder + "program/dxf6.ini",
                             std::filesystem::copy_options::overwrite_existing);
  set_work_dir(folder + "work");
  set_app_dir(folder + "program");
  set_user_ini_path(folder + "vtuser.ini");
  set_main_ini_path(folder + "vistrane.ini");
  set_message_box_hook(&answer_ok);
}

}  // namespace

void load_plot(PlotFile kind, const uint8_t* data, size_t size) {
  start_once();
  reset_reader_settings();
  end_kit_session();
  reader_fakes = ReaderFakes{};
  reset_app_fakes();
  app_fakes.no_error_boxes = 1;
  DXF = DxfBlock{};
  start_empty_database();
  UFINIT();
  session_list = SessionList{};
  layout_table.clear();
  reset_fake_dialogs();
  const std::string work = private_folder() + "work/";
  XJPAWD.lock_dir.ref().assign(work);
  XJPAWD.lock_dir_len = int32_t(work.size());
  XJPAWD.work_dir.assign(work);
  XJPAWD.work_dir_len = int32_t(work.size());
  // Point files take the kind of reader from the length, so every seed
  // reaches the CSV, XYZ and BLN readers as it grows or shrinks.
  static const char* const kPointNames[] = {"input.csv", "input.xyz", "input.bln"};
  // For points, a length of 10 gives 10 % 3 = 1 and so input.xyz, while 11 gives input.bln.
  const std::string path =
      write_private_file(kind == PlotFile::plot ? "input.plt" : kPointNames[size % 3], data, size);

  // The baseline is taken after the database is started and the file written, so their memory does
  // not count against the open.
  const size_t before = bytes_held();
  reset_peak();
  const int32_t status = open_document_file(path);
  // An input of 1000 bytes may take 256 * 1000 + 4194304 = 4450304 bytes above the baseline.
  require(peak_bytes_held() - before <= allowed_bytes(size), "an open holds no more than the file's length allows");
  // The list was emptied before the open, so its count is the work of this open alone: at least
  // one entry on status 0, none otherwise.
  require(status == 0 ? session_list.hist_count >= 1 : session_list.hist_count == 0,
          "an open gives a drawing or leaves no entry");

  plot_file_close();
  session_list = SessionList{};
  layout_table.clear();
  XJPAWD.work_dir.assign("");
  XJPAWD.work_dir_len = 0;
  XJPAWD.lock_dir.assign("");
  XJPAWD.lock_dir_len = 0;
  end_empty_database();
  end_kit_session();
}

}  // namespace fuzz
