// Listing and extracting zip members through libzip, and the refusals of a
// damaged archive and of a symbolic link where the member would go.
#include "platform/zip_archive.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/testing/zip_fixture.h"

namespace {
// A scratch folder with small file helpers.
struct Scratch {
  QTemporaryDir dir;
  std::string file(const std::string& name) const { return dir.path().toStdString() + "/" + name; }
  std::string write(const std::string& name, const std::string& text) const {
    std::ofstream(file(name), std::ios::binary) << text;
    return file(name);
  }
  std::string read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(file(name)); }
};
}  // namespace

namespace {

TEST(ZipArchive, ListsInStoredOrderAndExtractsAMember) {
  Scratch tmp;
  const std::string archive = tmp.file("set.zip");
  ASSERT_TRUE(write_zip_fixture(archive, {{"plans/", ""}, {"plans/a.dwg", "AC1015 drawing"}, {"notes.txt", "hello"}}));
  std::vector<ZipMember> members;
  std::string error;
  ASSERT_TRUE(zip_list_members(archive, members, error)) << error;
  ASSERT_EQ(members.size(), 3u);
  EXPECT_EQ(members[0].name, "plans/");
  EXPECT_TRUE(members[0].folder);
  EXPECT_EQ(members[1].name, "plans/a.dwg");
  EXPECT_EQ(members[1].size, 14u);
  EXPECT_FALSE(members[1].folder);
  EXPECT_EQ(members[2].name, "notes.txt");

  // An existing file of that name is replaced.
  tmp.write("out.dwg", "old text that is longer");
  uint64_t budget = 100;
  bool too_large = false;
  ASSERT_TRUE(zip_extract_member(archive, 1, tmp.file("out.dwg"), budget, error, too_large)) << error;
  EXPECT_EQ(tmp.read("out.dwg"), "AC1015 drawing");
  EXPECT_EQ(budget, 86u) << "the bytes written are taken from the budget";
  EXPECT_FALSE(zip_extract_member(archive, 7, tmp.file("none"), budget, error, too_large));
  EXPECT_FALSE(too_large);
  EXPECT_FALSE(tmp.exists("none"));
}

TEST(ZipArchive, DamagedArchivesAndLinkedTargetsAreRefused) {
  Scratch tmp;
  std::vector<ZipMember> members;
  std::string error;
  EXPECT_FALSE(zip_list_members(tmp.write("bad.zip", "PK\x03\x04 not really"), members, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(zip_list_members(tmp.file("missing.zip"), members, error));

  // A symbolic link at the target is replaced by the member, never written through.
  const std::string archive = tmp.file("a.zip");
  ASSERT_TRUE(write_zip_fixture(archive, {{"x.dxf", "0\nEOF\n"}}));
  const std::string outside = tmp.write("outside.txt", "keep");
  ASSERT_EQ(::symlink(outside.c_str(), tmp.file("x.dxf").c_str()), 0);
  uint64_t budget = 100;
  bool too_large = false;
  ASSERT_TRUE(zip_extract_member(archive, 0, tmp.file("x.dxf"), budget, error, too_large)) << error;
  EXPECT_EQ(tmp.read("outside.txt"), "keep");
  EXPECT_EQ(tmp.read("x.dxf"), "0\nEOF\n");
  EXPECT_FALSE(std::filesystem::is_symlink(tmp.file("x.dxf")));
}

// The bytes a member really unpacks to count against the budget, whatever
// size it declares: one byte too few refuses it and leaves nothing.
TEST(ZipArchive, AMemberPastItsBudgetIsRefusedAndLeavesNothing) {
  Scratch tmp;
  const std::string archive = tmp.file("big.zip");
  const std::string text(200000, 'z');
  ASSERT_TRUE(write_zip_fixture(archive, {{"big.dxf", text}}));
  std::string error;
  bool too_large = false;
  uint64_t budget = text.size() - 1;
  EXPECT_FALSE(zip_extract_member(archive, 0, tmp.file("big.dxf"), budget, error, too_large));
  EXPECT_TRUE(too_large);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(budget, text.size() - 1);
  EXPECT_FALSE(tmp.exists("big.dxf"));
  EXPECT_FALSE(tmp.exists("big.dxf.~part"));
  budget = text.size();
  EXPECT_TRUE(zip_extract_member(archive, 0, tmp.file("big.dxf"), budget, error, too_large)) << error;
  EXPECT_FALSE(too_large);
  EXPECT_EQ(budget, 0u);
  EXPECT_EQ(tmp.read("big.dxf"), text);
}

}  // namespace
