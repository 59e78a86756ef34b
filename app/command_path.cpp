/*
 * Carries a command's codes from the place where it is chosen to the dispatchers that act on it,
 * one code per read. A menu identifier is looked up in a constant table and its codes go out with
 * a frame event, so the shared command_path is not changed at that moment. Later restore_menu_path
 * copies the codes in and rewinds the read position. Each read then uses up one code, so readers
 * must ask in the stored order, and a second reader of the same path has to rewind first.
 */
#include "app/command_path.h"

#include <algorithm>
#include <iterator>

#include "app/frame_events.h"
#include "runtime/upcalls.h"

CommandPath command_path;

namespace {
// Group codes.
constexpr int32_t kFile = 10, kEdit = 102, kView = 105, kImage = 110, kSettings = 120, kMarkup = 125,
                  kMeasure = 126, kQa = 128, kInquire = 140, kHelp = 150;

// One table row. A sub_item of 0 marks an item that has no third level; the fourth code has no
// column because menu_id_to_path passes 0 for it.
struct MenuPath {
  int32_t id, group, item, sub_item;
};
// The path of every main-menu item.
constexpr MenuPath kMenuPaths[] = {
    {100, kFile, 10, 0},       {101, kFile, 20, 0},       {102, kFile, 21, 0},       {103, kFile, 22, 0},
    {104, kFile, 25, 0},       {105, kFile, 27, 0},       {106, kFile, 40, 0},       {107, kFile, 50, 0},
    {108, kFile, 60, 0},       {109, kFile, 120, 0},      {110, kFile, 125, 0},      {111, kFile, 160, 0},
    {112, kFile, 165, 0},      {113, kFile, 140, 0},      {114, kFile, 141, 0},      {115, kFile, 142, 0},
    {116, kFile, 143, 0},      {117, kFile, 144, 0},      {118, kFile, 145, 0},      {119, kFile, 146, 0},
    {120, kFile, 147, 0},      {121, kFile, 148, 0},      {122, kFile, 149, 0},      {123, kFile, 170, 0},
    {124, kEdit, 10, 0},       {125, kEdit, 50, 20},      {126, kEdit, 50, 30},      {127, kEdit, 50, 40},
    {128, kEdit, 50, 45},      {129, kEdit, 50, 50},      {130, kEdit, 60, 0},       {131, kEdit, 70, 0},
    {132, kEdit, 80, 0},       {133, kView, 5, 10},       {134, kView, 5, 20},       {135, kView, 5, 30},
    {136, kView, 5, 40},       {137, kView, 5, 50},       {138, kView, 10, 0},       {139, kView, 15, 0},
    {140, kView, 20, 0},       {141, kView, 30, 0},       {142, kView, 40, 0},       {143, kView, 45, 0},
    {144, kView, 50, 0},       {145, kView, 52, 0},       {146, kView, 54, 0},       {147, kView, 55, 10},
    {148, kView, 55, 20},      {149, kView, 55, 30},      {150, kView, 58, 0},       {151, kView, 60, 0},
    {152, kView, 65, 0},       {153, kView, 70, 0},       {154, kView, 80, 0},       {155, kView, 90, 0},
    {156, kImage, 10, 0},      {157, kImage, 25, 0},      {158, kImage, 30, 0},      {159, kImage, 40, 0},
    {160, kImage, 60, 0},      {161, kSettings, 10, 0},   {162, kSettings, 20, 0},   {163, kSettings, 33, 0},
    {164, kSettings, 23, 0},   {165, kSettings, 24, 0},   {166, kSettings, 26, 0},   {167, kSettings, 30, 0},
    {168, kSettings, 40, 0},   {169, kSettings, 59, 0},   {170, kMarkup, 10, 0},     {171, kMarkup, 20, 0},
    {172, kMarkup, 30, 0},     {173, kMarkup, 40, 0},     {174, kMarkup, 42, 10},    {175, kMarkup, 42, 20},
    {176, kMarkup, 42, 30},    {177, kMarkup, 48, 0},     {178, kMarkup, 50, 0},     {179, kMarkup, 55, 0},
    {180, kMarkup, 60, 0},     {181, kMarkup, 70, 0},     {182, kMarkup, 75, 0},     {183, kMarkup, 80, 0},
    {184, kMarkup, 90, 0},     {185, kMarkup, 100, 0},    {186, kMarkup, 110, 0},    {187, kMeasure, 104, 0},
    {188, kMeasure, 106, 0},   {189, kMeasure, 108, 0},   {190, kMeasure, 109, 0},   {191, kMeasure, 110, 0},
    {192, kMeasure, 115, 0},   {193, kMeasure, 125, 0},   {194, kMeasure, 130, 0},   {195, kQa, 20, 0},
    {196, kQa, 24, 0},         {197, kQa, 25, 0},         {198, kQa, 30, 0},         {199, kQa, 35, 0},
    {200, kQa, 40, 0},         {201, kQa, 60, 0},         {202, kQa, 70, 0},         {203, kInquire, 10, 0},
    {204, kInquire, 130, 0},   {205, kInquire, 145, 0},   {206, kInquire, 150, 0},   {207, kInquire, 190, 0},
    {208, kInquire, 210, 0},   {209, kInquire, 220, 0},   {210, kInquire, 235, 0},   {211, kInquire, 238, 0},
    {212, kInquire, 240, 0},   {213, kInquire, 280, 0},   {214, kInquire, 300, 0},   {215, kHelp, 10, 0},
    {216, kHelp, 20, 0},       {217, kHelp, 40, 0},       {220, kHelp, 130, 0},      {221, kHelp, 140, 0},
    {222, kHelp, 150, 0},
};
}  // namespace

// Leaves codes[6] and the read position as they are, so rewind_menu_path is still needed before
// reading from the start.
void clear_command_path() {
  std::fill(command_path.codes, command_path.codes + 6, 0);
}

// The id travels twice, as the event's identifier and as the first code, so the first read after a
// restore gives the id and the second the group.
void set_menu_path(int32_t id, int32_t group, int32_t item, int32_t sub_item, int32_t fourth) {
  const int32_t codes[5] = {id, group, item, sub_item, fourth};
  record_command_event(frame_window(), id, codes);
}

// Reading codes[6] moves the position to 7; from there each call returns 0 and the position stays.
// A stored code can be 0 too, so a 0 alone does not tell the caller that the path has ended.
int32_t next_menu_path_code() {
  if (command_path.position < 0 || command_path.position > 6) return 0;
  return command_path.codes[command_path.position++];
}

void rewind_menu_path() { command_path.position = 0; }

// Slots 5 and 6 keep their earlier values, since a queued path has five codes.
void restore_menu_path(const int32_t path[5]) {
  std::copy(path, path + 5, command_path.codes);
  command_path.position = 0;
}

// Bits above the low 16 are dropped before the search: 0x1007C becomes 124, which queues the codes
// 124, 102, 10, 0, 0. An identifier without a row, such as 218, returns 0 and queues nothing.
int32_t menu_id_to_path(int32_t command) {
  const int32_t id = command & 0xffff;
  auto it = std::find_if(std::begin(kMenuPaths), std::end(kMenuPaths), [id](const MenuPath& p) { return p.id == id; });
  if (it == std::end(kMenuPaths)) return 0;
  set_menu_path(id, it->group, it->item, it->sub_item, 0);
  return 1;
}
