// A drawing the kit writes, saved as DWG and as DXF, walked through the
// entity loop: both files give the same items, in the same order, with the
// same staged values.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "dwgkit/testing/test_drawings.h"
#include "dwgkit/writer.h"
#include "dwgread/testing/reader_fixture.h"
#include "dwgread/testing/walk_driver.h"
#include "text/line_types.h"

namespace {

// Builds one drawing, saves it twice in a temporary folder and runs the reader over each file in
// turn. walk_file is a full session, from init to reset_reader_state, because the reader's tables
// and counters are shared state that the second walk must not inherit. The test then compares the
// two lists index by index and reports at most ten differing items.
class WrittenTwinsWalk : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    int32_t ierr = 0;
    INIT_LTYPES(ierr);
    // mkdtemp overwrites the X characters in place, so the template must be a writable string;
    // afterwards templ holds the name of the created folder.
    std::string templ = (std::filesystem::temp_directory_path() / "vt_twinwalk_XXXXXX").string();
    folder_ = ::mkdtemp(templ.data()) ? templ : std::string();
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
    ReaderTest::TearDown();
  }
  std::vector<WalkedItem> walk_file(const std::string& path) {
    reader_fakes.points_added = reader_fakes.curves_added = 0;
    reader_fakes.point_xyz.clear();
    EXPECT_EQ(init(), 0);
    EXPECT_EQ(open(path), 0) << path;
    EXPECT_EQ(read_header_and_tables(), 0);
    std::vector<WalkedItem> items = walk_entities();
    // Line types by name: their numbers go on from one walk to the next.
    for (WalkedItem& w : items)
      for (const ReaderLinetype& l : reader_linetypes())
        if (w.linetype > 0 && l.index == w.linetype) w.linetype_name = l.name;
    rwdg_close();
    free_reader_tables();
    reset_reader_state();
    return items;
  }
  std::string folder_;
};

TEST_F(WrittenTwinsWalk, DwgAndDxfOfAWrittenDrawingGiveTheSameItems) {
  std::unique_ptr<dwgkit::Drawing> d = dwgkit::build_test_drawing();
  const std::string dwg_path = folder_ + "/twin.dwg", dxf_path = folder_ + "/twin.dxf";
  dwgkit::WriteStatus s = dwgkit::save_dwg(*d, dwg_path);
  ASSERT_TRUE(s.ok()) << s.message;
  ASSERT_TRUE(dwgkit::save_dxf(*d, dxf_path).ok());
  const std::vector<WalkedItem> dwg = walk_file(dwg_path);
  const std::vector<WalkedItem> dxf = walk_file(dxf_path);
  // Without a minimum size, two empty walks would compare equal and pass.
  ASSERT_GT(dxf.size(), 50u);
  ASSERT_EQ(dwg.size(), dxf.size());
  int differing = 0;
  for (size_t i = 0; i < dwg.size() && differing < 10; ++i) {
    const WalkedItem &a = dwg[i], &b = dxf[i];
    // The value counts must agree before the loop below uses one index for both lists. Its
    // allowance is relative to the DXF value: 9e-11 for 90, and nothing at all for 0.
    bool same = a.item == b.item && a.values.size() == b.values.size() && a.pen == b.pen && a.linetype_name == b.linetype_name &&
                a.lineweight == b.lineweight && a.layer == b.layer && a.text == b.text && a.font == b.font;
    // Angles come from radians in the DWG: equal within rounding.
    for (size_t k = 0; same && k < a.values.size(); ++k)
      same = a.values[k] == b.values[k] || std::fabs(a.values[k] - b.values[k]) <= 1e-12 * std::fabs(b.values[k]);
    if (!same) {
      ++differing;
      // std::to_string prints six decimals, so values that differ by less look alike in the
      // message.
      std::string va, vb;
      for (double v : a.values) va += std::to_string(v) + " ";
      for (double v : b.values) vb += std::to_string(v) + " ";
      ADD_FAILURE() << "item " << i << ": " << a.item << " / " << b.item << "\n dwg " << va << "'" << a.text
                    << "' L" << a.layer << " P" << a.pen << " T" << a.linetype_name << " W" << a.lineweight << "\n dxf " << vb
                    << "'" << b.text << "' L" << b.layer << " P" << b.pen << " T" << b.linetype_name << " W" << b.lineweight;
    }
  }
}

}  // namespace
