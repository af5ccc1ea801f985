/*
 * Picks the display backend once: X11 unless PELMARET_DISPLAY is "headless", with headless as the
 * fallback when X11 gives none.
 */
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/core/DisplayBackend.h"

namespace pel {
namespace {
DisplayBackend* chosen = nullptr;
bool headless = false;
std::once_flag once;

void Choose() {
    const char* env = std::getenv("PELMARET_DISPLAY");
    if (!(env && std::strcmp(env, "headless") == 0))
        chosen = CreateX11Backend();
    if (!chosen) {
        chosen = CreateHeadlessBackend();
        headless = true;
    }
}
}  // namespace

DisplayBackend& Backend() {
    std::call_once(once, Choose);
    return *chosen;
}

bool BackendIsHeadless() {
    // Forces the choice first so that headless holds its final value.
    Backend();
    return headless;
}

}  // namespace pel
