// Fakes of the frame for the customer-edition commands: the edition and its
// ini are set by the test; menu checks and the command state are recorded.
#include <string>

#include "documents/fakes/edition_fakes.h"
#include "documents/upcalls.h"

EditionFakes edition_fakes;

int32_t customer_edition() { return edition_fakes.edition; }
const std::string& edition_ini_path() { return edition_fakes.ini_path; }
void check_custom_menu_item(int32_t first, int32_t last, int32_t check) {
  edition_fakes.calls.push_back("check " + std::to_string(first) + " " + std::to_string(last) + " " +
                                std::to_string(check));
}
void set_command_running(int32_t flag) { edition_fakes.calls.push_back("running " + std::to_string(flag)); }
void repost_interrupting_command() { edition_fakes.calls.push_back("repost"); }
