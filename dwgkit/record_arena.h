#pragma once
// Where a drawing's groups and texts live.
//
// A record's groups, extended data and text pool are lists of plain values
// (ArenaList). A front end fills a list as a growing array of its own; once
// a record is complete, its lists may be packed into the drawing's arena
// (RecordArena): one run of chunks, written once and never moved while the
// drawing is open, the records of one section after another. A packed list
// is a view of its stretch of the arena: it takes no allocation and no room
// of its own beyond a pointer and a count. Reading a list is the same for
// both forms, and so is changing values in place or removing some (no other
// list shares the stretch). A packed list that grows (the writer's edits,
// the DWG front end's later passes) first copies its values out of the arena
// into an array of its own; the arena's copy stays, unused, until the
// drawing closes. Copying a record copies its lists into arrays of their
// own, so that a copy outlives the drawing it came from.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "dwgkit/large_blocks.h"

namespace dwgkit {

template <class T>
class ArenaList {
  static_assert(std::is_trivially_copyable_v<T>, "an arena list holds plain values");

 public:
  using value_type = T;
  using iterator = T*;
  using const_iterator = const T*;

  ArenaList() = default;
  ArenaList(const ArenaList& other) { append(other.data_, other.size_); }
  ArenaList(ArenaList&& other) noexcept { steal(other); }
  ArenaList& operator=(const ArenaList& other) {
    if (this != &other) assign(other.begin(), other.end());
    return *this;
  }
  ArenaList& operator=(ArenaList&& other) noexcept {
    if (this != &other) {
      release();
      steal(other);
    }
    return *this;
  }
  ArenaList& operator=(const std::vector<T>& values) {
    assign(values.data(), values.data() + values.size());
    return *this;
  }
  ~ArenaList() { release(); }

  // Reading.
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const T* data() const { return data_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }
  const T& operator[](size_t i) const { return data_[i]; }
  const T& front() const { return data_[0]; }
  const T& back() const { return data_[size_ - 1]; }
  // Whether the values are a view of an arena.
  bool packed() const { return capacity_ == 0 && data_ != nullptr; }

  // Changing: values in place (a packed list's in the arena), growth (a
  // packed list is copied out of the arena first).
  T* data() { return data_; }
  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  T& operator[](size_t i) { return data_[i]; }
  T& front() { return data_[0]; }
  T& back() { return data_[size_ - 1]; }
  void reserve(size_t n) {
    if (n > capacity_) grow_to(n);
  }
  void push_back(const T& value) {
    T copy = value;  // value may lie in this list
    reserve_for(size_ + 1);
    data_[size_++] = copy;
  }
  T& emplace_back() {
    reserve_for(size_ + 1);
    data_[size_] = T();
    return data_[size_++];
  }
  void pop_back() { --size_; }
  void clear() {
    if (packed()) data_ = nullptr;
    size_ = 0;
  }
  void resize(size_t n, const T& value = T()) {
    reserve_for(n);
    for (size_t i = size_; i < n; ++i) data_[i] = value;
    size_ = uint32_t(n);
  }
  T* insert(const T* at, const T& value) {
    const size_t i = size_t(at - data_);
    T copy = value;
    reserve_for(size_ + 1);
    std::memmove(data_ + i + 1, data_ + i, (size_ - i) * sizeof(T));
    data_[i] = copy;
    ++size_;
    return data_ + i;
  }
  T* erase(const T* at) { return erase(at, at + 1); }
  T* erase(const T* first, const T* last) {
    const size_t i = size_t(first - data_), n = size_t(last - first);
    std::memmove(data_ + i, data_ + i + n, (size_ - i - n) * sizeof(T));
    size_ -= uint32_t(n);
    return data_ + i;
  }
  void assign(const T* first, const T* last) {
    if (first >= data_ && first < data_ + size_ && !packed()) {  // a part of this list
      ArenaList copy;
      copy.append(first, size_t(last - first));
      *this = std::move(copy);
      return;
    }
    clear();
    append(first, size_t(last - first));
  }
  void append(const T* values, size_t n) {
    if (n == 0) return;
    if (values >= data_ && values < data_ + size_) {  // a part of this list
      ArenaList copy;
      copy.append(values, n);
      append(copy.data_, n);
      return;
    }
    reserve_for(size_ + n);
    std::memcpy(data_ + size_, values, n * sizeof(T));
    size_ += uint32_t(n);
  }
  void swap(ArenaList& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
  }

  // Texts (a list of chars: a record's text pool).
  void append(std::string_view text)
    requires std::is_same_v<T, char>
  {
    append(text.data(), text.size());
  }
  void assign(std::string_view text)
    requires std::is_same_v<T, char>
  {
    clear();
    append(text.data(), text.size());
  }

  friend bool operator==(const ArenaList& a, const ArenaList& b)
    requires requires(const T& x) { x == x; }
  {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

  // Makes the list a view of values that outlive it (a stretch of an arena);
  // an array of its own is freed.
  void view(const T* values, size_t n) {
    release();
    data_ = n == 0 ? nullptr : const_cast<T*>(values);
    size_ = uint32_t(n);
    capacity_ = 0;
  }

 private:
  T* data_ = nullptr;
  uint32_t size_ = 0;
  uint32_t capacity_ = 0;  // 0 with data: a view, not owned

  void release() {
    if (capacity_ != 0) std::free(data_);
    data_ = nullptr;
    size_ = capacity_ = 0;
  }
  void steal(ArenaList& other) {
    data_ = other.data_;
    size_ = other.size_;
    capacity_ = other.capacity_;
    other.data_ = nullptr;
    other.size_ = other.capacity_ = 0;
  }
  void reserve_for(size_t n) {
    if (n > capacity_) grow_to(std::max<size_t>(n, size_t(capacity_) * 2 > 4 ? size_t(capacity_) * 2 : 4));
  }
  void grow_to(size_t n) {
    n = std::max<size_t>(n, size_);
    if (n == 0) {
      release();
      return;
    }
    if (n > UINT32_MAX) throw std::bad_alloc();
    T* grown = static_cast<T*>(std::malloc(n * sizeof(T)));
    if (grown == nullptr) throw std::bad_alloc();
    if (size_ != 0) std::memcpy(grown, data_, size_ * sizeof(T));
    if (capacity_ != 0) std::free(data_);
    data_ = grown;
    capacity_ = uint32_t(n);
  }
};

// The chunks a drawing's packed lists live in. Stretches are 8-byte aligned
// and never move; everything is freed with the arena. A stretch may be given
// back once the list viewing it is done with (a record given back): a chunk
// all of whose stretches were given back is freed at once, the chunk being
// filled excepted.
class RecordArena {
 public:
  RecordArena() = default;
  RecordArena(const RecordArena&) = delete;
  RecordArena& operator=(const RecordArena&) = delete;
  RecordArena(RecordArena&& other) noexcept { *this = std::move(other); }
  RecordArena& operator=(RecordArena&& other) noexcept {
    if (this != &other) {
      chunks_ = std::move(other.chunks_);
      current_ = std::exchange(other.current_, nullptr);
      next_ = std::exchange(other.next_, nullptr);
      left_ = std::exchange(other.left_, 0);
      current_index_ = std::exchange(other.current_index_, 0);
      last_given_back_ = std::exchange(other.last_given_back_, 0);
      hint_start_ = std::exchange(other.hint_start_, nullptr);
      hint_end_ = std::exchange(other.hint_end_, nullptr);
      reserved_ = std::exchange(other.reserved_, 0);
      other.chunks_.clear();
    }
    return *this;
  }
  ~RecordArena() = default;

  // A copy of n values in the arena (null for none).
  template <class T>
  const T* copy(const T* values, size_t n) {
    if (n == 0) return nullptr;
    void* to = take(n * sizeof(T));
    std::memcpy(to, values, n * sizeof(T));
    return static_cast<const T*>(to);
  }
  // Packs a list into the arena: the list becomes a view of its copy there.
  template <class T>
  void pack(ArenaList<T>& list) {
    if (list.packed() || list.empty()) return;
    const T* stretch = copy(static_cast<const ArenaList<T>&>(list).data(), list.size());
    list.view(stretch, list.size());
  }
  // A list written straight into the arena as it grows (the groups of a
  // record being read), so that its values need no copy: they are added at
  // the end of the chunk being filled, and move once to a new chunk when
  // that one is full. open_list gives where the list starts and the room
  // there; grow_list, when the room is used up, moves the n values to a
  // new chunk and gives their new place and room; close_list takes the n
  // values' bytes from the arena, the stretch a packed list may view (null
  // for none). Nothing else may be taken from the arena while a list is open.
  template <class T>
  T* open_list(size_t& room) {
    static_assert(alignof(T) <= 8 && std::is_trivially_copyable_v<T>);
    room = left_ / sizeof(T);
    return reinterpret_cast<T*>(next_);
  }
  template <class T>
  T* grow_list(const T* values, size_t n, size_t& room) {
    if (n >= UINT32_MAX / 2) throw std::bad_alloc();
    const char* left_behind = current_;
    start_chunk(std::max<size_t>(64, 2 * n) * sizeof(T));
    if (n != 0) std::memcpy(next_, values, n * sizeof(T));
    free_if_unused(left_behind);  // a chunk the list alone was filling
    return open_list<T>(room);
  }
  template <class T>
  const T* close_list(const T* values, size_t n) {
    if (n == 0) return nullptr;
    return static_cast<const T*>(take(n * sizeof(T)));  // where the values already are
  }
  // Gives back the stretch a packed list views (nothing for a list of its
  // own or one viewing values outside the arena); the list is emptied.
  template <class T>
  void give_back(ArenaList<T>& list) {
    give_back_stretch(list);
    list.clear();
  }
  // The same for a list about to be destroyed: it is left as it is.
  template <class T>
  void give_back_stretch(const ArenaList<T>& list) {
    if (!list.packed()) return;
    const char* p = reinterpret_cast<const char*>(list.data());
    // Lists are mostly given back in the order they were packed, so most
    // lie in the chunk of the one before.
    if (p >= hint_start_ && p < hint_end_) {
      Chunk& c = chunks_[last_given_back_];
      c.live -= std::min(c.live, rounded(list.size() * sizeof(T)));
      if (c.live == 0) free_given_back(last_given_back_);
      return;
    }
    give_back_bytes(p, list.size() * sizeof(T));
  }
  // Bytes taken from the system (less those of chunks freed).
  size_t reserved() const { return reserved_; }

 private:
  // Chunks of a large block or more are large blocks of their own
  // (large_blocks.h); smaller ones come from the heap.
  struct ChunkFree {
    size_t size;
    void operator()(char* p) const {
      if (size >= kLargeBlock) unmap_large_block(p, size);
      else delete[] p;
    }
  };
  struct Chunk {
    std::unique_ptr<char, ChunkFree> bytes;
    size_t size;
    size_t live;  // bytes of stretches not given back
  };
  std::vector<Chunk> chunks_;  // by address
  char* current_ = nullptr;    // the chunk being filled
  char* next_ = nullptr;
  size_t left_ = 0;
  size_t current_index_ = 0;
  size_t last_given_back_ = 0;
  // The bounds of chunks_[last_given_back_] (none while unknown).
  const char* hint_start_ = nullptr;
  const char* hint_end_ = nullptr;
  size_t reserved_ = 0;

  static size_t rounded(size_t bytes) { return (bytes + 7) & ~size_t(7); }
  // A new chunk to fill, with room for at least `bytes` (the rest of the
  // chunk filled so far stays unused).
  void start_chunk(size_t bytes) {
    // Chunks grow with the drawing (64 KB to 4 MB), so a small drawing
    // takes little and a large one few chunks; from half a large block on
    // they are whole large blocks.
    size_t size = std::max(rounded(bytes), std::min<size_t>(size_t(4) << 20, std::max<size_t>(64 << 10, reserved_ / 4)));
    if (size >= kLargeBlock / 2) size = (size + kLargeBlock - 1) & ~(kLargeBlock - 1);
    Chunk chunk{std::unique_ptr<char, ChunkFree>(
                    size >= kLargeBlock ? static_cast<char*>(map_large_block(size)) : new char[size], ChunkFree{size}),
                size, 0};
    current_ = chunk.bytes.get();
    const auto at = std::upper_bound(chunks_.begin(), chunks_.end(), current_,
                                     [](const char* p, const Chunk& c) { return p < c.bytes.get(); });
    current_index_ = size_t(at - chunks_.begin());
    chunks_.insert(at, std::move(chunk));
    hint_start_ = hint_end_ = nullptr;  // the chunks after it moved up
    next_ = current_;
    left_ = size;
    reserved_ += size;
  }
  void* take(size_t bytes) {
    bytes = rounded(bytes);
    if (bytes > left_) start_chunk(bytes);
    chunks_[current_index_].live += bytes;
    void* at = next_;
    next_ += bytes;
    left_ -= bytes;
    return at;
  }
  // Frees the chunk that starts at `chunk` when nothing in it is used.
  void free_if_unused(const char* chunk) {
    if (chunk == nullptr || chunk == current_) return;
    const auto at = std::lower_bound(chunks_.begin(), chunks_.end(), chunk,
                                     [](const Chunk& c, const char* p) { return c.bytes.get() < p; });
    if (at == chunks_.end() || at->bytes.get() != chunk || at->live != 0) return;
    reserved_ -= at->size;
    const size_t i = size_t(at - chunks_.begin());
    chunks_.erase(at);
    if (current_index_ > i) --current_index_;
    hint_start_ = hint_end_ = nullptr;
  }
  void give_back_bytes(const void* stretch, size_t bytes) {
    const char* p = static_cast<const char*>(stretch);
    // Lists are mostly given back in the order they were packed: the chunk
    // of the last one is tried first.
    size_t at = last_given_back_;
    if (at >= chunks_.size() || p < chunks_[at].bytes.get() || p >= chunks_[at].bytes.get() + chunks_[at].size) {
      const auto after = std::upper_bound(chunks_.begin(), chunks_.end(), p,
                                          [](const char* q, const Chunk& c) { return q < c.bytes.get(); });
      if (after == chunks_.begin()) return;
      at = size_t(after - chunks_.begin()) - 1;
      if (p >= chunks_[at].bytes.get() + chunks_[at].size) return;  // not the arena's
      last_given_back_ = at;
    }
    hint_start_ = chunks_[at].bytes.get();
    hint_end_ = hint_start_ + chunks_[at].size;
    Chunk& c = chunks_[at];
    c.live -= std::min(c.live, rounded(bytes));
    if (c.live == 0) free_given_back(at);
  }
  // Frees chunks_[at], all of whose stretches were given back, unless it is
  // the chunk being filled.
  void free_given_back(size_t at) {
    if (chunks_[at].bytes.get() == current_) return;
    reserved_ -= chunks_[at].size;
    chunks_.erase(chunks_.begin() + std::ptrdiff_t(at));
    if (current_index_ > at) --current_index_;
    hint_start_ = hint_end_ = nullptr;
  }
};

}  // namespace dwgkit
