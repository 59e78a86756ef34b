#pragma once
// The side toolbar down the frame's left edge: the toolbox set "Side
// Toolbar" docked into a host window 26 pixels wide, its buttons chosen by
// the customer edition and the permissions. And the customer edition itself,
// chosen by key "custom" of section "Run" of the program ini.
#include <cstdint>
#include <string>
#include <vector>

// The customer edition: 0 none, 1 "PELTAN", 2 "GPS", 3 "MURDAX",
// 4 "MURDAX_FILL", 5 "MURDAX_COORDS", 6 "TOSVELA".
extern int32_t side_toolbar_mode;
// Reads the edition (names matched without regard to case); no match leaves
// it unchanged. The edition ini is the program folder's "<custom>.ini".
void set_edition_from_ini();
// The edition of a "custom" value, 0 when none matches.
int32_t edition_of_name(const std::string& name);
const std::string& edition_ini_path();
// The edition as the documents layer asks for it.
int32_t customer_edition();

// One button of the side toolbar: its command word and its drop-down list.
struct SideButton {
  std::string word;
  std::vector<std::string> entries;
};
// The side toolbar's buttons, top to bottom, for an edition and the
// permissions.
std::vector<SideButton> side_toolbar_contents(int32_t edition, bool file_save, bool prefs, bool touchup);

void build_side_toolbar();
void show_side_toolbar();
void remove_side_toolbar();
void resize_side_toolbar();
void refresh_side_toolbar();
int32_t side_toolbar_built();
int32_t side_toolbar_shown();
// The side toolbar's toolbox set (-1 before it is built) and host window.
int32_t side_toolbar_set();
int32_t side_toolbar_host();
