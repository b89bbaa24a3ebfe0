#include "platform/MappedMemory.h"

#include <sys/mman.h>

#include <utility>

namespace qv {

TMappedMemory::TMappedMemory(TMappedMemory&& o) noexcept
    : data_(std::exchange(o.data_, nullptr)), size_(std::exchange(o.size_, 0)) {}

TMappedMemory& TMappedMemory::operator=(TMappedMemory&& o) noexcept {
  if (this != &o) {
    Release();
    data_ = std::exchange(o.data_, nullptr);
    size_ = std::exchange(o.size_, 0);
  }
  return *this;
}

bool TMappedMemory::Map(size_t size) {
  Release();
  if (size == 0) return false;
  void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return false;
  data_ = static_cast<uint8_t*>(p);
  size_ = size;
  return true;
}

void TMappedMemory::Release() {
  if (!data_) return;
  munmap(data_, size_);
  data_ = nullptr;
  size_ = 0;
}

}  // namespace qv
