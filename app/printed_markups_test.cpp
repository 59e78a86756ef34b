// A drawing's saved mark-ups are printed with it: the edit file beside the
// drawing, saved from the window, comes back when "/pdf" opens the drawing
// without a window, and the PDF page shows the mark-ups where the drawing's
// image save shows them.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcessEnvironment>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/testing/ink_compare.h"
#include "app/testing/markup_edits_fixture.h"
#include "app/testing/program_process.h"
#include "database/layer_table.h"
#include "database/pen_words.h"
#include "database/testing/entity_builders.h"
#include "documents/open_document.h"
#include "documents/upcalls.h"
#include "markup/edits_folders.h"

namespace {

class PrintedMarkups : public MarkupEditsTest {
 protected:
  // A DXF drawing of a frame 300 x 100 (a closed polyline) with nothing
  // inside it.
  std::string frame_drawing(const std::string& name) {
    const std::string path = tmp_.file("drawings/" + name);
    std::ofstream(path) << "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n"
                           "10\n0\n20\n0\n10\n300\n20\n0\n10\n300\n20\n100\n10\n0\n20\n100\n0\nENDSEC\n0\nEOF\n";
    return path;
  }

  // Mark-up lines drawn over a new frame drawing in the window's engine, saved
  // into edits folder FOLDER (-1: beside the drawing) and the drawing closed;
  // then the drawing printed with "/pdf" and saved as a picture by the
  // program, and the page compared with the picture.
  void print_and_save_with_markups(int32_t folder) {
    const std::string title = "frame" + std::to_string(folder + 1);
    const std::string drawing = frame_drawing(title + ".dxf");
    const std::string edits = folder < 0 ? tmp_.file("drawings/" + title + "_dxf.vtm")
                                         : tmp_.file("work/edits/" + title + "_dxf.vtm");
    if (folder >= 0) load_edits_folders();  // else no folders: the edits go beside the drawing
    ASSERT_EQ(open_document_file(drawing), 0);
    int32_t markup = 0;
    ADD_MARKUP_LAYER(markup);
    const double lines[][4] = {{20, 50, 280, 50}, {150, 10, 150, 90}, {20, 20, 280, 80}};
    for (const auto& l : lines) build::line(build::point(l[0], l[1]), build::point(l[2], l[3]), markup);
    STO_IDX_MARKUPS_FOLDER(folder);
    ASSERT_NO_FATAL_FAILURE(save_edits_and_close(edits));

    const QProcessEnvironment env = private_program_environment(tmp_);
    const std::string cwd = tmp_.file("drawings");
    const QString file = QString::fromStdString(drawing);
    ASSERT_EQ(run_program_to_end(env, cwd, {"/h", "/ne", "/pdf", file}), 0);
    ASSERT_EQ(run_program_to_end(env, cwd, {"/h", "/ne", "/s=png", "/sz=1000x700", file}), 0);
    const QImage picture(QString::fromStdString(tmp_.file("drawings/" + title + ".png")));
    ASSERT_FALSE(picture.isNull());
    // The picture shows the mark-ups: ink where the mark-up lines cross in
    // the middle of the frame, the middle of the picture.
    int inked = 0;
    for (int dy = -3; dy <= 3; ++dy)
      for (int dx = -3; dx <= 3; ++dx)
        inked += picture.pixel(picture.width() / 2 + dx, picture.height() / 2 + dy) != picture.pixel(2, 2);
    EXPECT_GT(inked, 4) << "no mark-up in the middle of the picture";
    const InkAgreement a = compare_page_with_picture(tmp_.file("drawings/" + title + ".pdf"), 0, picture);
    ASSERT_EQ(a.trouble, "");
    EXPECT_GE(a.picture_in_page, 0.97) << "ink " << a.picture_ink << " / " << a.page_ink;
    EXPECT_GE(a.page_in_picture, 0.97) << "ink " << a.picture_ink << " / " << a.page_ink;
  }
};

// Mark-up lines across the inside of the frame, saved from the window into
// the user's edits folder (where edits go unless set otherwise) or beside
// the drawing, print in "/pdf" and show in the image save: without them the
// page and the picture lack about half their ink. (A command-line run works
// in a private work folder of its own; the edits folders stay the user's.)
TEST_F(PrintedMarkups, SavedMarkupsPrintInAPdfMadeFromTheCommandLine) {
  for (const int32_t folder : {-1, 0}) {
    SCOPED_TRACE(folder == 0 ? "in the user's edits folder" : "beside the drawing");
    ASSERT_NO_FATAL_FAILURE(print_and_save_with_markups(folder));
  }
}

}  // namespace
