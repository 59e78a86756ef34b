// The web addresses that the About box shows and opens. No maker or reseller
// address is built in for good: each is a setting of section "WebAddresses"
// of the main ini, read when asked, with the maker's known pages as defaults.
#include <string>

#include "documents/editions.h"
#include "documents/upcalls.h"
#include "runtime/folders.h"
#include "runtime/ini_file.h"

namespace {

constexpr size_t kMostAddressChars = 255;
constexpr const char* kProductPage = "https://www.orbelco.com/vistrane";

std::string address(const char* key, const char* def) {
  std::string value = profile_read(main_ini_path(), "WebAddresses", key).value_or(def);
  if (value.empty()) value = def;
  if (value.size() > kMostAddressChars) value.resize(kMostAddressChars);
  return value;
}

std::string maker_product_page() { return address("Product", kProductPage); }

}  // namespace

std::string product_page_url(int32_t flag) {
  if (is_german_edition()) return address("ProductGerman", "https://www.orbelco.de/vistrane");
  switch (get_distrib_edition()) {
    case 1: return flag != 0 ? address("Reseller1Home", kProductPage) : address("Reseller1Product", kProductPage);
    case 2: return flag != 0 ? address("Reseller2Home", kProductPage) : address("Reseller2Product", kProductPage);
    case 5: return address("Reseller5Product", kProductPage);
    default: return maker_product_page();
  }
}

std::string support_page_url() {
  if (is_german_edition()) return address("SupportGerman", "https://www.orbelco.de/support");
  return address("Support", "https://www.orbelco.com/support");
}

std::string distributor_page_url() {
  if (is_german_edition()) return address("DistributorGerman", "https://www.orbelco.de");
  if (is_french_edition()) return address("DistributorFrench", "https://www.orbelco.fr");
  return maker_product_page();
}
