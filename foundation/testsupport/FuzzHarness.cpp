/*
 * Routes harness failures through a replaceable handler and measures a thread's allocations
 * through the sanitizer allocator hooks. The hooks are installed on the first AllocationsMeasured
 * call and count into a thread-local Watch only while an AllocationBudget has armed it; Verify
 * compares its largest block and peak with the limit. Without AddressSanitizer the counters stay
 * zero.
 */
#include "foundation/testsupport/FuzzHarness.h"

#include <cstdio>
#include <cstdlib>

#include "platform/core/AddressSanitizer.h"

#if PEL_ADDRESS_SANITIZER
// The allocator hooks of the sanitizers' common interface.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));
extern "C" size_t __sanitizer_get_allocated_size(const volatile void* p);
#endif

namespace fuzz {
namespace {

void AbortOnFailure(const char* what) {
    std::fprintf(stderr, "fuzz harness: %s\n", what);
    std::abort();
}

// The default aborts; SetFailureHandler(nullptr) puts it back.
FailureHandler handler = AbortOnFailure;

// Allocation counters of the current thread while a budget is armed.
struct Watch {
    bool armed = false;
    size_t held = 0;
    size_t peak = 0;
    size_t largest = 0;
};
// Per thread, so allocations by other threads while a budget is armed are not counted.
thread_local Watch watch;

#if PEL_ADDRESS_SANITIZER
void OnMalloc(const volatile void*, size_t size) {
    Watch& w = watch;
    if (!w.armed) return;
    w.held += size;
    if (w.held > w.peak) w.peak = w.held;
    if (size > w.largest) w.largest = size;
}

void OnFree(const volatile void* p) {
    Watch& w = watch;
    if (!w.armed || p == nullptr) return;
    size_t size = __sanitizer_get_allocated_size(p);
    // A free of a block allocated before arming subtracts bytes never added, so held stops at zero
    // instead of wrapping: held 10 and a 64-byte free give 0.
    w.held = size > w.held ? 0 : w.held - size;
}

bool InstallHooks() {
    return __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
}
#endif

}  // namespace

void SetFailureHandler(FailureHandler h) {
    handler = h ? h : AbortOnFailure;
}

void Fail(const char* what) {
    handler(what);
}

bool AllocationsMeasured() {
#if PEL_ADDRESS_SANITIZER
    static const bool installed = InstallHooks();
    return installed;
#else
    return false;
#endif
}

AllocationBudget::AllocationBudget(size_t limit) : limit_(limit) {
    AllocationsMeasured();
    // Each budget starts from zero counters, with the hooks already in place.
    watch = Watch{};
    watch.armed = true;
}

AllocationBudget::~AllocationBudget() {
    watch.armed = false;
}

size_t AllocationBudget::Largest() const {
    return watch.largest;
}

size_t AllocationBudget::Peak() const {
    return watch.peak;
}

int AllocationBudget::Verify(const char* reader) const {
    if (watch.largest > limit_ || watch.peak > limit_) {
        char text[256];
        std::snprintf(text, sizeof text, "%s allocated beyond its budget: largest block %zu, peak %zu, limit %zu",
                      reader, watch.largest, watch.peak, limit_);
        Fail(text);
    }
    // Returns 0 even after a failure: the handler decides whether the run aborts or records it.
    return 0;
}

}  // namespace fuzz
