#include "graphics/fakes/locate_fakes.h"
#include "graphics/upcalls.h"

void run_dialog_paper_area(int32_t& message, int32_t& title, int32_t& b1, int32_t& b2, int32_t& b3, int32_t& b4,
                           int32_t& answer) {
  fake_locate_call("paper_area " + std::to_string(message) + " " + std::to_string(title) + " " + std::to_string(b1) +
                   " " + std::to_string(b2) + " " + std::to_string(b3) + " " + std::to_string(b4));
  auto& answers = fake_locate_world().answers;
  // Answers are used up in order, and 1 is given when none are left: with 2 and 3 queued, three
  // dialogs get 2, 3 and 1.
  answer = answers.empty() ? 1 : answers.front();
  if (!answers.empty()) answers.pop_front();
}
void run_choice_dialog(int32_t& choice, int32_t& first, int32_t& count, int32_t& status, int32_t& title) {
  fake_locate_call("choice " + std::to_string(first) + " " + std::to_string(count) + " " + std::to_string(title));
  choice = 0;
  status = 4;
}
