// The keyboard pause: waits for a button or takes the keys typed meanwhile
// (the interactive 3-D view's steps, the page zooms, a number of up to two
// digits).
#include <cctype>

#include "geometry/upcalls.h"
#include "geometry/view_matrices.h"
#include "graphics/input_events.h"
#include "graphics/kernel.h"
#include "graphics/locate.h"
#include "graphics/upcalls.h"
#include "runtime/char_words.h"
#include "runtime/engine_messages.h"

// Turns typed keys into view steps, page zooms or a short number kept in the shared buffer, and
// takes a button as an answer too. PAUSPK empties the buffer, then loops: next_byte fetches a key,
// view keys act at once, and other characters go through upper into the buffer. A return with done
// still 0 means that no key was left to read.
KeyPauseBuffer key_pause_buffer;

namespace {

constexpr int32_t kNumberTyped = 9;

int32_t next_byte() {
  int32_t key = 0;
  read_key(key);
  return key & 0xff;
}

char upper(int32_t key) {
  char c = static_cast<char>(key);
  int32_t one = 1;
  CONVERT_UPPER(TextRef(&c, 1), one);
  return c;
}

}  // namespace

void PAUSPK(int32_t& code, int32_t& done) {
  if (done != 0) return;
  KeyPauseBuffer& b = key_pause_buffer;
  int32_t mode = code;
  b = KeyPauseBuffer{};
  for (;;) {
    if (mode >= 0) {
      int32_t event = 0;
      wait_event(event);
      if (event >= 1 && event <= 20) {
        code = event;
        done = 1;
        return;
      }
    }
    if (b.count > 0) pump_once();
    int32_t key = next_byte();
    // With nothing typed the call gives up here. With a character held it goes on, and mode 1
    // makes even a call that began with a negative code wait for events from now on.
    if (key == 0) {
      mode = 1;
      if (b.count > 0) continue;
      return;
    }
    if (key == '+' || key == '-') {
      if (views_command_active() != 0) {
        int32_t step = key == '+' ? 999 : 998;
        MOVEMT(step);
      }
      done = 1;
      return;
    }
    if (key == kFunctionKey) {
      int32_t f = next_byte();
      if (f == 33 || f == 34) {
        int32_t page = f - 32;
        ZOOM_PAGE(page);
        done = 1;
        return;
      }
      if (f >= 37 && f <= 40) {
        ZOOM_PAGE(f);
        continue;
      }
      if (f > 64) {
        MOVEMT(f);
        done = 1;
        return;
      }
      continue;
    }
    if (b.count == 0) {
      if (key == '|' || key == '~' || key == '>') continue;
      if (key == '<') {
        int32_t target = XJCMG.IVPCUR;
        XJCMG.IVPCUR = -99;  // selected again
        SELVP(target);
        continue;
      }
    }
    if (key == '$' || key == 27) {
      b.count = 0;  // the typed characters are dropped
      continue;
    }
    if (key == 10 || key == 13) key = ' ';
    const char c = upper(key);
    b.text[b.count] = c;
    ++b.count;
    if (b.count == 1 && c == '0') continue;  // wait for the next character
    // A blank followed by 0 starts over as a lone 0. So 0 then 5 ends as "05" with count 2, while
    // 5 typed first ends at once with count 1.
    if (b.count == 2 && b.text[1] == '0' && std::isdigit(static_cast<unsigned char>(b.text[0])) == 0) {
      b = KeyPauseBuffer{};
      b.text[0] = '0';
      b.count = 1;
      continue;
    }
    if (c != ' ') {
      if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
        code = kNumberTyped;
        done = 1;
        return;
      }
      CPBEL4();
      // Taking the refused character back leaves count at 0 or 1, so the next store stays within
      // the first two places.
      --b.count;
      continue;
    }
    code = kNumberTyped;
    if (b.count >= 2) {
      done = 1;
      return;
    }
  }
}
