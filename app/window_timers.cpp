/*
 * Each QTimer's timeout only notes its window index and timer id in g_ticks; window procedures run
 * later, when dispatch_timer_ticks takes that list. Killing a timer therefore has to remove its
 * noted tick as well as the QTimer. The three containers are shared without a lock.
 */
#include "app/window_timers.h"

#include <QTimer>
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "app/window_table.h"
#include "graphics/upcalls.h"

namespace {
using Key = std::pair<int32_t, int32_t>;  // window index, timer id
std::map<Key, QTimer*> g_timers;
std::map<int32_t, TimerProc> g_procs;
std::vector<Key> g_ticks;  // recorded, not yet dispatched

void record_tick(Key key) {
  if (std::find(g_ticks.begin(), g_ticks.end(), key) == g_ticks.end()) g_ticks.push_back(key);
}

// A negative id matches every timer of the window, which is how kill_window_timers clears them
// together.
void drop_ticks(int32_t index, int32_t id) {
  g_ticks.erase(std::remove_if(g_ticks.begin(), g_ticks.end(),
                               [&](const Key& k) { return k.first == index && (id < 0 || k.second == id); }),
                g_ticks.end());
}
}  // namespace

int32_t set_window_timer(int32_t index, int32_t id, int32_t milliseconds) {
  if (!window_index_valid(index)) return 0;
  Key key{index, id};
  // For a new key the map inserts a null pointer, and the reference lets the new QTimer be stored
  // in that entry. A running timer is reused, so its timeout stays connected once.
  QTimer*& timer = g_timers[key];
  if (!timer) {
    timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [key] { record_tick(key); });
  }
  // Zero or negative periods become 1 ms; a QTimer with interval 0 would fire on every pass of the
  // event loop.
  timer->start(std::max(milliseconds, 1));
  return 1;
}

int32_t kill_window_timer(int32_t index, int32_t id) {
  drop_ticks(index, id);
  auto it = g_timers.find({index, id});
  if (it == g_timers.end()) return 0;
  delete it->second;
  g_timers.erase(it);
  return 1;
}

int32_t window_timer_period(int32_t index, int32_t id) {
  auto it = g_timers.find({index, id});
  return it == g_timers.end() ? 0 : it->second->interval();
}

void kill_window_timers(int32_t index) {
  for (auto it = g_timers.begin(); it != g_timers.end();) {
    if (it->first.first == index) {
      delete it->second;
      it = g_timers.erase(it);
    } else {
      ++it;
    }
  }
  drop_ticks(index, -1);
  g_procs.erase(index);
}

void kill_all_window_timers() {
  for (auto& [key, timer] : g_timers) delete timer;
  g_timers.clear();
  g_ticks.clear();
  g_procs.clear();
}

void set_window_timer_proc(int32_t index, TimerProc proc) { g_procs[index] = proc; }

int32_t dispatch_timer_ticks() {
  std::vector<Key> ticks;
  // Emptying g_ticks first lets procedures kill timers without disturbing this loop, and ticks
  // noted meanwhile wait for the next call.
  ticks.swap(g_ticks);
  int32_t ran = 0;
  for (const Key& key : ticks) {
    if (!g_timers.count(key)) continue;  // killed by an earlier tick of this batch
    auto proc = g_procs.find(key.first);
    // A tick whose window has no procedure is dropped and not counted.
    if (proc == g_procs.end() || !proc->second) continue;
    proc->second(key.first, key.second);
    ++ran;
  }
  return ran;
}

bool timer_tick_pending() { return !g_ticks.empty(); }
