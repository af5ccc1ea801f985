#include "platform/core/HostPath.h"

namespace pel {

std::string HostPath(const char* ansiName) { return ansiName ? std::string(ansiName) : std::string(); }

}  // namespace pel
