/*
 * Both directions pass the bytes through unchanged, and null becomes empty.
 */
#include "platform/core/HostPath.h"

namespace pel {

std::string HostPath(const char* name) { return name ? std::string(name) : std::string(); }

std::string AnsiPath(const std::string& hostPath) { return hostPath; }

}  // namespace pel
