// The layer's own test hook: global allocations that fail on purpose, so
// that the callers' handling of a lack of memory can be tested.
#pragma once

namespace pel {

// The next `succeeding` calls of GlobalAlloc succeed, every later one fails
// as if memory had run out; a negative count ends the failures.
void FailGlobalAllocAfter(int succeeding);

}  // namespace pel
