#pragma once
// Test helper: what a real open of a document needs around it, as the program
// sets it up: work, program and drawing folders of a temporary folder, the
// reader's settings file beside the program, the ini files, an empty database
// and session list, and afterwards every drawing closed and everything put
// back. Small real drawings are copied from the corpus under any name.
#include <filesystem>
#include <string>

#include "database/testing/empty_database.h"
#include "database/upcalls.h"
#include "documents/session_list.h"
#include "dwgread/kit_session.h"
#include "dwgread/reader_settings.h"
#include "dwgread/xref_cache.h"
#include "import/dxf_state.h"
#include "runtime/engine_paths.h"
#include "runtime/folders.h"
#include "runtime/string_slots.h"
#include "runtime/testing/temp_dir.h"
#include "runtime/upcalls.h"
#include "testing/test_paths.h"

class DocumentOpenEnvironment {
 public:
  explicit DocumentOpenEnvironment(TempDir& tmp) : tmp_(tmp) {}

  void set_up() {
    for (const char* d : {"work", "program", "drawings"}) std::filesystem::create_directories(tmp_.file(d));
    old_work_ = get_workfile_dir();
    old_program_ = get_program_dir();
    set_work_dir(tmp_.file("work"));
    set_app_dir(tmp_.file("program"));
    set_user_ini_path(tmp_.file("vtuser.ini"));
    set_main_ini_path(tmp_.file("vistrane.ini"));
    std::filesystem::copy_file(std::string(VT_TESTDATA) + "/../dwgread/dxf6.ini", tmp_.file("program/dxf6.ini"),
                               std::filesystem::copy_options::overwrite_existing);
    reset_reader_settings();
    end_kit_session();
    DXF = DxfBlock{};
    start_empty_database();
    session_list = SessionList{};
    // The draw-order scratch file of each read goes into the work folder.
    put_cstring(1, (tmp_.file("work") + "/").c_str());
    SET_LOCK_CHECK_PATH();
    // The engine's work folder, as the program's start passes it: each read
    // makes its block-file folder there.
    const std::string work = tmp_.file("work") + "/";
    XJPAWD.work_dir.assign(work);
    XJPAWD.work_dir_len = int32_t(work.size());
  }
  void tear_down() {
    CLEAR_DRAWINGS();
    // The close clears the database only once the engine has started, which
    // no test does: the drawing's named views would stay counted and keep
    // Select a named View enabled with nothing open.
    reset_view_session_values();
    XJPAWD.work_dir.assign("");
    XJPAWD.work_dir_len = 0;
    put_cstring(1, "");
    SET_LOCK_CHECK_PATH();
    end_kit_session();
    reset_reader_settings();
    end_empty_database();
    // No entity counts of the freed stores stay for a later redraw to walk.
    XJCONT = XjContBlock{};
    XJLAST = XjLastBlock{};
    set_user_ini_path("");
    set_main_ini_path("");
    set_work_dir(old_work_);
    set_app_dir(old_program_);
    // The external-reference cache file was found in the work folder.
    reset_xref_cache_run();
  }

  // A small drawing of the corpus (a DXF of lines, or a DWG for a name
  // ending in ".dwg") copied into the drawings folder under the name.
  std::string drawing(const std::string& name) {
    const bool dwg = name.size() > 4 && (name.substr(name.size() - 4) == ".dwg" || name.substr(name.size() - 4) == ".DWG");
    const std::string source = std::string(VT_TESTDATA) + "/corpus/" +
                               (dwg ? "dwg/ezdxf__dim_linear_tutorial.dwg" : "dxf/ezdxf__AC1003_LINE_Example.dxf");
    const std::string path = tmp_.file("drawings/" + name);
    std::filesystem::copy_file(source, path, std::filesystem::copy_options::overwrite_existing);
    return path;
  }

 private:
  TempDir& tmp_;
  std::string old_work_, old_program_;
};
