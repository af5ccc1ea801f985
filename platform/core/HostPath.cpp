#include "platform/core/HostPath.h"

namespace pel {

std::string HostPath(const char* ansiName) { return ansiName ? std::string(ansiName) : std::string(); }

std::string AnsiPath(const std::string& hostPath) { return hostPath; }

}  // namespace pel
