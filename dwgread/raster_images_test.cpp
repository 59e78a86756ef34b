// Raster images and wipeouts: right angles, clip boundaries, finding image
// files, the corpus drawing of images with its rasters beside it, frames and
// wipeouts.
#include "dwgread/raster_images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "display/raster_images.h"
#include "dwgread/drawing_objects.h"
#include "platform/unattended_boxes.h"
#include "dwgread/entity_props.h"
#include "dwgread/reader_file_names.h"
#include "dwgread/testing/reader_fixture.h"
#include "dwgread/testing/walk_driver.h"
#include "runtime/folders.h"
#include "testing/test_paths.h"
#include "text/line_types.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
double radians(double degrees) { return degrees * kPi / 180.0; }

size_t count_of(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

bool has_layer(const std::string& name) {
  const auto& layers = reader_layers();
  return std::any_of(layers.begin(), layers.end(), [&](const ReaderLayer& l) { return l.name == name; });
}

class RasterImages : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    int32_t ierr = 0;
    INIT_LTYPES(ierr);
  }
  // Opens the drawing at path and walks it whole.
  std::vector<WalkedItem> walk(const std::string& path) {
    EXPECT_EQ(init(), 0);
    EXPECT_EQ(open(path), 0) << trace_.take();
    EXPECT_EQ(read_header_and_tables(), 0);
    return walk_entities(false);
  }
  // The images drawing with the corpus rasters beside it under the names it
  // uses (image4.jpg stays missing).
  std::string images_drawing() {
    const std::filesystem::path dir = tmp_.file("images");
    std::filesystem::create_directories(dir);
    const std::string corpus = std::string(VT_TESTDATA) + "/corpus/dxf/";
    std::filesystem::copy_file(corpus + "ezdxf__image_images.dxf", dir / "images.dxf");
    std::filesystem::copy_file(corpus + "ezdxf__image_image1.jpg", dir / "image1.jpg");
    std::filesystem::copy_file(corpus + "ezdxf__image_image2.png", dir / "IMAGE2.PNG");
    std::filesystem::copy_file(corpus + "ezdxf__image_image3.jpg", dir / "image3.jpg");
    return (dir / "images.dxf").string();
  }
};

TEST_F(RasterImages, RightAnglesWithinAHundredthOfADegree) {
  const std::vector<std::pair<double, int32_t>> cases = {{0, 1},       {90.005, 1}, {90.02, 0}, {-90, 1},
                                                         {180.009, 1}, {270, 1},    {-360, 1},  {45, 0}};
  for (const auto& [degrees, right] : cases) EXPECT_EQ(is_right_angle(radians(degrees)), right) << degrees;
}

TEST_F(RasterImages, RectangularClipOfAnUnrotatedImage) {
  ClipRecord r;
  set_rect_clip(r, -0.5 + 0.5, -0.5 + 0.5, 99.5 + 0.5, 49.5 + 0.5, 50);
  const std::vector<std::pair<double, double>> expected = {{0, 50}, {0, 0}, {100, 0}, {100, 50}, {0, 50}};
  EXPECT_EQ(r.vertices, expected);
  const double pixels[2] = {100, 50}, u[3] = {0.5, 0, 0}, v[3] = {0, 0.5, 0};
  double width = 0, height = 0;
  int32_t pw = 0, ph = 0;
  transform_image_clip(r, pixels, u, v, width, height, pw, ph);
  EXPECT_EQ(width, 50.0);
  EXPECT_EQ(height, 25.0);
  EXPECT_EQ(pw, 100);
  EXPECT_EQ(ph, 50);
  EXPECT_EQ(r.vertices[3], (std::pair<double, double>{50, 25}));
}

// The clip vertices of a 100 x 50 pixel image go along its pixel vectors
// from the insertion point, however they are turned, mirrored or slanted;
// the sides are |u| and |v| times the pixel counts.
TEST_F(RasterImages, ClipVerticesGoAlongThePixelVectors) {
  const double c30 = std::cos(radians(30)), s30 = std::sin(radians(30));
  struct Case {
    const char* what;
    double u[3], v[3];
  } cases[] = {
      {"a quarter turn", {0, 1, 0}, {-1, 0, 0}},
      {"turned by 30 degrees, two units a pixel", {2 * c30, 2 * s30, 0}, {-2 * s30, 2 * c30, 0}},
      {"mirrored: rows going down", {1, 0, 0}, {0, -1, 0}},
      {"mirrored and turned", {0, 1, 0}, {1, 0, 0}},
      {"slanted", {1, 0, 0}, {0.5, 1, 0}},
  };
  for (const Case& c : cases) {
    ClipRecord r;
    set_rect_clip(r, 0, 0, 100, 50, 50);
    const double pixels[2] = {100, 50};
    double width = 0, height = 0;
    int32_t pw = 0, ph = 0;
    transform_image_clip(r, pixels, c.u, c.v, width, height, pw, ph);
    EXPECT_NEAR(width, 100 * std::hypot(c.u[0], c.u[1]), 1e-9) << c.what;
    EXPECT_NEAR(height, 50 * std::hypot(c.v[0], c.v[1]), 1e-9) << c.what;
    // (0, 50) (0, 0) (100, 0) (100, 50): the upper-left, lower-left,
    // lower-right and upper-right corners of the picture.
    const std::pair<double, double> corners[4] = {{50 * c.v[0], 50 * c.v[1]},
                                                  {0, 0},
                                                  {100 * c.u[0], 100 * c.u[1]},
                                                  {100 * c.u[0] + 50 * c.v[0], 100 * c.u[1] + 50 * c.v[1]}};
    ASSERT_EQ(r.vertices.size(), 5u) << c.what;
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(r.vertices[i].first, corners[i].first, 1e-9) << c.what << " corner " << i;
      EXPECT_NEAR(r.vertices[i].second, corners[i].second, 1e-9) << c.what << " corner " << i;
    }
  }
}

TEST_F(RasterImages, BoundsOfATurnedRectangle) {
  double x0, y0, x1, y1;
  rotated_image_bounds(100, 50, radians(90), x0, y0, x1, y1);
  EXPECT_NEAR(x0, -50, 1e-9);
  EXPECT_NEAR(x1, 0, 1e-9);
  EXPECT_NEAR(y1, 100, 1e-9);
  rotated_image_bounds(10, 10, radians(45), x0, y0, x1, y1);
  EXPECT_NEAR(x0, -std::sqrt(50.0), 1e-9);
  EXPECT_NEAR(y1, std::sqrt(200.0), 1e-9);
  EXPECT_NEAR(fold_angle_180(370), 10, 1e-9);
  EXPECT_NEAR(fold_angle_180(-30), 150, 1e-9);
}

TEST_F(RasterImages, FindingImageFiles) {
  const std::string drawing = tmp_.write("plans/site.dxf", "x");
  tmp_.write("plans/logo.bmp", "x");
  tmp_.write("plans/Photo.JPG", "x");
  std::snprintf(dxf_file_name, sizeof dxf_file_name, "%s", drawing.c_str());
  reset_raster_images();
  std::string found;
  // No extension: the first kind beside the drawing (no .tif here).
  EXPECT_EQ(find_image_file("c:\\old\\logo", found), 1);
  EXPECT_EQ(found, tmp_.file("plans/logo.bmp"));
  // A "\" path of another machine, found beside the drawing without regard
  // to case.
  EXPECT_EQ(find_image_file("D:\\scans\\photo.jpg", found), 1);
  EXPECT_EQ(found, tmp_.file("plans/Photo.JPG"));
  // A missing image is asked for once.
  trace_.take();
  EXPECT_EQ(find_image_file(".\\gone.jpg", found), 0);
  EXPECT_EQ(find_image_file(".\\gone.jpg", found), 0);
  EXPECT_EQ(count_of(trace_.take(), "Could not find Raster Image"), 1u);
  EXPECT_EQ(reader_fakes.help_context, 0);
  // An image located before in this read is found again by its name.
  remember_located_image("x:\\elsewhere\\other.png", tmp_.file("plans/logo.bmp"));
  EXPECT_EQ(find_image_file("y:\\OTHER.PNG", found), 1);
  EXPECT_EQ(found, tmp_.file("plans/logo.bmp"));
}

// A run that nobody watches meets a missing image: it asks nothing, opens
// no locate dialog, writes one line naming the image and goes on without it.
TEST_F(RasterImages, AnUnattendedRunGoesOnWithoutAMissingImage) {
  const std::string drawing = tmp_.write("plans/site.dxf", "x");
  std::snprintf(dxf_file_name, sizeof dxf_file_name, "%s", drawing.c_str());
  reset_raster_images();
  reader_fakes.chosen_file = tmp_.write("elsewhere/gone.jpg", "x");
  set_unattended_message_boxes(true, nullptr);
  const int32_t lines = unattended_lines_written();
  std::string found;
  EXPECT_EQ(find_image_file(".\\gone.jpg", found), 0);
  EXPECT_EQ(find_image_file(".\\gone.jpg", found), 0);
  set_unattended_message_boxes(false, nullptr);
  reader_fakes.chosen_file.clear();
  EXPECT_TRUE(reader_fakes.dialog_titles.empty());
  EXPECT_EQ(unattended_lines_written(), lines + 1) << "asked once, as a watched run is";
  const std::string trace = trace_.take();
  EXPECT_EQ(count_of(trace, "Could not find Raster Image"), 0u);
  EXPECT_EQ(count_of(trace, "Raster image .\\GONE.JPG was not found: the drawing is shown without it."), 1u);
}

TEST_F(RasterImages, RasterFileOpenedAsTheDrawing) {
  ASSERT_EQ(init(), 0);
  const size_t before = clip_records().size();
  const double corners[8] = {0, 0, 100, 0, 100, 50, 0, 50};
  int32_t flags = 1;
  add_raster_image_record(corners, flags);
  ASSERT_EQ(clip_records().size(), before + 1);
  const ClipRecord& r = clip_records().back();
  EXPECT_EQ(r.vertices.size(), 5u);
  EXPECT_EQ(r.vertices.back(), r.vertices.front());
  EXPECT_EQ(r.inverted, 1);
  EXPECT_EQ(r.display, 1);
  EXPECT_EQ(image_frame_switch, 0);
  EXPECT_TRUE(has_layer("IMAGE_CLIP"));
  const auto& log = reader_fakes.log;
  EXPECT_NE(std::find(log.begin(), log.end(), "DXFIN_LWPOLYLINE 6 1 (0,0) (100,0) (100,50) (0,50) (0,0) (0,0)"),
            log.end());
  image_frame_switch = 1;
}

TEST_F(RasterImages, SearchBitmapsThreeShowsNoneAndAsksNothing) {
  const std::string old_user = user_ini_path();
  set_user_ini_path(tmp_.write("work/vtuser.ini", "[Prefs]\nSearchBitmaps=3\n"));
  const auto items = walk(images_drawing());
  set_user_ini_path(old_user);
  ASSERT_FALSE(items.empty());
  const std::string trace = trace_.take();
  EXPECT_EQ(raster_read.shown, 0);
  EXPECT_EQ(count_of(trace, "Could not find Raster Image"), 0u);
  EXPECT_TRUE(reader_fakes.dialog_titles.empty());
}

TEST_F(RasterImages, CorpusImagesFoundBesideTheDrawing) {
  const auto items = walk(images_drawing());
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items.back().item, ITYPE_ENDSEC);
  const std::string trace = trace_.take();
  // 60 IMAGE entities: all but the one of image4.jpg and the one whose
  // display is off (its frame alone is drawn) are shown.
  EXPECT_EQ(raster_read.images, 60);
  EXPECT_EQ(raster_read.shown, 58);
  EXPECT_EQ(count_of(trace, "Could not find Raster Image  '.\\IMAGE4.JPG'"), 1u);
  EXPECT_EQ(reader_fakes.missing_images, std::vector<std::string>{".\\image4.jpg"});
  std::string found;
  ASSERT_TRUE(find_located_image(".\\image2.png", found));
  EXPECT_EQ(std::filesystem::path(found).filename(), "IMAGE2.PNG");
  // Turned images are shown from their own file, turned as they are
  // painted: no turned copies are written.
  EXPECT_FALSE(std::filesystem::exists(std::string(get_workfile_dir()) + "~t"));
  EXPECT_TRUE(has_layer("IMAGE_FRAMES_ON"));
  EXPECT_FALSE(has_layer("IMAGE_CLIP"));
  // The last image (display properties 7: shown, clipped) is turned and
  // mirrored: clipped to its frame, 24 bits, placed by its own axes. None
  // of the display properties lands on the drawer's bits (the transparency
  // bit once printed the image as its negative).
  EXPECT_EQ(staged_image.flags,
            image_flag::kClipped + image_flag::kOwnAxes + image_flag::kMirrored + 24 * 512);
  EXPECT_NE(staged_image.path.find("image1"), std::string::npos);
  EXPECT_NE(staged_image.rotation, 0.0);
}

TEST_F(RasterImages, FramesOnImageClipWhenTurnedOff) {
  const std::string path = images_drawing();
  EXPECT_EQ(init(), 0);
  EXPECT_EQ(open(path), 0);
  EXPECT_EQ(read_header_and_tables(), 0);
  image_frame_switch = 0;
  walk_entities(false);
  EXPECT_TRUE(has_layer("IMAGE_CLIP"));
  // The frame switch changes the frame's layer, not the image's flags.
  EXPECT_EQ(staged_image.flags,
            image_flag::kClipped + image_flag::kOwnAxes + image_flag::kMirrored + 24 * 512);
}

TEST_F(RasterImages, WipeoutOfTheCorpusBuildsItsPlaneAndFrame) {
  walk(corpus_file("dxf/ezdxf__wipeout_door.dxf"));
  const auto& log = reader_fakes.log;
  const auto wipeout = std::find_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("DXFIN_WIPEOUT", 0) == 0; });
  ASSERT_NE(wipeout, log.end());
  EXPECT_TRUE(has_layer("WIPEOUT_FRAMES"));
  EXPECT_GT(raster_read.wipeouts, 0);
  // The plane's point list closes on its first point.
  std::vector<std::string> words;
  for (size_t at = 0, next; at < wipeout->size(); at = next + 1) {
    next = wipeout->find(' ', at);
    if (next == std::string::npos) next = wipeout->size();
    words.push_back(wipeout->substr(at, next - at));
  }
  ASSERT_GE(words.size(), 4u);
  EXPECT_EQ(words[1], words.back());
}

}  // namespace
