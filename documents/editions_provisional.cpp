// PROVISIONAL: documents/ stand-in: the documents layer's settings replace it.
// The distributor edition is key "Distrib" of section "Run" of the program
// ini; the addresses are the maker's; automatic GPS centring is a flag that
// the position marker reads.
#include "documents/editions.h"

#include "documents/upcalls.h"
#include "graphics/upcalls.h"
#include "runtime/folders.h"
#include "runtime/ini.h"

namespace {
int32_t g_autocentre = 0;
}

int32_t get_distrib_edition() {
  ini_set_file(main_ini_path().c_str());
  ini_set_section("Run");
  return ini_get_int("Distrib", 0);
}

std::string product_page_url(int32_t flag) {
  return flag == 1 ? "www.orbelco.com/vistrane" : "https://www.orbelco.com/vistrane";
}
std::string support_page_url() { return "https://www.orbelco.com/support"; }
std::string distributor_page_url() {
  switch (get_distrib_edition()) {
    case 1: return "https://www.orbelco.de";
    case 2: return "https://www.orbelco.fr";
    default: return product_page_url(0);
  }
}

void set_gps_autocentre(int32_t mode) { g_autocentre = mode == 2 ? !g_autocentre : mode != 0; }
int32_t gps_auto_centring() { return g_autocentre; }

void gps_edition_command(int32_t command) {
  switch (command) {
    case 501: gps_connect(); break;
    case 502: gps_disconnect(); break;
    case 503: set_gps_autocentre(2); break;
    default: break;
  }
}
