// Zip archives: which members open, the names they get in the unpack
// folder, what the folder keeps between archives and the messages of an
// archive without drawings and of a damaged one.
#include "documents/zip_archives.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "documents/document_readers.h"
#include "documents/fakes/app_fakes.h"
#include "documents/preferences.h"
#include "platform/message_box.h"
#include "platform/testing/zip_fixture.h"
#include "platform/zip_archive.h"
#include "runtime/folders.h"
#include "runtime/testing/temp_dir.h"

namespace {

// The message boxes shown since the last clear, in order.
std::vector<MessageBoxRequest> g_boxes;
// Answers OK at once, so no test waits for a user.
int32_t record_box(const MessageBoxRequest& request) {
  g_boxes.push_back(request);
  return kIdOk;
}

// Gives each test its own work folder, fresh fakes and a hook that records message boxes. The
// unpack code keeps state between archives, so TearDown has to reset it or the next test would not
// begin with a first archive.
class ZipArchives : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(tmp_.path() + "/work");
    // The trailing slash matters: unzip_folder appends "~Z" directly to this path.
    ASSERT_TRUE(set_work_dir(tmp_.path() + "/work/"));
    documents_app_fakes = DocumentsAppFakes{};
    g_boxes.clear();
    old_hook_ = set_message_box_hook(record_box);
  }
  void TearDown() override {
    // The default is read from a fresh ViewerPrefs, so a limit set by one test does not reach the
    // next.
    viewer_prefs.unzip_limit_mb = ViewerPrefs{}.unzip_limit_mb;
    // Besides deleting the folder this makes the next archive count as the first of a run.
    remove_unzip_folder();
    set_message_box_hook(old_hook_);
  }
  // An empty name gives the unpack folder itself, with a slash behind.
  std::string unpacked(const std::string& name) const { return tmp_.path() + "/work/~Z/" + name; }
  TempDir tmp_;
  MessageBoxHook old_hook_ = nullptr;
};

TEST(ZipNames, MembersLoseTheirFoldersAndStayApart) {
  std::vector<ZipMember> members;
  // "X.DXF" meets "x.dxf" and "x_2.dxf" when compared without case, so it becomes "X_3.DXF" and
  // keeps its own spelling. "w/.." is cut to "..", which is then emptied, and "c:q.dwg" loses
  // everything up to the colon.
  for (const char* name : {"a/x.dxf", "b/x.dxf", "../y.dxf", "/abs/z.dxf", "C:\\old\\X.DXF", "docs/", "..", "w/..",
                           "c:q.dwg"})
    members.push_back({name, 10, std::string(name).back() == '/'});
  const std::vector<std::string> names = unzip_file_names(members);
  const std::vector<std::string> expected = {"x.dxf", "x_2.dxf", "y.dxf", "z.dxf", "X_3.DXF", "", "", "", "q.dwg"};
  EXPECT_EQ(names, expected);
}

TEST_F(ZipArchives, DrawingsAreQueuedInListingOrderAndEverythingUnpacks) {
  const std::string archive = tmp_.file("set.zip");
  // Of the six entries four are queued: the text file has no reader and the folder entry gets no
  // name. The two plan.dwg members come from different folders and would otherwise overwrite each
  // other.
  ASSERT_TRUE(write_zip_fixture(archive, {{"site/plan.dwg", "AC1015"},
                                          {"readme.txt", "text"},
                                          {"site/", ""},
                                          {"sheets/cover.pdf", "%PDF-1.4"},
                                          {"../escape.dxf", "0\nEOF\n"},
                                          {"other/plan.dwg", "AC1018"}}));
  EXPECT_EQ(open_zip_archive(archive), 0);
  const std::vector<std::string> expected = {unpacked("plan.dwg"), unpacked("cover.pdf"), unpacked("escape.dxf"),
                                             unpacked("plan_2.dwg")};
  EXPECT_EQ(documents_app_fakes.rewound, std::vector<int32_t>{4});
  EXPECT_EQ(documents_app_fakes.refilled, expected);
  EXPECT_TRUE(g_boxes.empty());
  EXPECT_EQ(tmp_.read("work/~Z/readme.txt"), "text");  // unpacked, not queued
  EXPECT_EQ(tmp_.read("work/~Z/plan_2.dwg"), "AC1018");
  EXPECT_FALSE(std::filesystem::exists(tmp_.path() + "/escape.dxf"));

  // A full queue takes only the places it has.
  documents_app_fakes = DocumentsAppFakes{};
  documents_app_fakes.queue_room = 1;
  // Names are unique only within one archive, so opening it again writes to the same paths as
  // before.
  EXPECT_EQ(open_zip_archive(archive), 0);
  EXPECT_EQ(documents_app_fakes.refilled, std::vector<std::string>{unpacked("plan.dwg")});
}

TEST_F(ZipArchives, ALaterArchiveDeletesOnlyTheDrawingExchangeFiles) {
  // Planted before any archive is opened, so only the emptying at the first archive can remove it.
  tmp_.write("work/~Z/stale.pdf", "left from a run before");
  ASSERT_TRUE(write_zip_fixture(tmp_.file("one.zip"), {{"a.dxf", "0\nEOF\n"}, {"a.pdf", "%PDF"}}));
  ASSERT_TRUE(write_zip_fixture(tmp_.file("two.zip"), {{"b.dwg", "AC1015"}}));
  EXPECT_EQ(open_zip_archive(tmp_.file("one.zip")), 0);
  EXPECT_FALSE(std::filesystem::exists(unpacked("stale.pdf")));  // the first archive of a run starts afresh
  const std::string outside = tmp_.write("keep.dxf", "not ours");
  // The link is placed between the two archives, where only the "*.dxf" clean-up can reach it.
  ASSERT_EQ(::symlink(outside.c_str(), unpacked("link.dxf").c_str()), 0);
  EXPECT_EQ(open_zip_archive(tmp_.file("two.zip")), 0);
  EXPECT_FALSE(std::filesystem::exists(unpacked("a.dxf")));
  // is_symlink looks at the link itself; exists would follow it to keep.dxf.
  EXPECT_FALSE(std::filesystem::is_symlink(unpacked("link.dxf")));
  EXPECT_EQ(tmp_.read("keep.dxf"), "not ours");  // a link is removed, not followed
  EXPECT_TRUE(std::filesystem::exists(unpacked("a.pdf")));  // an open PDF is still read from here
  EXPECT_TRUE(std::filesystem::exists(unpacked("b.dwg")));
}

TEST_F(ZipArchives, NoDrawingsOrADamagedArchiveSaySoAndQueueNothing) {
  // empty.dwg has a wanted extension but no bytes, so it does not save the archive from being
  // reported as having no drawings.
  ASSERT_TRUE(write_zip_fixture(tmp_.file("notes.zip"), {{"a.txt", "x"}, {"b.doc", "y"}, {"empty.dwg", ""}}));
  EXPECT_EQ(open_zip_archive(tmp_.file("notes.zip")), -1);
  // An assertion that stops the test here keeps g_boxes[0] below from reading an empty vector.
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0].text, "No CAD drawings in " + tmp_.file("notes.zip"));
  EXPECT_EQ(g_boxes[0].caption, "No Supported File Types");

  g_boxes.clear();
  // This one already fails while its members are listed, before any name, budget or queue place is
  // worked out.
  EXPECT_EQ(open_zip_archive(tmp_.write("bad.zip", "PK not an archive")), -1);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0].text, "Error unzipping (" + tmp_.file("bad.zip") + ")");
  EXPECT_TRUE(documents_app_fakes.refilled.empty());
  EXPECT_TRUE(documents_app_fakes.rewound.empty());
}

// The smaller of the two bounds wins: a limit of 100 MB with 5 MB free beyond the margin gives 5
// MB. With 10 MB free, less than the margin itself, the result must be 0 and not a wrapped
// unsigned difference.
TEST(ZipBudget, TheLimitNeverPassesTheFreeSpaceLessTheMargin) {
  const uint64_t mb = uint64_t(1) << 20;
  const struct {
    uint64_t limit, available, budget;
  } cases[] = {
      {100 * mb, kUnzipSpaceMargin + 500 * mb, 100 * mb},
      {100 * mb, kUnzipSpaceMargin + 5 * mb, 5 * mb},
      {100 * mb, kUnzipSpaceMargin, 0},
      {100 * mb, 10 * mb, 0},
      {0, kUnzipSpaceMargin + 500 * mb, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(unzip_budget(c.limit, c.available), c.budget) << c.limit << " " << c.available;
}

// An archive past the limit of unpacked archives says so, unpacks nothing
// and queues nothing; one within it opens as before.
TEST_F(ZipArchives, AnArchivePastTheLimitIsRefusedWholeWithAMessage) {
  // The members declare 6 + 3145728 bytes, which is above 2 MB (2097152) and below 4 MB (4194304),
  // so the two limits used here fall on either side.
  ASSERT_TRUE(write_zip_fixture(tmp_.file("big.zip"), {{"a.dxf", "0\nEOF\n"}, {"zeros.dxf", std::string(3 << 20, '0')}}));
  viewer_prefs.unzip_limit_mb = 2;
  EXPECT_EQ(open_zip_archive(tmp_.file("big.zip")), -1);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0].caption, "Error unzipping");
  // The text names the budget, which equals the preference only while the disk has at least 66 MB
  // free: the 64 MB margin plus these 2 MB.
  EXPECT_NE(g_boxes[0].text.find(tmp_.file("big.zip") + " unpacks to more than 2 MB"), std::string::npos)
      << g_boxes[0].text;
  EXPECT_TRUE(std::filesystem::is_empty(unpacked(""))) << "nothing half unpacked";
  EXPECT_TRUE(documents_app_fakes.refilled.empty());

  g_boxes.clear();
  viewer_prefs.unzip_limit_mb = 4;
  EXPECT_EQ(open_zip_archive(tmp_.file("big.zip")), 0);
  EXPECT_TRUE(g_boxes.empty());
  EXPECT_EQ(documents_app_fakes.refilled.size(), 2u);
}

// Members that unpack to more than they declare are counted as they are
// written: the archive is refused when they pass the budget, and what it had
// unpacked already is removed.
TEST_F(ZipArchives, MembersPastTheirDeclaredSizesAreCountedAndTakenBack) {
  const std::string archive = tmp_.file("lying.zip");
  ASSERT_TRUE(write_zip_fixture(archive, {{"a.dxf", std::string(100, 'a')}, {"b.dxf", std::string(100, 'b')}}));
  std::vector<ZipMember> members;
  std::string error;
  ASSERT_TRUE(zip_list_members(archive, members, error));
  const std::vector<std::string> names = unzip_file_names(members);
  const std::string folder = tmp_.path() + "/out";
  // unpack_zip_members is called directly here, so the test makes the target folder that
  // prepare_unzip_folder would otherwise provide.
  std::filesystem::create_directories(folder);
  for (ZipMember& m : members) m.size = 1;  // as a damaged directory might declare
  // The declared total of 2 passes the first check. Then a.dxf really takes 100 of the 150 bytes,
  // and the 100 of b.dxf no longer fit.
  EXPECT_EQ(unpack_zip_members(archive, members, names, folder, 150, error), ZipUnpack::too_large);
  // The member's name is put in front of the error, which shows that the second one was stopped.
  EXPECT_NE(error.find("b.dxf"), std::string::npos) << error;
  EXPECT_TRUE(std::filesystem::is_empty(folder)) << "a.dxf was taken back";
  // Declared sizes past the budget are refused before anything is written.
  members[0].size = 151;
  EXPECT_EQ(unpack_zip_members(archive, members, names, folder, 150, error), ZipUnpack::too_large);
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  // A budget met exactly is enough: the declared total is 151 + 1 = 152, and the bytes written are
  // 100 + 100 = 200.
  EXPECT_EQ(unpack_zip_members(archive, members, names, folder, 200, error), ZipUnpack::done) << error;
  EXPECT_TRUE(std::filesystem::exists(folder + "/a.dxf") && std::filesystem::exists(folder + "/b.dxf"));
}

}  // namespace
