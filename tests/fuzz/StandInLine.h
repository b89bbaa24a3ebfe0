#pragma once
// The fuzzer's bytes as the line below the request engine (see StandInLine.cpp).

#include <cstddef>
#include <cstdint>

namespace qv::fuzz {

// The controller's side of the line from now on: `data` stays valid while it is read.
void FeedLine(const uint8_t* data, size_t size);
size_t LineLeft();

}  // namespace qv::fuzz
