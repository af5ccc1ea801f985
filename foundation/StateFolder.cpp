/*
 * Builds the state folder path from XDG_STATE_HOME when it starts with '/', else from a non-empty
 * HOME, else returns empty.
 */
#include "foundation/StateFolder.h"

#include <cstdlib>

std::string StateFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/')
        return std::string(state) + "/pelmaret";
    const char* home = std::getenv("HOME");
    if (!home || !home[0])
        return std::string();
    return std::string(home) + "/.local/state/pelmaret";
}
