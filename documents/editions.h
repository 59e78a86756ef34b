#pragma once
// The distributor editions and their web and mail addresses, and the GPS
// edition's settings of automatic centring.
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

// Automatic centring on the GPS position: mode 0 off, 1 on, 2 toggles.
void set_gps_autocentre(int32_t mode);
// The GPS edition's commands: 501 connects the GPS link, 502 disconnects it,
// 503 toggles automatic centring.
void gps_edition_command(int32_t command);
