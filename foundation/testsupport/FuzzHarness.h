// Support for the fuzzing harnesses. Each harness is one plain function
// int Fuzz<Reader>(const uint8_t* data, size_t size) in
// <module>/tests/fuzz/fuzz_<reader>.cpp. The same source is compiled into the
// module's test executable, which replays the seed corpus and every kept
// regression input through it, and, with PELMARET_LIBFUZZER defined, into a
// libFuzzer program whose entry point PELMARET_FUZZ_ENTRY defines.
#pragma once

#include <cstddef>
#include <cstdint>

#ifdef PELMARET_LIBFUZZER
#define PELMARET_FUZZ_ENTRY(harness)                                              \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { \
        return harness(data, size);                                           \
    }
#else
#define PELMARET_FUZZ_ENTRY(harness)
#endif

namespace fuzz {

// Called when a harness finds a fault that the sanitizers cannot see (a
// budget overrun, a broken round trip). The default prints what and aborts,
// so that libFuzzer saves the input; the replay test records a failure.
using FailureHandler = void (*)(const char* what);
void SetFailureHandler(FailureHandler handler);
void Fail(const char* what);
// Fail(what) unless condition holds.
inline void Check(bool condition, const char* what) {
    if (!condition) Fail(what);
}

// The pixel limit of one picture in the harnesses that decode pictures,
// set through the pixel budget they read under (OleBeginPicturePixelBudget):
// far below the program's, so that a few bytes claiming a large picture are
// refused at once, as beyond the program's limit, instead of filling memory
// for seconds. The decoders run the same code whatever the limit.
constexpr uint64_t kPicturePixelLimit = uint64_t{1} << 20;

// What a reader may allocate for an input of size bytes: a fixed allowance
// plus perInputByte bytes for every input byte.
inline size_t InputBudget(size_t size, size_t perInputByte, size_t fixed) {
    return fixed + size * perInputByte;
}

// Watches the allocations the current thread makes while it lives: the
// largest single block and the peak of the bytes held at once. Needs
// AddressSanitizer's allocator; in a build without it nothing is measured.
class AllocationBudget {
public:
    explicit AllocationBudget(size_t limit);
    ~AllocationBudget();
    AllocationBudget(const AllocationBudget&) = delete;
    AllocationBudget& operator=(const AllocationBudget&) = delete;

    size_t Largest() const;
    size_t Peak() const;
    // Fail(...) naming the reader when the largest block or the peak went
    // over the limit; returns 0 for the harness to return.
    int Verify(const char* reader) const;

private:
    size_t limit_;
};

// Whether allocations are measured in this build.
bool AllocationsMeasured();

}  // namespace fuzz
