/*
 * Maps and unmaps whole pages while handing out a pointer to just the requested bytes; a move
 * empties its source, so one object at a time owns a mapping.
 */
#include "platform/MappedMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <utility>

namespace qv {

TMappedMemory::TMappedMemory(TMappedMemory&& o) noexcept
    : data_(std::exchange(o.data_, nullptr)),
      size_(std::exchange(o.size_, 0)),
      mapping_(std::exchange(o.mapping_, nullptr)),
      mappingSize_(std::exchange(o.mappingSize_, 0)) {}

TMappedMemory& TMappedMemory::operator=(TMappedMemory&& o) noexcept {
  if (this != &o) {
    Release();
    data_ = std::exchange(o.data_, nullptr);
    size_ = std::exchange(o.size_, 0);
    mapping_ = std::exchange(o.mapping_, nullptr);
    mappingSize_ = std::exchange(o.mappingSize_, 0);
  }
  return *this;
}

bool TMappedMemory::Map(size_t size) {
  // The old mapping goes first, so a failed call leaves the object empty.
  Release();
  const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  // Keeps the rounding and the extra page below from overflowing.
  if (size == 0 || size > SIZE_MAX - 2 * page) return false;
  const size_t usable = (size + page - 1) / page * page;
  // All of it inaccessible first, then everything but the last page opened: the
  // requested bytes end where that page begins.
  void* p = mmap(nullptr, usable + page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return false;
  if (mprotect(p, usable, PROT_READ | PROT_WRITE) != 0) {
    munmap(p, usable + page);
    return false;
  }
  mapping_ = p;
  mappingSize_ = usable + page;
  // With 4096-byte pages, 5000 bytes give a usable size of 8192, a mapping of 12288 and data at
  // offset 3192; the start is thus not page-aligned in general.
  data_ = static_cast<uint8_t*>(p) + (usable - size);
  size_ = size;
  return true;
}

void TMappedMemory::Release() {
  if (!mapping_) return;
  munmap(mapping_, mappingSize_);
  mapping_ = nullptr;
  mappingSize_ = 0;
  data_ = nullptr;
  size_ = 0;
}

}  // namespace qv
