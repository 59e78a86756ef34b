#pragma once
// The distributor editions and their web and mail addresses, and the
// customer editions' own commands (chosen by key "custom" of section "Run"):
// raw sending of plot files to printer ports (PELTAN), the GPS link and its
// automatic centring (GPS), image grey fills and the line-types switch (the
// MURDAX editions), the QA coordinate export and point files imported as
// mark-ups (TOSVELA).
#include <cstdint>
#include <string>

// The reseller number of the installation ("distrib" of section
// "miscellaneous" of the installation ini, read at start-up): 0 the maker,
// 1, 2 and 5 one reseller each.
int32_t get_distrib_edition();
// The web addresses of the About box, settings of section "WebAddresses" of
// the main ini (at most 255 characters each). The product page: flag 1 the
// link the About box shows, 0 the page it opens (they differ for resellers 1
// and 2: their home page and their page on the product).
std::string product_page_url(int32_t flag);
std::string support_page_url();
// The distributor's page on the product (asked for in the distributor
// editions only).
std::string distributor_page_url();

// The customer editions (the frame's `customer_edition`).
inline constexpr int32_t kEditionPeltan = 1, kEditionGps = 2, kEditionMurdax = 3, kEditionMurdaxFill = 4,
                         kEditionMurdaxCoords = 5, kEditionTosvela = 6;

// Runs edition command id (501 and up) as an engine command: marked running,
// dispatched by the edition, marked finished, the arrow cursor back and a
// command that arrived meanwhile posted again.
void edition_command(int32_t id);
int32_t is_tosvela_edition();

// Automatic centring on the GPS position: mode 0 off, 1 on, 2 toggles;
// switching it off also ends the hold. Item 503 shows it checked.
void set_gps_autocentre(int32_t mode);
// The GPS edition's commands: 501 connects the GPS link, 502 disconnects it,
// 503 toggles automatic centring.
void gps_edition_command(int32_t command);

// The grey-level items of the editions MURDAX and MURDAX_FILL: the radio
// mark on the level kept as "last".
void show_grey_level_buttons();
// 1 while an edition's point import runs (the importers then use the
// mark-up pen and leave the layers alone).
int32_t inq_edition_import_active();
// The point file chosen for an edition's point import.
std::string& edition_import_path();

// Sends the session's plot files raw to a printer port (PELTAN): a device
// or file path (opened as it exists, never created), or the name of a CUPS
// queue that `lp` prints raw. 0 when the run ended, -1 when the port could
// not be opened.
int32_t send_print_files(const std::string& port);
