// The program's heap in large pages: a drawing of 100,000 entities touches
// over 100 MB of fresh heap, and with 4 KB pages each touch of a new page is a
// page fault of its own (tens of thousands of them, a third of the time of an
// image save on a virtual machine, where a fault is dear). The heap is grown
// once at start-up and that stretch is marked for transparent huge pages
// (2 MB), where the system grants them on request; what is never touched
// still costs no memory.
#pragma once

#include <cstddef>

// Grows the heap by bytes, marks the stretch for huge pages and keeps it: the
// heap is no longer trimmed, and blocks up to the largest size malloc allows
// on its heap come from it instead of mappings of their own. Does nothing in
// sanitized builds (their allocator is not the C library's) and where the
// system has no transparent huge pages on request.
void reserve_heap_in_large_pages(std::size_t bytes);

// Gives the free memory of the heap back to the system (once every drawing
// is closed, say) and reserves the stretch of large pages anew, so that the
// next drawing's heap is as fast as the first's: what the closed drawings
// left resident falls away, the reservation itself costs no memory until
// it is touched. Does nothing where reserve_heap_in_large_pages did nothing.
void give_back_free_heap();

// The program is ending: closing its drawings then keeps the heap as it is
// (the system takes the whole process's memory back at the exit at once,
// while a trim walks the heap and splits its large pages for nothing). Set
// off again when the ending is called off.
void keep_heap_until_exit(bool keep);
