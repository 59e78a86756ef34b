#pragma once
// The frame event record: what the window procedures saw (the window, an event
// kind and two values), queued in arrival order because Qt delivers several
// events in one step; the pumps take one entry per fetch.
//
// Kinds: a command id (100 and up), -4 right, -5 middle and -6 left button
// pressed, -7 pointer moved, -10 a click in a toolkit window, -13 nothing,
// -15 close requested, -16 the frame is being destroyed, -17 a character
// (x = 272 for Enter).
#include <QPointer>
#include <QWidget>
#include <cstdint>

struct FrameEvent {
  QPointer<QWidget> window;
  int32_t kind = -13;
  int32_t x = 0, y = 0;
  // A menu command carries its menu path, which becomes the command path
  // when the event is taken: commands queued one after the other each run
  // their own path.
  bool has_path = false;
  int32_t path[5] = {};
};

inline constexpr int32_t kEventNothing = -13;

void record_frame_event(QWidget* window, int32_t kind, int32_t x, int32_t y);
// A menu command (kind = menu id) with its five path codes.
void record_command_event(QWidget* window, int32_t kind, const int32_t path[5]);
// Takes the oldest event, a kept close request first; false (and kind -13)
// when none is queued.
bool take_frame_event(FrameEvent& event);
// Takes the oldest event recorded, leaving kept close requests.
bool take_new_frame_event(FrameEvent& event);
// A close request (kind -15) taken by a wait that does not act on it is kept
// for the next take_frame_event; other kinds are let go.
void keep_close_request(const FrameEvent& event);
bool frame_event_pending();
// An event is recorded (kept close requests not counted).
bool new_frame_event_pending();
void clear_frame_events();

// A command posted to a window again (the repost of an interrupting
// command): delivered to the window's event handler as a menu command.
#include <QEvent>
class FrameCommandEvent : public QEvent {
 public:
  explicit FrameCommandEvent(int32_t id) : QEvent(type()), id_(id) {}
  static QEvent::Type type();
  int32_t id() const { return id_; }

 private:
  int32_t id_;
};
