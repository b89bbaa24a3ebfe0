#pragma once
// An anonymous read-write memory mapping that is released with its owner: the
// memory a diagnostic window records its samples into. A new mapping is all zeros.
// The page after its last byte is never accessible, so that a read or a write past
// the end faults at once instead of touching other memory.

#include <cstddef>
#include <cstdint>

namespace qv {

class TMappedMemory {
 public:
  TMappedMemory() = default;
  ~TMappedMemory() { Release(); }
  TMappedMemory(const TMappedMemory&) = delete;
  TMappedMemory& operator=(const TMappedMemory&) = delete;
  TMappedMemory(TMappedMemory&& o) noexcept;
  TMappedMemory& operator=(TMappedMemory&& o) noexcept;

  // Maps `size` bytes (releasing any earlier mapping); false when the system refuses.
  bool Map(size_t size);
  // Unmaps the memory; nothing may read it afterwards. Does nothing when none is mapped.
  void Release();

  uint8_t* Data() const { return data_; }
  size_t Size() const { return size_; }
  bool IsMapped() const { return data_ != nullptr; }

 private:
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
  void* mapping_ = nullptr;  // whole pages, the inaccessible one included
  size_t mappingSize_ = 0;
};

}  // namespace qv
