/*
 * Tests of the new page, the close at program end and the opening of files. The page tests
 * scribble on the view and look at one pixel to see whether NEWPAG cleared it. The file tests open
 * real files in a temporary folder on the engine's channels, then check what is left on disk,
 * which stores were released and which message dialogs appeared. The device fakes supply the
 * program's state and log the calls with effects, so they are set back before each file test.
 */
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "database/testing/empty_database.h"
#include "graphics/testing/kernel_fixture.h"
#include "runtime/engine_channels.h"
#include "runtime/engine_messages.h"
#include "runtime/fakes/app_fakes_messages.h"
#include "runtime/fakes/print_fakes.h"
#include "runtime/fakes/startup_hooks_log.h"
#include "runtime/testing/message_names.h"
#include "runtime/upcalls.h"

namespace {

namespace fs = std::filesystem;

class NewPage : public KernelTest {};

TEST_F(NewPage, ClearsTheViewAndResetsLineStateButNotRightAfterAColourToggle) {
  fake_device_world().calls.clear();
  skip_next_new_page();
  scribble();
  // The one-shot makes this call return before it clears anything, and is used up by it; the next
  // call works in full.
  NEWPAG();
  EXPECT_NE(at(5, 5), white());  // the toggle's one-shot
  int32_t target = 10, complement = 2;
  SELVP(target);
  LINMOD(complement);
  // NEWPAG works on view 1 and must then select view 10 again, with line mode 2 set back to 0.
  NEWPAG();
  EXPECT_EQ(at(5, 5), white());
  EXPECT_EQ(MODLIN(), 0);
  EXPECT_EQ(XJCMG.IVPCUR, 10);  // the target selected before
  EXPECT_TRUE(fake_device_world().calls.empty());
  // A canvas colour left pending by a drawing read switches it, unstored.
  fake_device_world().canvas_pending = 1;
  NEWPAG();
  // The 0 is the mode and the 1 asks for no writing. The earlier call logged nothing because no
  // colour was pending then.
  ASSERT_EQ(fake_device_world().calls.size(), 1u);
  EXPECT_EQ(fake_device_world().calls[0], "set_canvas_colour_f 0 1");
}

TEST_F(NewPage, NothingWhileTheDrawingGoesIntoAnImage) {
  fake_device_world().to_image = 1;
  scribble();
  NEWPAG();
  EXPECT_NE(at(5, 5), white());
}

class EngineFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps test runs going on at the same time out of each other's files.
    dir_ = fs::temp_directory_path() / ("vt_finitt_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    fake_device_world() = FakeDeviceWorld{};
    reset_fake_dialogs();
    XJMENU.popup_state = 0;
    XJMENU.line_count = 0;
    no_error_msgs_flag() = 0;
  }
  void TearDown() override {
    // Channels are closed before their folder is removed; the 0 leaves the files on disk, as for
    // the drawing file in FINITT.
    for (int32_t unit : {5, 10, 13, 20}) close_channel(unit, 0);
    fs::remove_all(dir_);
  }
  // The file must exist beforehand because the channel is opened on an existing file.
  std::string file(const std::string& name) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path) << "data";
    return path;
  }
  // The texts of the message dialogs shown, one line each.
  static std::vector<std::string> shown() {
    std::vector<std::string> out;
    for (const std::string& c : g_fake_dialogs.calls) {
      const size_t bar = c.find('|');
      // Keeps the text after the first bar and drops the closing character: in a call of 20
      // characters with the bar at index 6, the 12 characters from index 7 are taken.
      if (c.rfind("static", 0) == 0 && bar != std::string::npos) out.push_back(c.substr(bar + 1, c.size() - bar - 2));
    }
    return out;
  }
  fs::path dir_;
};

TEST_F(EngineFiles, CloseDeletesTheScratchFilesAndKeepsTheDrawingFile) {
  const std::string drawing = file("drawing.dta"), order = file("order.tmp"), shade = file("shade.tmp");
  ASSERT_EQ(open_channel_existing(13, drawing), 0);
  ASSERT_EQ(open_channel_existing(5, order), 0);
  ASSERT_EQ(open_channel_existing(10, shade), 0);
  start_empty_database();
  // Two records, of which the second gets a display list; the first keeps its null pointers, which
  // the release has to pass over.
  fake_device_world().block_table.resize(2);
  int32_t size = 16, per_page = 4;
  int32_t status = 0;
  parray_create(fake_device_world().block_table[1].display_list, size, per_page, status);
  ASSERT_EQ(status, 0);
  startup_hooks_fake.calls.clear();
  int32_t no_save = 0;
  FINITT(no_save);
  EXPECT_FALSE(channel_is_open(13));
  EXPECT_FALSE(channel_is_open(5));
  EXPECT_FALSE(channel_is_open(10));
  EXPECT_TRUE(fs::exists(drawing));
  EXPECT_FALSE(fs::exists(order));
  EXPECT_FALSE(fs::exists(shade));
  EXPECT_EQ(XJPTRS[1], nullptr);
  EXPECT_TRUE(fake_device_world().block_table.empty());
  // The order matters: the arrays held by the block records are freed while the table still
  // exists, then the table, and the line types last.
  const std::vector<std::string> freed = {"free_block_table", "free_line_type_store"};
  EXPECT_EQ(fake_device_world().calls, freed);
  EXPECT_TRUE(startup_hooks_fake.calls.empty());  // the temporary folders only at program end
  int32_t at_exit = 1;
  // A second close, with channels and stores already released, must also work; the flag 1 adds the
  // cleaning of the temporary folders.
  FINITT(at_exit);
  ASSERT_FALSE(startup_hooks_fake.calls.empty());
  EXPECT_EQ(startup_hooks_fake.calls.back(), "clean_temp_folders 240");
}

TEST_F(EngineFiles, FailedOpensAreReportedByTheirCause) {
  FixedText<256> name((dir_ / "missing.dta").string());
  int32_t channel = 20, length = 512, status = -1;
  SHOPEN_DIRECT(channel, name, length, status);
  EXPECT_EQ(status, 1);
  EXPECT_FALSE(channel_is_open(20));
  // The heading and the name share a line when together they are shorter
  // than 79 characters; else the name has a line of its own, shortened when
  // long.
  const std::string heading = "Error on opening file:", path = name.str();
  // The heading has 22 characters, so a path of up to 56 shares its line (78 in total) and one of
  // 57 does not. The temporary folder differs between machines, so both layouts are allowed for.
  const std::vector<std::string> named = heading.size() + path.size() < 79
                                             ? std::vector<std::string>{heading + " " + path}
                                             : std::vector<std::string>{heading, name_shown_alone(path)};
  const size_t after = named.size();
  std::vector<std::string> lines = shown();
  ASSERT_GE(lines.size(), after + 2);
  for (size_t i = 0; i < after; ++i) EXPECT_EQ(lines[i], named[i]) << i;
  EXPECT_NE(lines[after - 1].find("missing.dta"), std::string::npos);
  EXPECT_EQ(lines[after], "File Not Found");
  // A missing file gives two messages, the cause in words and then the system's code, here ENOENT
  // with the value 2.
  EXPECT_NE(lines.back().find("Error Code =        2"), std::string::npos) << lines.back();

  reset_fake_dialogs();
  int32_t read_only = EROFS;
  CKF_ERR(status, read_only, name);
  EXPECT_EQ(status, 1);
  lines = shown();
  // For a read-only file the cause is shown without a code, so one line follows the name.
  ASSERT_EQ(lines.size(), after + 1);
  for (size_t i = 0; i < after; ++i) EXPECT_EQ(lines[i], named[i]) << i;
  EXPECT_EQ(lines[after], "File or folder is Read Only");
  // Not while an external reference is written to its block file.
  reset_fake_dialogs();
  fake_device_world().writing_xref = 1;
  int32_t denied = EACCES;
  CKF_ERR(status, denied, name);
  // The message is held back but the failure is still returned, since the status is set before the
  // cause is examined.
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(shown().empty());

  int32_t fine = 0;
  CKF_ERR(status, fine, name);
  EXPECT_EQ(status, 0);
  const std::string existing = file("there.dta");
  FixedText<256> there(existing);
  SHOPEN_DIRECT(channel, there, length, status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(channel_is_open(20));
}

TEST_F(EngineFiles, AReadOnlyFileOpensForReadingUnlessTheDrawingFilesAreUpdated) {
  // File permissions do not stop the super-user, so opening for update would succeed and the
  // fallback would not be tried.
  if (::geteuid() == 0) GTEST_SKIP() << "the super-user may write every file";
  const std::string path = file("locked.dta");
  fs::permissions(path, fs::perms::owner_read);
  FixedText<256> name(path);
  int32_t channel = 20, length = 512, status = -1;
  SHOPEN_DIRECT(channel, name, length, status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(channel_is_open(20));
  fake_device_world().files_read_write = 1;
  // The channel is still open from the call before. SHOPEN_DIRECT closes it first, so after the
  // refused open it stays closed.
  SHOPEN_DIRECT(channel, name, length, status);
  EXPECT_EQ(status, 1);
  EXPECT_FALSE(channel_is_open(20));
  EXPECT_EQ(shown().back(), "File or folder is Read Only");
}

}  // namespace
