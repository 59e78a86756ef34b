// The plug-ins over the libraries few runs need: each is found from the
// program's folder and gives every routine; a missing or damaged plug-in, or
// a file without the entry asked for, is passed over with its reason.
#include "platform/plugins.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/pdf_reader.h"
#include "platform/raster_libraries.h"
#include "platform/shapefile_library.h"
#include "platform/zip_library.h"
#include "runtime/testing/temp_dir.h"

namespace {

// Whether every routine of a plug-in's table is set: a routine added to the
// table but left out of the plug-in's list would be null.
template <class Table>
bool every_routine_set(const Table& table) {
  static_assert(sizeof(Table) % sizeof(void (*)()) == 0);
  const auto* routines = reinterpret_cast<void (*const*)()>(&table);
  for (size_t i = 0; i < sizeof(Table) / sizeof(void (*)()); ++i)
    if (routines[i] == nullptr) return false;
  return true;
}

template <class Table>
const Table* table_of(const char* file, const char* entry) {
  std::string why;
  void* found = plugin_entry_in(plugin_folders(), file, entry, why);
  EXPECT_NE(found, nullptr) << file << ": " << why;
  return found != nullptr ? reinterpret_cast<const Table* (*)()>(found)() : nullptr;
}

TEST(Plugins, EachIsFoundFromTheProgramsFolderAndGivesEveryRoutine) {
  const RasterLibraries* raster = table_of<RasterLibraries>(kRasterPluginFile, kRasterPluginEntry);
  ASSERT_NE(raster, nullptr);
  EXPECT_TRUE(every_routine_set(*raster));
  const ZipLibrary* zip = table_of<ZipLibrary>(kZipPluginFile, kZipPluginEntry);
  ASSERT_NE(zip, nullptr);
  EXPECT_TRUE(every_routine_set(*zip));
  const ShapefileLibrary* shapefile = table_of<ShapefileLibrary>(kShapefilePluginFile, kShapefilePluginEntry);
  ASSERT_NE(shapefile, nullptr);
  EXPECT_TRUE(every_routine_set(*shapefile));
  std::string why;
  EXPECT_NE(plugin_entry_in(plugin_folders(), kPdfPluginFile, kPdfPluginEntry, why), nullptr) << why;
  // What the program uses is what these tests found.
  EXPECT_EQ(raster_libraries(), raster);
  EXPECT_EQ(zip_library(), zip);
  EXPECT_EQ(shapefile_library(), shapefile);
}

TEST(Plugins, AMissingDamagedOrForeignFileIsPassedOverWithItsReason) {
  TempDir tmp;
  std::filesystem::create_directories(tmp.file("missing"));
  std::filesystem::create_directories(tmp.file("damaged"));
  std::filesystem::create_directories(tmp.file("foreign"));
  const std::string damaged = tmp.file("damaged/") + kZipPluginFile;
  std::ofstream(damaged, std::ios::binary) << "\x7f" "ELF not really a shared library";
  // Another plug-in under this one's name: it loads, but has no such entry.
  std::string why;
  ASSERT_NE(plugin_entry_in(plugin_folders(), kShapefilePluginFile, kShapefilePluginEntry, why), nullptr) << why;
  std::string real_folder;
  for (const std::string& folder : plugin_folders())
    if (std::filesystem::exists(folder + kShapefilePluginFile)) {
      real_folder = folder;
      break;
    }
  ASSERT_FALSE(real_folder.empty());
  std::filesystem::copy_file(real_folder + kShapefilePluginFile, tmp.file("foreign/") + kZipPluginFile);

  struct Case {
    const char* name;
    std::vector<std::string> folders;
    bool found;
    std::string reason;  // part of why when not found
  };
  const std::vector<Case> cases = {
      {"missing", {tmp.file("missing/")}, false, std::string(kZipPluginFile) + " was not found"},
      {"no folder", {}, false, "the program's folder is not known"},
      {"damaged", {tmp.file("damaged/")}, false, damaged},
      {"missing, then damaged", {tmp.file("missing/"), tmp.file("damaged/")}, false, damaged},
      {"foreign", {tmp.file("foreign/")}, false, std::string("has no entry ") + kZipPluginEntry},
      {"damaged, then the real one", {tmp.file("damaged/"), real_folder}, true, ""},
      {"foreign, then the real one", {tmp.file("foreign/"), real_folder}, true, ""},
  };
  for (const Case& c : cases) {
    why.clear();
    void* found = plugin_entry_in(c.folders, kZipPluginFile, kZipPluginEntry, why);
    EXPECT_EQ(found != nullptr, c.found) << c.name << ": " << why;
    if (!c.found) {
      EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
    }
  }
  // The real one, found after the others, is the program's.
  EXPECT_EQ(reinterpret_cast<ZipPluginEntry>(
                plugin_entry_in({tmp.file("damaged/"), real_folder}, kZipPluginFile, kZipPluginEntry, why))(),
            zip_library());
}

}  // namespace
