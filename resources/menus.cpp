/*
 * Turns a flat constant table into a menu bar and hands out the shortcuts that go with it.
 * create_menu_bar picks the table by name, and build walks it once, with a stack of open popups to
 * recover the nesting. The shortcuts are a separate table tied to the menu only by equal command
 * ids, so a command renumbered in one must be renumbered in the other. Nothing here reacts to a
 * command; an item just carries its id.
 */
#include "resources/menus.h"

#include <strings.h>

#include <QMenu>
#include <QMenuBar>

namespace {
// A menu as a list of entries: a popup opens a level, kEnd closes it, a
// separator has no text.
enum class Kind { kPopup, kItem, kSeparator, kEnd };
// For separators and ends, text is null and must not be read. The texts are string literals, so
// the table can be constexpr and the pointers stay valid for the whole run.
struct Entry {
  Kind kind;
  const char* text;
  int32_t id;
};
constexpr Entry popup(const char* text) { return {Kind::kPopup, text, 0}; }
constexpr Entry item(const char* text, int32_t id) { return {Kind::kItem, text, id}; }
constexpr Entry sep() { return {Kind::kSeparator, nullptr, 0}; }
// Each popup() needs its own end(). With one missing, the top-level menus after it would nest
// inside the unclosed popup; one too many would pop an empty stack.
constexpr Entry end() { return {Kind::kEnd, nullptr, 0}; }

// The main menu: items 100-222.
constexpr Entry kViewer[] = {
    popup("&File"),
    item("&Open\tCtrl+O", 100),
    item("Save &As", 101),
    item("Save as P&DF", 102),
    item("Save a &Copy", 103),
    sep(),
    item("Save &Markup Edits", 104),
    item("D&elete Markup Edits", 105),
    sep(),
    item("&Back\tAlt+Left", 106),
    item("&Forward\tAlt+Right", 107),
    sep(),
    item("&Recover", 108),
    sep(),
    item("&Print\tCtrl+P", 109),
    item("Email PDF", 110),
    sep(),
    item("C&lose", 111),
    item("Close A&ll", 112),
    sep(),
    item("&0", 113), item("&1", 114), item("&2", 115), item("&3", 116), item("&4", 117),
    item("&5", 118), item("&6", 119), item("&7", 120), item("&8", 121), item("&9", 122),
    sep(),
    item("E&xit", 123),
    end(),

    popup("&Edit"),
    item("&Find Text\tCtrl+F", 124),
    popup("&Text Touch up"),
    item("&Edit Text", 125),
    item("&Move Text", 126),
    item("&Copy Text", 127),
    item("&Delete Text", 128),
    item("Match &Properties", 129),
    end(),
    sep(),
    item("&Copy to Clipboard\tCtrl+C", 130),
    item("&Paste New Image\tCtrl+V", 131),
    sep(),
    item("P&references", 132),
    end(),

    popup("&View"),
    popup("&Go to"),
    item("&First Page", 133),
    item("&Previous Page", 134),
    item("&Next Page", 135),
    item("&Last Page", 136),
    item("P&age", 137),
    end(),
    sep(),
    item("Zoom &All", 138),
    item("Zoom &Limits", 139),
    item("Zoom &In (Box)", 140),
    item("Zoom In (&Factor)", 141),
    item("Zoom &Out (Factor)", 142),
    item("Fit Page &Width", 143),
    item("&Pan", 144),
    item("&Revert to Last View", 145),
    item("&Bitmap Normal View (1:1)", 146),
    sep(),
    popup("R&otate"),
    item("&90 counterclockwise", 147),
    item("&180", 148),
    item("9&0 clockwise", 149),
    end(),
    item("Plan View (&Top)", 150),
    item("&3D Views (Predefined)", 151),
    item("&Named View", 152),
    item("3D View (Arro&w Keys)", 153),
    item("3D View (Bo&x)", 154),
    sep(),
    item("R&edraw", 155),
    end(),

    popup("&Image"),
    item("&Fast Draw (Toggle)", 156),
    sep(),
    item("Smooth (&Light)", 157),
    item("Smooth (&Normal)", 158),
    item("Smooth (&Dark)", 159),
    sep(),
    item("&Invert", 160),
    end(),

    popup("&Settings"),
    item("&True Type Fonts", 161),
    item("Layout / Page &Selection", 162),
    item("&Points (Toggle)", 163),
    item("&Render", 164),
    item("&Black && White", 165),
    item("&White Background", 166),
    sep(),
    item("&Layers", 167),
    item("S&cale", 168),
    item("&Explode Blocks", 169),
    end(),

    popup("&Markup"),
    item("&Sketch", 170),
    item("Draw &Lines", 171),
    item("Draw &Arrow", 172),
    item("Draw &Box", 173),
    popup("Draw &Wipeout"),
    item("&Blot Out", 174),
    item("&Wipe Out", 175),
    item("&Show Wipeout Frames", 176),
    end(),
    sep(),
    item("&Move", 177),
    item("&Delete", 178),
    item("Delete A&ll", 179),
    sep(),
    item("Add Markup &Text", 180),
    item("&Edit Markup Text", 181),
    item("Move Markup Te&xt", 182),
    sep(),
    item("Markup La&yer", 183),
    item("Markup Se&ttings", 184),
    sep(),
    item("&Import", 185),
    item("E&xport", 186),
    end(),

    popup("M&easure"),
    item("&Dimension", 187),
    item("&Horizontal Dimension", 188),
    item("&Vertical Dimension", 189),
    sep(),
    item("&Path Length", 190),
    item("&Rectangular Area Tool", 191),
    item("P&olygon Area Tool", 192),
    sep(),
    item("&Styles / Pens", 193),
    item("Se&ttings / Calibrate", 194),
    end(),

    popup("&QA"),
    item("&Add QA Symbol", 195),
    item("Add/&Edit QA Attributes", 196),
    item("&Delete QA Symbol", 197),
    item("&Renumber", 198),
    item("&Move Single QA Symbol", 199),
    item("&Block Move", 200),
    sep(),
    item("E&xport Attributes", 201),
    item("QA &Settings", 202),
    end(),

    popup("&Inquire"),
    item("&Point", 203),
    item("Point &to Point", 204),
    item("&Entity", 205),
    sep(),
    item("&Line", 206),
    item("&Circle", 207),
    item("&Surface", 208),
    item("Te&xt", 209),
    item("&Block", 210),
    item("&Image / PDF", 211),
    item("C&urve", 212),
    item("&Attributes", 213),
    sep(),
    item("&Drawing Info", 214),
    end(),

    popup("&Help"),
    item("Vistrane &Help", 215),
    item("&User Defined Help", 216),
    item("&Forum", 217),
    sep(),
    item("&Next Layout", 220),
    item("&Previous Layout", 221),
    sep(),
    item("&About Vistrane", 222),
    end(),
};

// Accelerator table 100: the frame's shortcuts.
const std::vector<Accelerator> kAccelerators100 = {
    {"Ctrl+O", 100}, {"Ctrl+P", 109}, {"Alt+Left", 106}, {"Alt+Right", 107},
    {"Ctrl+F", 124}, {"Ctrl+C", 130}, {"Ctrl+V", 131}, {"F8", 163},
    {"Alt+F1", 216},  // the Help menu's second item, as its text shows
};
// Exists so that accelerator_table can return a reference for an unknown number; a temporary empty
// vector would dangle.
const std::vector<Accelerator> kNoAccelerators;

// N is deduced from the array, so the table needs no count or terminator; its last end() merely
// closes the last popup.
template <size_t N>
QMenuBar* build(const Entry (&entries)[N], QWidget* parent) {
  auto* bar = new QMenuBar(parent);
  // These pointers do not own the menus: each menu belongs to the bar or to the menu it was added
  // to, and goes with it.
  std::vector<QMenu*> open;  // the popups being filled, innermost last
  // For example, "&Edit" is added to the bar (depth 1) and "&Text Touch up" to it (depth 2), where
  // items 125-129 land. The first end() returns to depth 1, so item 130 goes into "&Edit" again;
  // the next end() empties the stack, and "&View" becomes a top-level menu.
  for (const Entry& e : entries) {
    switch (e.kind) {
      case Kind::kPopup: {
        QMenu* menu = open.empty() ? bar->addMenu(QString::fromUtf8(e.text))
                                   : open.back()->addMenu(QString::fromUtf8(e.text));
        open.push_back(menu);
        break;
      }
      case Kind::kItem: {
        // Items and separators are valid only inside a popup, because back() on an empty vector is
        // undefined.
        QAction* a = open.back()->addAction(QString::fromUtf8(e.text));
        // The id is the link from a triggered action back to its command; texts are for display
        // and may repeat, as "&Copy" parts do across menus.
        a->setData(e.id);
        break;
      }
      case Kind::kSeparator:
        open.back()->addSeparator();
        break;
      case Kind::kEnd:
        open.pop_back();
        break;
    }
  }
  return bar;
}
}  // namespace

QMenuBar* create_menu_bar(const char* name, QWidget* parent) {
  // The null test must come first, since strcasecmp needs a real string.
  if (name && strcasecmp(name, "VIEWER") == 0) return build(kViewer, parent);
  return nullptr;
}

// Both tables are filled during static initialisation, so this must not be called from the
// initialiser of a global in another source file. The returned reference is to the shared table,
// not a copy.
const std::vector<Accelerator>& accelerator_table(int32_t id) {
  return id == 100 ? kAccelerators100 : kNoAccelerators;
}
