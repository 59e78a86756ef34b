#include <gtest/gtest.h>

#include <string>

#include "database/attributes.h"
#include "database/upcalls.h"
#include "runtime/engine_paths.h"
#include "runtime/engine_trace.h"
#include "runtime/folders.h"
#include "runtime/testing/temp_dir.h"

namespace {

TEST(ImportServices, AttributeNamesAreRegisteredOnce) {
  XJLPTX = XjLptxBlock{};
  XJNGNM = XjNgnmBlock{};
  FixedText<32> page("V_PAGE"), tag("TAG");
  int32_t len = 6, tag_len = 3;
  EXPECT_EQ(INIT_NGA(page, len), 1);
  EXPECT_EQ(INIT_NGA(tag, tag_len), 2);
  EXPECT_EQ(INIT_NGA(page, len), 1);
  int32_t short_len = 1;  // only "V" counts
  EXPECT_EQ(INIT_NGA(page, short_len), 3);
  XJLPTX.name_count = kNgaNameCount;
  FixedText<32> late("LATE");
  int32_t late_len = 4;
  EXPECT_EQ(INIT_NGA(late, late_len), 0) << "a full table";
  XJLPTX = XjLptxBlock{};
  XJNGNM = XjNgnmBlock{};
}

TEST(ImportServices, TraceStringWritesOneLineAsItIs) {
  TempDir dir;
  std::string folder = dir.path() + "/";
  XJPAWD.work_dir.assign(folder);
  XJPAWD.work_dir_len = static_cast<int32_t>(folder.size());
  set_main_ini_path(dir.file("vistrane.ini"));
  dir.write("vistrane.ini", "[miscellaneous]\nftrace=1\n");
  INIT_TRACE();
  std::string line = " TAG                  " + std::string(80, 'v');
  FixedText<256> text(line);
  int32_t n = static_cast<int32_t>(line.size());
  TRACE_STRING(text, n);
  close_engine_trace();
  std::string all = dir.read("ftrace");
  EXPECT_NE(all.find("\n" + line + "\n"), std::string::npos) << all;
  TRACE.i_trace = 0;
  XJPAWD.work_dir_len = 0;
  set_main_ini_path("");
}

}  // namespace
