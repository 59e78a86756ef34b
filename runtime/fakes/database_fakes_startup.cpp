// Test fakes of the start-up's and data files' calls owned by database/: each
// records its call.
#include <string>

#include "runtime/fakes/startup_hooks_log.h"
#include "runtime/fixed_text.h"
#include "runtime/string_slots.h"
#include "runtime/upcalls.h"

#include <cctype>
void INITDO() { startup_hook_call("INITDO"); }
void RDCOLR_1() { startup_hook_call("RDCOLR_1"); }
void RDCOLR_2() { startup_hook_call("RDCOLR_2"); }
void RDDEFT() { startup_hook_call("RDDEFT"); }
void set_explicit_draw_order() { startup_hook_call("set_explicit_draw_order"); }
void set_database_bases() { startup_hook_call("set_database_bases"); }
void XJCLR(int32_t& mode) { startup_hook_call("XJCLR " + std::to_string(mode)); }
void set_drawing_date_stamp(int32_t& date) {
  startup_hook_call("set_drawing_date_stamp");
  // Kept beside the log: the entry holds only the name, so a test reads the value here.
  startup_hooks_fake.date_stamp = date;
}
void get_current_date(int32_t& year, int32_t& month, int32_t& day) {
  // A scripted date keeps results independent of the day of the run. This call leaves no log
  // entry.
  year = startup_hooks_fake.year;
  month = startup_hooks_fake.month;
  day = startup_hooks_fake.day;
}
void DATFNX(TextRef out, TextRef name) {
  std::string s = name.str();
  // toupper is undefined for negative values other than EOF, which a plain char can hold, hence
  // the step through unsigned char.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  out.assign(s);
}
