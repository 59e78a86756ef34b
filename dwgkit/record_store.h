#pragma once
// The records of a drawing: one array kept in pages.
//
// Adding a record never moves the others (a record's address holds while
// the drawing grows, so a large file's records are not copied over and over
// as the array fills), and a reader that is done with some records may give
// them back one by one (release): a page all of whose records were given
// back is freed at once, so that a reader converting a large drawing into
// a store of its own need not hold both in full. A record given back must
// not be read again; the drawing is no longer walked as a whole once any
// record has been given back (Drawing::release says what else it forgets).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <new>
#include <utility>
#include <vector>

#include "dwgkit/large_blocks.h"
#include "dwgkit/record.h"

namespace dwgkit {

class RecordStore {
 public:
  // The first page is a small one on the heap (most drawings fit in it); the
  // pages after it are large blocks (large_blocks.h) of as many records as
  // fill one.
  static constexpr size_t kFirstPage = 1024;
  static constexpr size_t kLargePage = kLargeBlock / sizeof(Record);

  // Walks the records in order, page by page (a record given back must not
  // be read through it).
  template <class R>
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Record;
    using difference_type = std::ptrdiff_t;
    using pointer = R*;
    using reference = R&;
    Iterator() = default;
    Iterator(const RecordStore* store, size_t at) : store_(store), at_(at) { enter_page(); }
    R& operator*() const { return *p_; }
    R* operator->() const { return p_; }
    Iterator& operator++() {
      ++at_;
      if (++p_ == page_end_) enter_page();
      return *this;
    }
    Iterator operator++(int) {
      Iterator was = *this;
      ++*this;
      return was;
    }
    bool operator==(const Iterator& o) const { return at_ == o.at_; }
    bool operator!=(const Iterator& o) const { return at_ != o.at_; }

   private:
    const RecordStore* store_ = nullptr;
    size_t at_ = 0;
    R* p_ = nullptr;
    R* page_end_ = nullptr;

    void enter_page() {
      if (at_ >= store_->size_) {
        p_ = page_end_ = nullptr;
        return;
      }
      const size_t page = page_of(at_), first = first_of(page);
      R* start = store_->pages_[page].records;
      p_ = start + (at_ - first);
      page_end_ = start + std::min(page_size(page), store_->size_ - first);
    }
  };
  using iterator = Iterator<Record>;
  using const_iterator = Iterator<const Record>;

  RecordStore() = default;
  RecordStore(const RecordStore&) = delete;
  RecordStore& operator=(const RecordStore&) = delete;
  RecordStore(RecordStore&& other) noexcept { swap(other); }
  RecordStore& operator=(RecordStore&& other) noexcept {
    if (this != &other) {
      clear();
      swap(other);
    }
    return *this;
  }
  ~RecordStore() { clear(); }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  Record& operator[](size_t i) { return slot(i); }
  const Record& operator[](size_t i) const { return slot(i); }
  Record& back() { return slot(size_ - 1); }
  const Record& back() const { return slot(size_ - 1); }
  iterator begin() { return {this, 0}; }
  iterator end() { return {this, size_}; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size_}; }

  // Room in the page table for n records (the pages come as records are added).
  void reserve(size_t n) { pages_.reserve(page_of(n) + 1); }
  Record& emplace_back() { return *new (place_for_next()) Record(); }
  void push_back(Record&& r) { new (place_for_next()) Record(std::move(r)); }
  void push_back(const Record& r) { new (place_for_next()) Record(r); }
  void pop_back() {
    const size_t i = size_ - 1;
    if (released(i)) {
      released_bits_[i >> 6] &= ~(uint64_t(1) << (i & 63));
      --pages_.back().released;
      --released_total_;
    } else {
      slot(i).~Record();
    }
    --size_;
    if (size_ == 0 || page_of(size_) != page_of(size_ - 1)) {  // the last page is empty now
      free_page(pages_.size() - 1);
      pages_.pop_back();
    }
  }
  void clear() {
    for (size_t i = 0; i < size_; ++i)
      if (!released(i)) slot(i).~Record();
    for (size_t p = 0; p < pages_.size(); ++p) free_page(p);
    pages_.clear();
    released_bits_.clear();
    size_ = 0;
    released_total_ = 0;
  }

  // Gives the record at i back: it is destroyed, and its page is freed once
  // every record of the page has been given back. Giving a record back
  // twice does nothing; the last record of the store stays (a record added
  // later would need its page).
  void release(size_t i) {
    release(i, [](Record&) {});
  }
  // The same, handing the record to `before` first (the drawing gives its
  // lists back to the arena there): the record is found once.
  template <class F>
  void release(size_t i, F&& before) {
    if (!releasable(i)) return;
    const size_t p = page_of(i);
    Record& r = pages_[p].records[i - first_of(p)];
    before(r);
    r.~Record();
    if (released_bits_.size() <= i >> 6) released_bits_.resize((size_ >> 6) + 1);
    released_bits_[i >> 6] |= uint64_t(1) << (i & 63);
    ++released_total_;
    if (++pages_[p].released == page_size(p)) free_page(p);
  }
  bool releasable(size_t i) const { return i + 1 < size_ && !released(i); }
  bool released(size_t i) const {
    return (i >> 6) < released_bits_.size() && ((released_bits_[i >> 6] >> (i & 63)) & 1) != 0;
  }
  // Whether any record was given back.
  bool any_released() const { return released_total_ != 0; }
  // Pages of records held (those freed excluded).
  size_t pages_held() const {
    size_t n = 0;
    for (const Page& p : pages_) n += p.records != nullptr;
    return n;
  }

 private:
  struct Page {
    Record* records = nullptr;  // null once freed
    size_t released = 0;        // records given back
  };
  std::vector<Page> pages_;
  std::vector<uint64_t> released_bits_;  // one bit a record, made with the first given back
  size_t size_ = 0;
  size_t released_total_ = 0;

  static size_t page_of(size_t i) { return i < kFirstPage ? 0 : 1 + (i - kFirstPage) / kLargePage; }
  static size_t page_size(size_t p) { return p == 0 ? kFirstPage : kLargePage; }
  static size_t first_of(size_t p) { return p == 0 ? 0 : kFirstPage + (p - 1) * kLargePage; }
  Record& slot(size_t i) const {
    if (i < kFirstPage) return pages_[0].records[i];
    const size_t k = i - kFirstPage;
    return pages_[1 + k / kLargePage].records[k % kLargePage];
  }
  // The pages held cover the records [0, size_) and no more, so the next
  // record starts a page exactly when size_ is the first of page
  // pages_.size(); otherwise it goes into the last page.
  void* place_for_next() {
    if (size_ == first_of(pages_.size())) {
      Page page;
      page.records = pages_.empty() ? static_cast<Record*>(::operator new(kFirstPage * sizeof(Record)))
                                    : static_cast<Record*>(map_large_block(kLargeBlock));
      pages_.push_back(page);
    }
    const size_t last = pages_.size() - 1;
    return pages_[last].records + (size_++ - first_of(last));
  }
  void free_page(size_t p) {
    if (pages_[p].records == nullptr) return;
    if (p == 0) ::operator delete(pages_[p].records);
    else unmap_large_block(pages_[p].records, kLargeBlock);
    pages_[p].records = nullptr;
  }
  void swap(RecordStore& o) noexcept {
    pages_.swap(o.pages_);
    released_bits_.swap(o.released_bits_);
    std::swap(size_, o.size_);
    std::swap(released_total_, o.released_total_);
  }
};

}  // namespace dwgkit
