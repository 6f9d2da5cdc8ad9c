// Fixed-size path records that the searches collect: one MAX_PATH block of
// wide characters per path, kept in the order found.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <vector>

namespace file_xtra {

// Characters of a path buffer, terminator included (MAX_PATH).
constexpr size_t kPathChars = 260;

// Only the text up to its terminator is ever read, so a slot is written no
// further: the storage of a long listing is touched once.
struct PathSlot {
  wchar_t text[kPathChars];
};

// Slots stored in blocks of a fixed count: appending never moves the slots
// already stored, so a listing of any length writes each path once, and a
// long one costs one allocation per block rather than copies of everything
// found so far.
class PathSlotList {
 public:
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = PathSlot;
    using difference_type = std::ptrdiff_t;
    using pointer = const PathSlot*;
    using reference = const PathSlot&;

    const_iterator(const PathSlotList& list, size_t index) : list_(&list), index_(index) {}
    reference operator*() const { return list_->at(index_); }
    pointer operator->() const { return &list_->at(index_); }
    const_iterator& operator++() {
      ++index_;
      return *this;
    }
    bool operator==(const const_iterator& other) const { return index_ == other.index_; }
    bool operator!=(const const_iterator& other) const { return index_ != other.index_; }

   private:
    const PathSlotList* list_;
    size_t index_;
  };

  // Writes the parts one after the other into a new last slot. A path that
  // does not fit with its terminator is never cut: nothing is added and the
  // result is false. Throws std::bad_alloc when a new block cannot be had.
  bool Append(std::initializer_list<const wchar_t*> parts);

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const PathSlot& at(size_t index) const {
    return blocks_[index / kBlockSlots][index % kBlockSlots];
  }
  const_iterator begin() const { return const_iterator(*this, 0); }
  const_iterator end() const { return const_iterator(*this, size_); }
  // Empties the list and gives its memory back.
  void clear();

 private:
  // 256 slots, 130 KB a block.
  static constexpr size_t kBlockSlots = 256;

  std::vector<std::unique_ptr<PathSlot[]>> blocks_;
  size_t size_ = 0;
};

}  // namespace file_xtra
