/*
 * Logs each name and answers with its trimmed length: "ABC" padded with blanks gives "SHORT(3)".
 */
#include "runtime/fakes/database_fakes_messages.h"

#include <string>

#include "runtime/upcalls.h"

std::vector<std::string> g_fake_shortened_names;

void FILE_NAME_CHECK(TextRef name, TextRef out) {
  g_fake_shortened_names.push_back(name.str());
  out.assign("SHORT(" + std::to_string(name.trimmed().size()) + ")");
}
