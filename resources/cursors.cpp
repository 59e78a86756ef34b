/*
 * Keeps a small fixed set of cursor pictures as text rows and looks one up by name. The table is
 * constant and built into the program, so a lookup copies nothing: it returns a pointer into the
 * table, which stays valid for the whole run and must not be freed.
 */
#include "resources/cursors.h"

#include <strings.h>

namespace {
// The two numbers after the name are the hot spot, column then row, counted from 0: for "pen", 1
// and 14 name the single '#' in row 14, the pencil's point. The rows of "nocursor" are empty
// strings, not 16 blanks, so code that reads a row must stop at its end.
const CursorPicture kCursorPictures[] = {
    {"nocursor", 0, 0, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""}},
    // A pencil, its point at the bottom left.
    {"pen", 1, 14,
     {"           ###  ",
      "          #...# ",
      "         #.#...#",
      "        #...#.# ",
      "       #...#.#  ",
      "      #...#.#   ",
      "     #...#.#    ",
      "    #...#.#     ",
      "   #...#.#      ",
      "  #...#.#       ",
      "  #..#.#        ",
      " #.#.##         ",
      " #..##          ",
      " ###            ",
      " #              ",
      "                "}},
    // A pipette that picks the properties of an entity, its tip at the bottom left.
    {"match", 1, 14,
     {"            ##  ",
      "           ####.",
      "          ######",
      "        ..#####.",
      "        .#...##.",
      "       #.#.#.#  ",
      "      #...#.#   ",
      "     #...#.     ",
      "    #...#.      ",
      "   #...#.       ",
      "  #...#.        ",
      "  #..#.         ",
      " #..#.          ",
      " ##.            ",
      " #              ",
      "                "}},
    // An open hand (pan mode).
    {"hand", 8, 8,
     {"       ##       ",
      "   ## #..###    ",
      "  #..##..#..#   ",
      "  #..##..#..# # ",
      "   #..#..#..##.#",
      "   #..#..#..#..#",
      " ## #.......#..#",
      "#..##..........#",
      "#...#.........# ",
      " #............# ",
      "  #...........# ",
      "  #..........#  ",
      "   #.........#  ",
      "    #.......#   ",
      "     #......#   ",
      "     #......#   "}},
    // A closed hand (dragging the view).
    {"drag", 8, 8,
     {"                ",
      "                ",
      "                ",
      "    ## ## ##    ",
      "   #..#..#..##  ",
      "   #.........#.#",
      "    #..........#",
      "   ##..........#",
      "  #...........# ",
      "  #...........# ",
      "   #..........# ",
      "   #.........#  ",
      "    #........#  ",
      "     #......#   ",
      "     #......#   ",
      "                "}},
};
}  // namespace

const CursorPicture* find_cursor_picture(const char* name) {
  // Case is ignored, so "HAND" finds "hand", and the first match wins. The name must not be null,
  // since strcasecmp reads it.
  for (const CursorPicture& p : kCursorPictures)
    if (strcasecmp(p.name, name) == 0) return &p;
  return nullptr;
}
