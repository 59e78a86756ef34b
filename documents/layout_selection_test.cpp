// The layout, page and named-view lists: their order, stepping without a
// list, the dialogs driven headless (where they open, what OK, Cancel and a
// double click give) and the named view of "/zv=".
#include "documents/layout_selection.h"

#include <gtest/gtest.h>

#include "documents/layouts_pages.h"
#include "documents/menu_commands.h"
#include "documents/session_list.h"
#include "documents/window_title.h"
#include "documents/testing/session_fixture.h"
#include "documents/frame_services.h"
#include "documents/zoom_switches.h"
#include "dwgread/layouts.h"
#include "files/upcalls.h"
#include "graphics/view_window.h"
#include "runtime/testing/trace_capture.h"
#include "views/named_views.h"
#include <QMouseEvent>
#include <QWidget>
// Qt last: its keyword macros clash with engine field names.
#include "documents/testing/list_dialog_driver.h"

namespace {

// None of the paper handles made from kPaper (0x21, 0x22, 0x23) may equal kModel, because
// model_block is the only thing that marks a record as model space here.
constexpr dwgkit::Handle kModel = 0x1F, kPaper = 0x20;

LayoutRecord record(const char* name, dwgkit::Handle block, int32_t tab_order, int32_t number) {
  LayoutRecord r;
  r.name = name;
  r.block_handle = block;
  r.tab_order = tab_order;
  r.number = number;
  return r;
}

// Records in file order: a layout of tab order 2, the model, two layouts
// sharing tab order 1.
DrawingLayouts four_layouts(int32_t slot) {
  DrawingLayouts e;
  e.slot = slot;
  e.model_block = kModel;
  // The position in this list is the value the tests expect: 0 is Sheet B, 1 the model, 2 Sheet A,
  // 3 Sheet C. Inserting or moving a record changes the expected numbers throughout.
  e.layouts = {record("Sheet B", kPaper + 1, 2, 3), record("Model", kModel, 0, 0),
               record("Sheet A", kPaper + 2, 1, 1), record("Sheet C", kPaper + 3, 1, 2)};
  return e;
}

std::vector<int32_t> values_of(const std::vector<LayoutEntry>& order) {
  std::vector<int32_t> v;
  for (const LayoutEntry& e : order) v.push_back(e.value);
  return v;
}

TEST(LayoutOrder, ModelFirstThenTabOrderWithEqualOnesInRecordOrder) {
  const std::vector<LayoutEntry> order = layout_display_order(four_layouts(1));
  // Records 2 and 3 share tab order 1 and keep their file order, and tab order 2 puts record 0
  // last. The model record appears as -1, not as its index 1.
  EXPECT_EQ(values_of(order), (std::vector<int32_t>{-1, 2, 3, 0}));
  EXPECT_EQ(order[0].name, "Model");
  EXPECT_EQ(order[1].name, "Sheet A");
  EXPECT_EQ(order[2].name, "Sheet C");
  // Stepping round: past the last layout comes model space, before model
  // space the last layout; an unlisted value starts at the first entry.
  EXPECT_EQ(step_layout(order, 0, 1), -1);
  EXPECT_EQ(step_layout(order, -1, -1), 0);
  EXPECT_EQ(step_layout(order, 2, 1), 3);
  EXPECT_EQ(step_layout(order, 3, -1), 2);
  EXPECT_EQ(step_layout(order, 9, 1), -1);

  // Without a model record model space is still listed first.
  DrawingLayouts paper_only = four_layouts(1);
  // Erasing record 1 moves Sheet A and Sheet C down to indexes 1 and 2, so the expected values
  // become -1, 1, 2, 0.
  paper_only.layouts.erase(paper_only.layouts.begin() + 1);
  const std::vector<LayoutEntry> listed = layout_display_order(paper_only);
  EXPECT_EQ(values_of(listed), (std::vector<int32_t>{-1, 1, 2, 0}));
  // No record supplies this name any more, so the list itself must provide it.
  EXPECT_EQ(listed[0].name, "Model");
}

// Gives each test one open drawing and a visible view window at a known place. The view window,
// the named-view count and the zoom switch are shared state outside the fixture, so TearDown puts
// them back for the next test.
class LayoutSelection : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    ASSERT_EQ(add("plan.dwg"), 0);
    // The slot can only be read once add() has made the drawing the current history entry.
    slot_ = slot_at(session_list.hist_current);
    view_ = std::make_unique<ReleaseCounter>();
    // The corner test measures the dialog against this window, so it needs a fixed size and has to
    // be shown.
    view_->setGeometry(100, 80, 400, 300);
    view_->show();
    set_view_window(view_.get());
    set_dialog_no_corner(0);
    set_named_view_count(0);
  }
  void TearDown() override {
    // The registered pointer is cleared before the widget is destroyed; the other way round it
    // would dangle in between.
    set_view_window(nullptr);
    view_.reset();
    set_named_view_count(0);
    zoom_switch = ZoomSwitch{};
    SessionTest::TearDown();
  }
  // Appends without replacing. A test that wants another entry for the same slot has to empty the
  // table first.
  void with_layouts(DrawingLayouts e) { layout_table.push_back(std::move(e)); }
  static void store_view(int32_t n, const char* name) {
    double values[10] = {10.0 * n, 0.0, 5.0, 1.0, 0, 0, 1, 0, 0, 0};
    FixedText<56> text(name);
    STORE_VIEW(n, values, text);
    // The count becomes n, so views have to be stored as 1, 2, 3 in that order; storing a lower
    // number later would cut the list short.
    set_named_view_count(n);
  }

  // A view window that counts the button releases it gets.
  struct ReleaseCounter : QWidget {
    void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
    int releases = 0;
  };
  std::unique_ptr<ReleaseCounter> view_;
  int32_t slot_ = 0;
};

TEST_F(LayoutSelection, OneLayoutShowsNoListAndSteppingGoesRoundThroughModelSpace) {
  DrawingLayouts one;
  one.slot = slot_;
  one.layouts = {record("Layout1", kPaper, 0, 1)};
  with_layouts(one);
  {
    ListDialogDriver never(ListDialogDriver::choose(-1, 2));
    // With a single record each mode must hand back the value it was given, here record 0.
    for (int32_t mode : {0, 1, 2, 3}) EXPECT_EQ(select_layout(0, mode, 0), 0) << mode;
    EXPECT_FALSE(never.shown.shown);
  }
  // The one-layout entry belongs to the same slot, so it has to go before the four-layout entry is
  // added.
  layout_table.clear();
  with_layouts(four_layouts(slot_));
  EXPECT_EQ(select_layout(0, 2, 0), -1) << "past the last layout: model space";
  // In display order -1, 2, 3, 0 the entry after model space is record 2 (Sheet A), and the one
  // before it wraps to record 0 (Sheet B).
  EXPECT_EQ(select_layout(-1, 2, 0), 2);
  EXPECT_EQ(select_layout(-1, 3, 0), 0);
}

TEST_F(LayoutSelection, TheLayoutListOpensInTheViewsCornerAndGivesTheChoice) {
  with_layouts(four_layouts(slot_));
  ListDialogDriver pick(ListDialogDriver::choose(2));
  // Row 2 of the list is Sheet C, which is record 3. The current value 2 is Sheet A, hence the
  // selected row 1 below.
  EXPECT_EQ(select_layout(2, 0, 0), 3);
  EXPECT_EQ(pick.shown.caption, "Select Layout");
  EXPECT_EQ(pick.shown.rows, (std::vector<std::string>{"Model", "Sheet A", "Sheet C", "Sheet B"}));
  EXPECT_EQ(pick.shown.selected, 1) << "the current layout is selected";
  // The lower right corner of the view in screen coordinates; the list's right and bottom edges
  // must lie 15 pixels inside it.
  const QPoint corner = view_->mapToGlobal(QPoint(view_->width(), view_->height()));
  EXPECT_EQ(pick.shown.geometry.x() + pick.shown.geometry.width(), corner.x() - 15);
  EXPECT_EQ(pick.shown.geometry.y() + pick.shown.geometry.height(), corner.y() - 15);

  // From the menu (mode 1) the list stays where the window system puts it;
  // Cancel keeps the layout.
  ListDialogDriver cancel(ListDialogDriver::choose(0, 2));
  EXPECT_EQ(select_layout(3, 1, 0), 3);
  EXPECT_TRUE(cancel.shown.shown);
  EXPECT_NE(cancel.shown.geometry.x() + cancel.shown.geometry.width(), corner.x() - 15);
  EXPECT_EQ(dialog_no_corner(), 0) << "the corner rule holds again afterwards";
}

TEST_F(LayoutSelection, ADoubleClickChoosesAndLeavesNoButtonReleaseForTheView) {
  // Sends the events straight to the list's viewport, aimed at the middle of row 1. The sequence
  // stops at the double click, without the release that ends a real one; the driver callback
  // supplies that release separately.
  auto double_click = [](QDialog*, QListWidget* list) {
    QWidget* target = list->viewport();
    const QPointF at = list->visualItemRect(list->item(1)).center();
    const QPointF global = target->mapToGlobal(at);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
                              QEvent::MouseButtonDblClick}) {
      QMouseEvent event(type, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(target, &event);
    }
  };
  // The final release reaches the view after the list has closed.
  ListDialogDriver pick([this, double_click](QDialog* d, QListWidget* list) {
    // Posting queues the release instead of delivering it, so it is still pending when the double
    // click closes the list. The queue takes ownership of the event.
    QCoreApplication::postEvent(view_.get(), new QMouseEvent(QEvent::MouseButtonRelease, QPointF(5, 5),
                                                             QPointF(105, 85), Qt::LeftButton, Qt::NoButton,
                                                             Qt::NoModifier));
    double_click(d, list);
  });
  // Row 1 stands for page 2, since rows count from 0 and pages from 1.
  EXPECT_EQ(select_page(0, 1, 3), 2);
  // Delivers whatever is still queued; without this the count would be 0 even if the release were
  // let through.
  QCoreApplication::processEvents();
  EXPECT_EQ(view_->releases, 0);

  // A release after OK is the view's own.
  ListDialogDriver ok(ListDialogDriver::choose(2));
  EXPECT_EQ(select_page(0, 1, 3), 3);
  QCoreApplication::postEvent(view_.get(), new QMouseEvent(QEvent::MouseButtonRelease, QPointF(5, 5),
                                                           QPointF(105, 85), Qt::LeftButton, Qt::NoButton,
                                                           Qt::NoModifier));
  QCoreApplication::processEvents();
  EXPECT_EQ(view_->releases, 1);
}

TEST_F(LayoutSelection, ThePageListShowsEveryPageAndCancelKeepsTheCurrentOne) {
  ListDialogDriver cancel(ListDialogDriver::choose(0, 2));
  // The driver is given row 0 and then cancels, so getting 3 back shows that the row picked is
  // ignored. Page 3 is preselected as row 2.
  EXPECT_EQ(select_page(0, 3, 4), 3);
  EXPECT_EQ(cancel.shown.caption, "Select Page");
  EXPECT_EQ(cancel.shown.rows, (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(cancel.shown.selected, 2);
}

TEST_F(LayoutSelection, LayoutQueriesOfTheSessionAndThePrintRun) {
  // Starts at a value no query returns here, so that the -1 below is known to have been written.
  int32_t current = 9;
  EXPECT_EQ(drawing_layout_info(slot_, current), 0);
  EXPECT_EQ(current, -1);
  EXPECT_EQ(any_drawing_has_layouts(0), 0);
  with_layouts(four_layouts(slot_));
  // Bit 2 of the flags means paper space is shown. Layout number 2 maps to record 3, so the query
  // must report 3 and not the number.
  session_list.slot_flags[slot_] = 3;
  session_list.current_layout[slot_] = 2;
  session_list.layout_index[slot_][layout_number_index(2)] = 3;
  EXPECT_EQ(drawing_layout_info(slot_, current), 4);
  EXPECT_EQ(current, 3);
  EXPECT_EQ(any_drawing_has_layouts(0), 1);
  DrawingLayouts two = four_layouts(slot_);
  two.layouts.resize(2);
  layout_table = {two};
  EXPECT_EQ(any_drawing_has_layouts(0), 0) << "two layouts are model and one sheet";
  EXPECT_EQ(any_drawing_has_layouts(1), 1);

  // The layout numbers in list order, model space first unless skipped.
  layout_table = {four_layouts(slot_)};
  for (int32_t skip : {0, 1}) {
    std::vector<int32_t> numbers;
    int32_t position = 0;
    // position is advanced by the call, and -3 ends the run. The values are the records' number
    // fields: Sheet A 1, Sheet C 2, Sheet B 3.
    for (int32_t n; (n = next_drawing_layout(slot_, position, skip)) != -3;) numbers.push_back(n);
    EXPECT_EQ(numbers, skip ? (std::vector<int32_t>{1, 2, 3}) : (std::vector<int32_t>{-1, 1, 2, 3}));
    EXPECT_EQ(next_drawing_layout(slot_, position, skip), -3) << "nothing left past the end";
  }
}

TEST_F(LayoutSelection, NamedViewsAreFoundWithoutCaseAndAMissingOneIsNeverShown) {
  EXPECT_EQ(find_named_view("FRONT"), 0) << "no views: the count";
  store_view(1, "Top");
  store_view(2, "Front");
  // The search result counts from 0, whereas views are stored and shown from 1: Front is stored as
  // 2, found as 1, and is current view 2 below.
  EXPECT_EQ(find_named_view("FRONT"), 1);
  EXPECT_EQ(find_named_view("front"), 1);
  EXPECT_EQ(find_named_view("SIDE"), 2);

  // Parsing the switch and moving to the view are separate steps.
  parse_zoom_switch("/zv=front");
  goto_named_view_arg();
  EXPECT_EQ(current_named_view(), 2);
  std::string title;
  current_layout_or_view_name(title);
  EXPECT_EQ(title, "Front") << "the title names the view shown";

  ScopedTraceCapture trace;
  parse_zoom_switch("/zv=side");
  goto_named_view_arg();
  EXPECT_EQ(current_named_view(), 2) << "a view the drawing lacks changes nothing";
  EXPECT_NE(trace.take().find("no named view \"SIDE\""), std::string::npos);
  // With two views stored the valid numbers are 1 and 2, so these lie just below, just above and
  // well below the range.
  for (int32_t outside : {0, 3, -1}) {
    set_pending_named_view(outside);
    goto_named_view();
    EXPECT_EQ(current_named_view(), 2) << outside;
  }
  EXPECT_EQ(parse_zoom_switch("/zv="), 0) << "an empty name is no switch";
}

TEST_F(LayoutSelection, TheNamedViewListIsSortedAndShowsTheChoice) {
  {
    ListDialogDriver never(ListDialogDriver::choose(-1, 2));
    select_named_view(1);
    EXPECT_FALSE(never.shown.shown) << "no named views: no list";
  }
  store_view(1, "Top");
  store_view(2, "Front");
  store_view(3, "Back");
  ListDialogDriver pick(ListDialogDriver::choose(2));  // "Top"
  select_named_view(0);
  EXPECT_EQ(pick.shown.caption, "Select Named View");
  EXPECT_EQ(pick.shown.rows, (std::vector<std::string>{"Back", "Front", "Top"}));
  // Rows are sorted by name but the result is the stored number: Top is the last row and yet view
  // 1.
  EXPECT_EQ(current_named_view(), 1);

  ListDialogDriver cancel(ListDialogDriver::choose(0, 2));
  select_named_view(1);
  EXPECT_EQ(cancel.shown.selected, 2) << "the view shown is selected";
  EXPECT_EQ(current_named_view(), 1) << "Cancel shows nothing new";
}

}  // namespace
