// Two ready-made run-time dialogs: the confirmation box with up to four
// answer buttons and the choice box that offers string-table texts as
// buttons. Each is created, shown modal and closed within one call.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "app/dialog_toolkit.h"
#include "app/dialog_widgets.h"
#include "app/engine_dialogs.h"
#include "graphics/device.h"
#include "graphics/upcalls.h"

namespace {
constexpr int32_t kFirstAnswer = 1011;
constexpr int32_t kCloseChoice = 1050;

std::string text_of(int32_t id) {
  char text[257];
  load_text_id(id, text, sizeof text);
  return text;
}

// A string-table text cut to 256 characters, trailing blanks and NULs removed.
std::string stripped_text_of(int32_t id) {
  std::string s = text_of(id);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

bool has_letter_or_digit(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}
}  // namespace

void run_dialog_paper_area(int32_t& message, int32_t& title, int32_t& caption1, int32_t& caption2,
                           int32_t& caption3, int32_t& caption4, int32_t& answer) {
  const int32_t n = caption2 == 0 ? 1 : caption3 == 0 ? 2 : caption4 != 0 ? 4 : 3;
  const int32_t captions[4] = {caption1, caption2, caption3, caption4};
  const std::string text = text_of(message);
  const std::string caption = text_of(title);
  const int32_t m = rtdlg_text_width(-2, text);
  const int32_t t = rtdlg_text_width(-2, caption);
  const int32_t W = std::max({n * 48 + 56, m + 50, t + 20});
  // The last button (Cancel) answers when no dialog can be shown or a
  // pending command ends the wait.
  answer = n;
  const int32_t d = rtdlg_create(&caption, -1, -1, W, 66);
  if (d < 0) return;
  rtdlg_add_icon(d, 100, 12, 10, 18, 20);
  rtdlg_add_text(d, &text, 1, 0, 42, 12, W - 42, 8);
  const int32_t left = W / 2 - 20 - 24 * (n - 1);
  for (int32_t k = 0; k < n; ++k)
    rtdlg_add_button_id(d, captions[k], 0, kFirstAnswer + k, left + 48 * k, 46, 40, 14);
  rtdlg_set_focus(d, kWidgetButton, kFirstAnswer);
  rtdlg_show(d, 1);
  for (;;) {
    int32_t value = 0, extra = 0;
    const int32_t widget = rtdlg_wait_event(d, value, extra);
    if (widget >= kFirstAnswer && widget < kFirstAnswer + n) {
      answer = widget - (kFirstAnswer - 1);
      break;
    }
    if (widget == kRtdlgCancel) break;
  }
  rtdlg_close(d);
}

void run_choice_dialog(int32_t& choice, int32_t& first, int32_t& count, int32_t& status, int32_t& title) {
  set_bg_repaint_c(1);
  const int32_t first_id = first < 0 ? -first : first;
  const int32_t close_caption = first < 0 ? 1539 : 1550;
  const int32_t n = std::max(count, 0);
  std::vector<std::string> texts;
  int32_t c = 0;
  for (int32_t i = 0; i < n; ++i) {
    texts.push_back(stripped_text_of(first_id + i));
    c = std::max(c, rtdlg_fixed_text_width(texts.back()));
  }
  const std::string caption = stripped_text_of(title);
  const int32_t rows = n / 2;
  const int32_t width = std::max(2 * c + 36, 112);
  const int32_t height = rows * 12 + 32;
  choice = 0;
  status = 4;
  const int32_t d = rtdlg_create(&caption, -2, -2, width, height);
  if (d < 0) {
    set_bg_repaint_c(0);
    return;
  }
  // The choices column by column, in the fixed font in which they were measured.
  rtdlg_select_font(d, 2);
  int32_t x = 6, y = 6;
  for (int32_t i = 0; i < n; ++i) {
    if (rows > 0 && i > 0 && i % rows == 0 && i / rows <= 3) {
      x += c + 12;
      y = 6;
    }
    if (has_letter_or_digit(texts[static_cast<size_t>(i)]))
      rtdlg_add_button(d, texts[static_cast<size_t>(i)], 0, i + 1, x, y, c + 12, 12);
    y += 12;
  }
  rtdlg_select_font(d, 1);
  rtdlg_add_button_id(d, close_caption, 0, kCloseChoice, width / 2 - 20, height - 20, 40, 14);
  rtdlg_set_focus(d, kWidgetButton, kCloseChoice);
  rtdlg_show(d, 1);
  status = 1;
  for (;;) {
    int32_t value = 0, extra = 0;
    const int32_t widget = rtdlg_wait_event(d, value, extra);
    if (widget >= 1 && widget <= n) {
      choice = widget;
      break;
    }
    if (widget == kRtdlgCancel || widget == kCloseChoice) {
      choice = 0;
      status = 4;
      break;
    }
  }
  rtdlg_close(d);
  set_bg_repaint_c(0);
}
