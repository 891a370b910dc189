// A growable array of plain values in the host's memory. The shipped viewer is built without the
// C++ library's containers (and so without that library at run time), and the machine under it
// keeps its lists in this instead.
#pragma once

#include <cstring>
#include <initializer_list>
#include <ranges>
#include <span>
#include <type_traits>
#include <utility>

#include "machine/host_backend.h"

namespace machine {

template <class T>
class PlainArray;

// A contiguous range of T other than a PlainArray itself (which has its own copy).
template <class Range, class T>
concept ContiguousValuesOf =
    std::ranges::contiguous_range<Range> && std::is_same_v<std::ranges::range_value_t<Range>, T> &&
    !std::is_same_v<std::remove_cvref_t<Range>, PlainArray<T>>;

template <class T>
class PlainArray {
  static_assert(std::is_trivially_copyable_v<T>, "values are moved as bytes");

 public:
  PlainArray() = default;
  PlainArray(std::initializer_list<T> values) { Assign(values.begin(), values.size()); }
  // From any contiguous range of values (a std::vector in tests, a constant table).
  template <ContiguousValuesOf<T> Range>
  PlainArray(const Range& values) {
    Assign(std::ranges::data(values), std::ranges::size(values));
  }
  PlainArray(const PlainArray& other) { Assign(other.data_, other.size_); }
  PlainArray(PlainArray&& other) noexcept
      : data_(other.data_), size_(other.size_), capacity_(other.capacity_) {
    other.data_ = nullptr;
    other.size_ = other.capacity_ = 0;
  }
  PlainArray& operator=(PlainArray other) noexcept {
    Swap(other);
    return *this;
  }
  ~PlainArray() { host::Release(data_); }

  void push_back(const T& value) {
    if (size_ == capacity_) Reserve(capacity_ == 0 ? 16 : 2 * capacity_);
    data_[size_++] = value;
  }
  void clear() { size_ = 0; }
  // Grows with zero values or shrinks to `count` values.
  void resize(std::size_t count) {
    Reserve(count);
    if (count > size_) std::memset(static_cast<void*>(data_ + size_), 0, (count - size_) * sizeof(T));
    size_ = count;
  }
  void assign(std::size_t count, const T& value) {
    resize(count);
    for (std::size_t i = 0; i < count; ++i) data_[i] = value;
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }
  T* data() { return data_; }
  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }
  operator std::span<const T>() const { return {data_, size_}; }

 private:
  void Assign(const T* values, std::size_t count) {
    Reserve(count);
    if (count > 0) std::memcpy(data_, values, count * sizeof(T));
    size_ = count;
  }
  // Without room for its lists the machine cannot run: it ends as an out-of-memory program would.
  void Reserve(std::size_t capacity) {
    if (capacity <= capacity_) return;
    T* grown = static_cast<T*>(host::Reallocate(data_, capacity * sizeof(T)));
    if (grown == nullptr) host::OutOfMemory();
    data_ = grown;
    capacity_ = capacity;
  }
  void Swap(PlainArray& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
  }

  T* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace machine
