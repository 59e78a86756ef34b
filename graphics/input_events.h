#pragma once
// The engine's side of the view window's event queue: event codes 0 release,
// 1 left, 2 middle, 4 right or a command that arrived meanwhile, 5 Ctrl+A.
#include <cstdint>

// Pumps one waiting message, then looks at the queue: releases at its head are
// consumed together with a press that follows them, a press at its head is
// returned and left queued; -1 when the queue is empty.
void poll_event(int32_t& code);
// Pumps messages until an event is queued and returns it; 0 when the wait ends
// without one (a key is waiting).
void wait_event(int32_t& code);
// Queues an event as the view window's procedure does.
void queue_event(int32_t code);
