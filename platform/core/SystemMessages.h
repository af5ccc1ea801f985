// The system's text of an error code as one line of a message.
#pragma once

#include <string>

#include "win/types.h"

namespace pel {

// The text FormatMessageA gives for code, without its closing line break;
// empty when the system has none.
std::string SystemReason(DWORD code);

}  // namespace pel
