// PROVISIONAL: dwgread/ stand-in: the multi-line text reader replaces it.
// Until multi-line text is laid out, a text rebuilt as multi-line text gives
// nothing and leaves a trace line.
#include "dwgread/multiline_text.h"
#include "runtime/trace.h"

void mtext_from_text(const std::string& text, const double*, double, const std::string&, const std::string&) {
  ctrace_printf("mtext_from_text: not laid out: %s\n", text.c_str());
}
