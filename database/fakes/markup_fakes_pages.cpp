/*
 * Keeps the latest page count and current page; the call counter shows whether they were sent
 * again.
 */
#include "database/fakes/markup_fakes_pages.h"

#include "database/upcalls.h"

MarkupPagesFake markup_pages_fake;

void set_markup_document_pages(int32_t& page_count, int32_t& current_page) {
  markup_pages_fake.page_count = page_count;
  markup_pages_fake.current_page = current_page;
  ++markup_pages_fake.calls;
}
