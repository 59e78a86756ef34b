/*
 * Checks the trace file byte by byte. The fixture points the work folder and the main ini at a
 * temporary folder, start writes the level and opens the trace, and written closes the file and
 * returns what follows the header. The tests cover the trace being off, the rewriting of an old
 * file and the layout of the writers.
 */
#include "runtime/engine_trace.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/engine_paths.h"
#include "runtime/folders.h"
#include "runtime/testing/temp_dir.h"

namespace {

class EngineTraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder needs its ending "/", and its length must be set beside it, since INIT_TRACE
    // takes only that many characters.
    std::string folder = dir.path() + "/";
    XJPAWD.work_dir.assign(folder);
    XJPAWD.work_dir_len = static_cast<int32_t>(folder.size());
    set_main_ini_path(dir.file("vistrane.ini"));
  }
  // The level and folder length are globals, so both go back to 0; the file is closed while the
  // folder object still exists.
  void TearDown() override {
    close_engine_trace();
    TRACE.i_trace = 0;
    XJPAWD.work_dir_len = 0;
    set_main_ini_path("");
  }
  void start(int level) {
    dir.write("vistrane.ini", "[miscellaneous]\nftrace=" + std::to_string(level) + "\n");
    INIT_TRACE();
  }
  // The lines written after the two first ones.
  std::string written() {
    close_engine_trace();
    std::string all = dir.read("ftrace");
    // The inner search finds the end of the first header line and the outer one the end of the
    // second; the text after that belongs to the test.
    size_t second = all.find('\n', all.find('\n') + 1);
    return all.substr(second + 1);
  }
  TempDir dir;
};

// The old content must survive, which shows that level 0 returns before the file is opened for
// writing.
TEST_F(EngineTraceTest, OffWritesNoFile) {
  dir.write("ftrace", "previous\n");
  start(0);
  EXPECT_EQ(INQ_TRACE(), 0);
  FixedText<4> t("x");
  WRT_S(t);
  EXPECT_EQ(dir.read("ftrace"), "previous\n");
}

// Opening for writing empties the old file, so only the two header lines remain.
TEST_F(EngineTraceTest, StartRewritesTheFileWithItsHeader) {
  dir.write("ftrace", "previous\n");
  start(2);
  EXPECT_EQ(INQ_TRACE(), 2);
  close_engine_trace();
  EXPECT_EQ(dir.read("ftrace"), "i_trace=          2\n2..trace file initialised\n");
}

TEST_F(EngineTraceTest, WritersProduceTheFixedFormats) {
  start(1);
  // 60 characters, cut at 48, so only the letter a is left of it.
  FixedText<60> long_text(std::string(50, 'a') + "bcdefghij1");
  FixedText<10> blank, name("name"), two("two  ");
  FixedText<40> longer(std::string(35, 'z'));
  // The smallest 32-bit integer takes 11 characters with its sign and overflows a field of 10; the
  // six digits of wide overflow the field of 5 in WRT_ISI.
  int32_t i = 42, j = -7, k = 123456, big = -2147483647 - 1, wide = 123456;
  // 1e12 with four decimals needs 18 characters, more than the 12 of its field.
  double x = 1.5, y = -0.25, unset = -1e19, zero = 0.0, huge = 1e12;
  WRT_S(long_text);
  WRT_S(blank);
  WRT_SS(name, two);
  WRT_SSS(name, two, name);
  WRT_SI(name, i);
  WRT_SI(name, big);
  WRT_ISI(wide, name, j);
  WRT_SIS(longer, k, longer);
  WRT_SII(name, i, j);
  WRT_SIII(name, i, j, k);
  WRT_SRR(name, x, y);
  WRT_SRR(name, unset, unset);
  // Half an unset pair: -1e19 is then an ordinary number too wide for its field and becomes
  // asterisks.
  WRT_SRR(name, unset, zero);
  WRT_SRR(name, huge, zero);
  WRT_SIRR(name, i, x, y);
  WRT_SIRR(name, i, unset, unset);
  // The blanks count: WRT_SS and WRT_SSS keep the padding of the 10-character texts, while the
  // other number and text lines show them trimmed.
  EXPECT_EQ(written(),
            std::string(48, 'a') + "\n"
            " \n"
            " name      two       \n"
            " name      two       name      \n"
            "name         42\n"
            "name **********\n"
            "*****,name         -7\n" +
            std::string(30, 'z') + "     123456," + std::string(30, 'z') + "\n"
            "name         42        -7\n"
            "name         42        -7    123456\n"
            "name      1.5000     -0.2500\n"
            " name          -0.1000E+20 -0.1000E+20\n"
            "name************      0.0000\n"  // one of them set: both as numbers
            "name************      0.0000\n"
            "name      42      1.5000     -0.2500\n"
            "name      42    -0.1000E+20 -0.1000E+20\n");
}

}  // namespace
