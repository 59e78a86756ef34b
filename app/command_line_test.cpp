/*
 * Checks the command-line switches by calling the parsing functions directly, with argument lists
 * made up in the tests, instead of starting the program. The results show in shared global state
 * (command_line, the open queue, the batch list and the stored preferences) and in trace lines,
 * which a scoped capture collects. Because that state outlives a call, the tests reset it before a
 * case or put it back afterwards. Where a switch should end the program, the call runs inside
 * exit_code_of, which turns the exit into a value to compare. The last tests cover the file type
 * table, which decides by extension and, for names without one, by the file's content.
 */
#include "app/command_line.h"
#include "dwgread/upcalls.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/file_types.h"
#include "app/open_queue.h"
#include "app/open_queue_test_fixture.h"
#include "app/single_instance.h"
#include "display/image_saving.h"
#include "documents/frame_services.h"
#include "views/toggle_settings.h"
#include "graphics/kernel.h"
#include "runtime/checked_alloc.h"
#include "runtime/folders.h"
#include "runtime/testing/alloc_failure.h"
#include "runtime/testing/exit_capture.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"
#include "runtime/testing/trace_capture.h"
#include "runtime/upcalls.h"

namespace {

class CommandLineTest : public OpenQueueFixture {
 protected:
  // Hidden modes clear the quit confirmation and "/qe" silences message boxes. Both settings are
  // global, so they go back to their normal values here, after the base fixture's own clean-up,
  // and do not leak into later tests.
  void TearDown() override {
    OpenQueueFixture::TearDown();
    set_confirm_quit_pref(1);
    int32_t off = 0;
    SET_NO_ERROR_MSGS(off);
  }
};

// The whole path of a failed allocation under "/qe" and "/ne": the frame's
// OK/Cancel box is silenced into a trace line and the program ends with 1.
TEST_F(CommandLineTest, SilencedAllocationFailureWritesTheTraceLine) {
  ScopedTraceCapture trace;
  for (const char* sw : {"/qe", "/ne"}) {
    // A fresh state for each round, so that "/ne" has to silence the box by itself and does not
    // profit from the "/qe" before it.
    command_line = CommandLineState{};
    ArgList list{"main.exe", sw};
    run_startup_switches(2, list);
    // The failure is armed inside the lambda, so only the allocation made there is hit and the
    // checks afterwards can allocate normally.
    int code = exit_code_of([] {
      ScopedAllocFailure fail;
      scAlloc(100);
    });
    EXPECT_EQ(code, 1);
    EXPECT_NE(trace.take().find("Memory Allocation Failed,Exiting Application\n"), std::string::npos);
    // A silenced question answers 0 without waiting for anyone, and leaves its two texts in the
    // trace joined by a comma. The take() above emptied the capture, so this line stands alone.
    EXPECT_EQ(ask_ok_cancel("a", "b"), 0);
    EXPECT_EQ(trace.take(), "a,b\n");
  }
}

TEST_F(CommandLineTest, PrintSwitchesSetTheRequest) {
  // The expected requests add up from parts: a local "/p" starts at 39 and a remote one at 7; "1"
  // takes off 2, "2" takes off 6, "x" adds 16, and "s" takes 32 off a local request but changes
  // nothing on a remote one. So local "/p12" gives 39 - 2 - 6 = 31, and remote "/p1s2" gives 7 - 2
  // - 6 = -1, which is stored as 0.
  struct Case {
    const char* arg;
    int32_t remote;
    int32_t request;
  } cases[] = {
      {"/p", 0, 39},  {"/ps", 0, 7},  {"/p1", 0, 37}, {"/p2", 0, 33}, {"/px", 0, 55},
      {"/p", 1, 7},   {"/PS", 1, 7},  {"/p12", 0, 31}, {"/pX", 1, 23}, {"/p2", 1, 1},
      {"/p1s2", 1, 0},  // a negative result becomes 0
  };
  for (const Case& c : cases) {
    command_line = CommandLineState{};
    EXPECT_EQ(parse_print_switches(c.arg, c.remote), 0) << c.arg;
    EXPECT_EQ(command_line.print_request, c.request) << c.arg << " remote " << c.remote;
    EXPECT_EQ(command_line.batch, 1) << c.arg;
  }
  // Not a print switch: the request comes back unchanged.
  command_line.print_request = 5;
  EXPECT_EQ(parse_print_switches("/x", 0), 5);
  EXPECT_EQ(parse_print_switches("/", 0), 5);
  // The return value is 0 for a switch that was taken and the current request otherwise.
  // "/pconfig" begins like "/p" but is a switch of its own: it is taken, yet the request stays 5.
  EXPECT_EQ(parse_print_switches("/pconfig", 0), 0);
  EXPECT_EQ(command_line.print_config, 1);
  EXPECT_EQ(command_line.print_request, 5);
}

TEST_F(CommandLineTest, PdfCopiesOrientationAndBin) {
  ScopedTraceCapture trace;
  // A pending image save is set up first to show that "/pdf" cancels it: the two kinds of output
  // exclude each other.
  command_line.image_save_request = 3;
  EXPECT_EQ(command_line_print_active(), 0);
  parse_print_switches("/pdf", 0);
  // "/pdf" without a number stands for the options 56, which is 32 + 16 + 8.
  EXPECT_EQ(command_line.pdf_options, 56);
  EXPECT_EQ(command_line.print_request, 39);
  EXPECT_EQ(command_line.image_save_request, 0);
  EXPECT_EQ(command_line_print_active(), 1) << "what the drawing reader asks";
  EXPECT_EQ(image_save_run_active(), 0);
  EXPECT_EQ(trace.take(), "set_cmdline_printer: PDF-XChange 3.0 0\n");
  parse_print_switches("/pdf68", 1);  // bits 4 and 64 given: only 32 is added
  EXPECT_EQ(command_line.pdf_options, 68 + 32);
  EXPECT_EQ(command_line.print_request, 7);
  // Drops the printer line that "/pdf68" traced, so that the check of "/pr=" at the end sees its
  // own line only.
  trace.take();

  // Accepted are 2 to 999 copies, orientations 0 to 3 and bins 0 and 1. Anything else, text
  // included, leaves the field at its unset value: 0 for copies, -1 for the other two.
  struct Case {
    const char* arg;
    int32_t copies, orientation, bin;
  } cases[] = {
      {"/pc=1", 0, -1, -1},   {"/pc=1000", 0, -1, -1}, {"/pc=2", 2, -1, -1}, {"/pc=999", 999, -1, -1},
      {"/pc=abc", 0, -1, -1}, {"/po=0", 0, 0, -1},     {"/po=3", 0, 3, -1},  {"/po=4", 0, -1, -1},
      {"/po=-1", 0, -1, -1},  {"/po=x", 0, -1, -1},    {"/pb=1", 0, -1, 1},  {"/pb=0", 0, -1, 0},
      {"/pb=2", 0, -1, -1},
  };
  for (const Case& c : cases) {
    // Puts the three fields back to unset, so a refused value cannot pass on what an earlier case
    // left.
    clear_print_switches();
    parse_print_switches(c.arg, 0);
    EXPECT_EQ(command_line.copies, c.copies) << c.arg;
    EXPECT_EQ(command_line.orientation, c.orientation) << c.arg;
    EXPECT_EQ(command_line.paper_bin, c.bin) << c.arg;
  }
  parse_print_switches("/pr=Office Printer", 0);
  EXPECT_EQ(command_line.printer_named, 1);
  EXPECT_EQ(trace.take(), "set_cmdline_printer: Office Printer 0\n");
}

TEST_F(CommandLineTest, LoadRotations) {
  set_load_rotation_pref("Tif", 0);
  parse_convert_switches("/tif=90");
  // Rotations are stored as quarter turns, the degrees divided by 90: 90 becomes 1 and 270 becomes
  // 3. The switch name matches in any case.
  EXPECT_EQ(load_rotation_pref("Tif"), 1);
  parse_convert_switches("/TIF=45");  // not a quarter turn: unchanged
  EXPECT_EQ(load_rotation_pref("Tif"), 1);
  parse_convert_switches("/bmp=270");
  parse_convert_switches("/Jpg=180");
  parse_convert_switches("/cal=0");
  EXPECT_EQ(load_rotation_pref("Bmp"), 3);
  EXPECT_EQ(load_rotation_pref("Jpg"), 2);
  EXPECT_EQ(load_rotation_pref("Cal"), 0);
}

TEST_F(CommandLineTest, SwitchesAreKnownFormsOnly) {
  // An absolute path also begins with "/", so only complete known forms may count as switches;
  // whatever else is taken for a file name.
  for (const char* s : {"/2", "/CD", "/cd", "/h", "/H0", "/quit", "/QUIT", "/m", "/x", "/qe", "/ne", "/AL",
                        "/al1", "/TT0", "/TT1", "/pconfig", "/p", "/psx", "/p12", "/pdf", "/pdf56", "/pr=HP",
                        "/pb=0", "/pc=3", "/po=1", "/tif=90", "/z=1,2,3", "/zv=Front", "/zq=Q1", "/cl", "/cl=",
                        "/cl=*", "/rn=a=b", "/s", "/s=png", "/sb", "/sc", "/sf=a.tif", "/sl=2", "/sz=10x10",
                        "/col=1", "/out=/tmp/x", "/dpi=300", "-h", "-p"}) {
    EXPECT_EQ(is_switch_argument(s), 1) << s;
  }
  // Near misses: a letter or digit too many ("/pdfs", "/h1", "/2x"), or a missing value ("/pr=",
  // "/s=", "/sz"). "/cl=" differs, being a switch even with nothing after the "=".
  for (const char* p : {"/home/me/plan.dwg", "/p/plan.dwg", "/pdfs", "/xrun", "/tmp", "/h1", "/pr=", "/data",
                        "plan.dwg", "", "/", "-", "/2x", "/srv/plan.dwg", "/sz", "/s=", "/sbin/x.dxf",
                        "/scans/a.tif", "/outbox/a.dxf", "/dpi"}) {
    EXPECT_EQ(is_switch_argument(p), 0) << p;
  }
}

// Only the exact image-save switch forms reach the image saving: a path that
// begins like one is a file to open.
TEST_F(CommandLineTest, ImageSwitchesAndPathsThatLookLikeThem) {
  ScopedTraceCapture trace;
  const std::string plan = tmp_.write("plan.dxf");
  ArgList list{"main.exe", plan, "/s=png", "/dpi=72", "/srv/none.dwg"};
  run_startup_switches(5, list);
  EXPECT_EQ(command_line.image_save_request, 1);
  EXPECT_EQ(image_save_run_active(), 1) << "what the drawing reader asks";
  EXPECT_EQ(command_line_print_active(), 0);
  EXPECT_EQ(image_save_state.format, 6);
  EXPECT_EQ(open_queue.count, 1);  // plan.dxf; /srv/none.dwg is a file name, not found
  EXPECT_EQ(trace.take().find("Invalid /S.. save switch."), std::string::npos);
  // Clears the pending save and its settings, both global, so that no image-saving run stays
  // active after this test.
  command_line.image_save_request = 0;
  image_save_state = ImageSaveRequest{};
}

TEST_F(CommandLineTest, PrescanJoinsSplitNames) {
  ArgList list{"main.exe", "/p", "/home/me/site", "plan", "A.dwg", "/home/me/b.dxf"};
  // Words are joined until the name ends in a known extension, here ".dwg", so three arguments
  // become one. The list itself is shortened and the new count returned: 6 - 2 = 4.
  EXPECT_EQ(prescan_switches(-1, 6, list), 4);
  EXPECT_EQ(list, (ArgList{"main.exe", "/p", "/home/me/site plan A.dwg", "/home/me/b.dxf"}));

  // No known extension: the words join up to the next path.
  list = {"main.exe", "my", "notes", "/home/x.dwg"};
  EXPECT_EQ(prescan_switches(-1, 4, list), 3);
  EXPECT_EQ(list[1], "my notes");

  // A quoted switch value torn apart by the splitting.
  list = {"main.exe", "/pr=\"Office", "Printer", "2\"", "a.dwg"};
  // The value is joined up to its closing quote and loses both quotes; "a.dwg" after it stays an
  // argument of its own.
  EXPECT_EQ(prescan_switches(-1, 5, list), 3);
  EXPECT_EQ(list, (ArgList{"main.exe", "/pr=Office Printer 2", "a.dwg"}));

  // "-" switches take the "/" form; complete names stay as they are.
  list = {"main.exe", "-ps", "a.dwg", "b.pdf"};
  EXPECT_EQ(prescan_switches(-1, 4, list), 4);
  EXPECT_EQ(list[1], "/ps");
}

TEST_F(CommandLineTest, FindFileExpandsPatterns) {
  tmp_.write("B.dwg");
  tmp_.write("a.DWG");
  tmp_.write("c.dxf");
  tmp_.write("x[1].dwg");
  std::string path;
  std::vector<std::string> found;
  // A first argument of 1 starts a search and 0 asks for the next match; the search keeps its
  // place between calls.
  for (int32_t first = 1; find_file(first, tmp_.file("*.dwg"), path); first = 0) found.push_back(path);
  // Matching and sorting both ignore case: "a.DWG" fits "*.dwg" and comes before "B.dwg", which
  // plain byte order would put first.
  EXPECT_EQ(found, (std::vector<std::string>{tmp_.file("a.DWG"), tmp_.file("B.dwg"), tmp_.file("x[1].dwg")}));
  EXPECT_EQ(find_file(1, tmp_.file("x[1].dwg"), path), 1);  // an exact name, whatever it holds
  EXPECT_EQ(path, tmp_.file("x[1].dwg"));
  // An exact name yields one result, so continuing the search finds nothing.
  EXPECT_EQ(find_file(0, tmp_.file("x[1].dwg"), path), 0);
  EXPECT_EQ(find_file(1, tmp_.file("C.DXF"), path), 1);  // the name as the folder holds it
  EXPECT_EQ(path, tmp_.file("c.dxf"));
  EXPECT_EQ(find_file(1, tmp_.file("*.pdf"), path), 0);
  EXPECT_EQ(find_file(1, tmp_.file("none/*.dwg"), path), 0);
}

TEST_F(CommandLineTest, HandedOverNamesAndSwitches) {
  ScopedTraceCapture trace;
  close_by_name_switch("/cl");
  close_by_name_switch("/cl=plan.dwg");
  rename_switch("/rn=old.dwg=new.dwg");
  rename_switch("/rn=abc");  // no second "=": ignored
  rename_switch("/rn=a");
  // Comparing the whole trace also proves that the two malformed "/rn=" switches did nothing.
  EXPECT_EQ(trace.take(),
            "close_drawing: 0 1\nclose_drawing_by_name: plan.dwg\nrename_session_entry: old.dwg new.dwg\n");
}

TEST_F(CommandLineTest, StartUpPassHiddenModesSecondCopyAndQuit) {
  struct Case {
    const char* arg;
    int32_t hidden, confirm;
  } cases[] = {{"/h", 1, 0}, {"/H0", 2, 0}, {"/pdf", 1, 0}, {"/pdf24", 1, 0}, {"/p", 0, 1}, {"/x", 0, 1}};
  for (const Case& c : cases) {
    // Each case starts visible and with confirmation on, so the 0 and 1 expected for "/p" and "/x"
    // mean that those switches left both alone.
    command_line.hidden = 0;
    set_confirm_quit_pref(1);
    ArgList list{"main.exe", c.arg};
    parse_command_line(2, list);
    EXPECT_EQ(hidden_mode(), c.hidden) << c.arg;
    EXPECT_EQ(confirm_quit_pref(), c.confirm) << c.arg;
  }
  // "/QUIT" works in any case and after a file name, and ends the program with code 0.
  EXPECT_EQ(exit_code_of([] {
              ArgList list{"main.exe", "a.dwg", "/QUIT"};
              parse_command_line(3, list);
            }),
            0);

  // "/2" further on switches only the main ini to the second set.
  const std::string old_main = main_ini_path(), old_user = user_ini_path();
  set_main_ini_path(tmp_.file("vistrane.ini"));
  set_user_ini_path(tmp_.file("vtuser.ini"));
  ArgList list{"main.exe", "a.dwg", "/2"};
  parse_command_line(3, list);
  EXPECT_EQ(second_copy_flag(), 1);
  EXPECT_EQ(main_ini_path(), tmp_.file("vistrane2.ini"));
  EXPECT_EQ(user_ini_path(), tmp_.file("vtuser.ini"));
  // The flag and both ini paths are process-wide and would otherwise point later tests at this
  // test's temporary folder.
  set_second_copy_flag(0);
  set_main_ini_path(old_main);
  set_user_ini_path(old_user);
}

TEST_F(CommandLineTest, StartUpSwitchesAndAFailedBatchEndsTheProgram) {
  ScopedTraceCapture trace;
  XJMODX.readout_suppressed = 1;  // a regeneration ends any rubber box and shows the readout again
  ArgList list{"main.exe", "/AL1", "/TT0", "/TT1", "/m", "/x", "/pc=5", "/tif=180"};
  run_startup_switches(8, list);
  EXPECT_EQ(command_line.layouts_option, 3);
  EXPECT_EQ(command_line.copies, 5);
  EXPECT_EQ(confirm_quit_pref(), 0);
  EXPECT_EQ(load_rotation_pref("Tif"), 2);
  EXPECT_EQ(command_line.print_request, 0);  // no file: no print
  const std::string lines = trace.take();
  // "/TT0" then "/TT1": TrueType text off, then on, each regenerating the view.
  EXPECT_EQ(XJMODX.ttf_mode, 1);
  EXPECT_EQ(XJMODX.readout_suppressed, 0) << "the view was regenerated";
  const std::string stored = "key TTF not written\n";
  // Different first and last positions mean that the line occurs at least twice, as two TrueType
  // switches require.
  EXPECT_NE(lines.find(stored), lines.rfind(stored)) << lines;
  EXPECT_NE(lines.find(stored + "remove_minimize_item\n"), std::string::npos) << lines;
  XJMODX.ttf_mode = 0;

  // A batch print whose file pattern matches nothing ends the program.
  command_line = CommandLineState{};
  list = {"main.exe", "/p", tmp_.file("*.none")};
  // exit_code_of gives -1000 when the code returns without exiting, so this only asks that the
  // program ended, with whatever code.
  EXPECT_NE(exit_code_of([&] { run_startup_switches(3, list); }), -1000);
  // Without the batch the run goes on.
  command_line = CommandLineState{};
  list = {"main.exe", tmp_.file("*.none")};
  EXPECT_EQ(exit_code_of([&] { run_startup_switches(2, list); }), -1000);
  // Files found go to the batch list with a "/p" switch.
  command_line = CommandLineState{};
  tmp_.write("a.dwg");
  tmp_.write("b.dwg");
  list = {"main.exe", "/ps", tmp_.file("*.dwg")};
  run_startup_switches(3, list);
  // With a print switch both matches go to the batch list, and the open queue stays empty.
  EXPECT_EQ(batch_list.count, 2);
  EXPECT_EQ(command_line.print_request, 7);
  EXPECT_EQ(open_queue.count, 0);
}

TEST(FileTypes, TableLookups) {
  EXPECT_EQ(file_type_table.used, 48);
  // The type code and the direct flag are separate: "tiff" and "C4" share code 6 but only "tiff"
  // is direct. Lookups ignore case and need the whole extension, so "HPGL22" is unknown although
  // "HPGL2" is listed.
  struct Case {
    const char* ext;
    int32_t code, direct;
  } cases[] = {
      {"DTA", 1, 0},  {"dxf", 2, 1},   {"Dwg", 3, 1},   {"DF3", 4, 0},    {"tiff", 6, 1}, {"HPGL2", 19, 1},
      {"hp", 19, 1},  {"C4", 6, 0},    {"CG4", 21, 0},  {"vtmx", 3, 1},   {"PDF", 25, 1}, {"avi", 17, 0},
      {"ecw", 26, 1}, {"XYZ", 20, 1},  {"dxb", 2, 1},   {"NUL", -1, 0},   {"", -1, 0},    {"HPGL22", -1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(file_type_from_ext(c.ext), c.code) << c.ext;
    EXPECT_EQ(is_known_image_ext(c.ext), c.direct) << c.ext;
  }
  EXPECT_EQ(has_known_ext("/a.b/plan.Dwg"), 1);
  // A dot in a folder name is no extension; only the last part of the path counts.
  EXPECT_EQ(has_known_ext("/a.dwg/plan"), 0);
  EXPECT_EQ(has_known_ext("plan.tga"), 1);
  EXPECT_EQ(has_known_ext("plan.txt"), 0);
}

TEST(FileTypes, ExtensionlessDrawingsOpenThroughACopy) {
  TempDir tmp;
  const std::string old_work = get_workfile_dir();
  set_work_dir(tmp.file("work"));
  std::filesystem::create_directories(tmp.file("work"));
  std::string dxf = tmp.write("site%20plan", "  0\nSECTION\n  2\nHEADER\n  0\nENDSEC\n  0\nEOF\n");
  // file_type_of may change the path it is given. Without an extension the content decides: this
  // file is copied into the work folder with ".dxf" added and "%20" turned into a space, and the
  // variable then names the copy.
  EXPECT_EQ(file_type_of(dxf), 2);
  EXPECT_EQ(dxf, tmp.file("work/~t/site plan.dxf"));
  EXPECT_TRUE(tmp.exists("work/~t/site plan.dxf"));
  std::string dwg = tmp.write("drawing", "AC1015\0\0\0\0");
  EXPECT_EQ(file_type_of(dwg), 3);
  EXPECT_EQ(dwg, tmp.file("work/~t/drawing.dwg"));
  EXPECT_EQ(file_type_table.current_type, 3);
  std::string other = tmp.write("notes", "hello");
  // Content that is not recognised gives -1, and the path keeps naming the original file.
  EXPECT_EQ(file_type_of(other), -1);  // ".nul"
  EXPECT_EQ(other, tmp.file("notes"));
  std::string pdf = tmp.file("x.PDF");
  // A known extension settles the type by name alone: no such file is created here.
  EXPECT_EQ(file_type_of(pdf), 25);
  set_work_dir(old_work);
}

}  // namespace
