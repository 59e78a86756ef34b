#pragma once
// The distributor editions and their web and mail addresses, and the GPS
// edition's settings of automatic centring.
#include <cstdint>
#include <string>

// The distributor edition: 0 the maker's own, 1 German, 2 French, 5 another
// distributor.
int32_t get_distrib_edition();
// The product page: flag 1 the form shown in the About box, 0 the address
// opened by the desktop.
std::string product_page_url(int32_t flag);
std::string support_page_url();
std::string distributor_page_url();

// Automatic centring on the GPS position: mode 0 off, 1 on, 2 toggles.
void set_gps_autocentre(int32_t mode);
// The GPS edition's commands: 501 connects the GPS link, 502 disconnects it,
// 503 toggles automatic centring.
void gps_edition_command(int32_t command);
