// PROVISIONAL: markup/ stand-in: the QA settings replace it.
// The QA zoom factor straight from the program ini, until the QA settings
// are loaded with the others at start-up.
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "views/upcalls.h"

void get_qa_zoom_params(double& factor) {
  ini_set_file(main_ini_path().c_str());
  ini_set_section("QA");
  factor = ini_get_double("zqFactor", 10.0);
}
