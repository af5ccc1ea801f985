// An X server of its own for a test: Xvfb on the first free display number
// (found by the server itself with -displayfd), stopped when the object goes.
#pragma once

#include <string>
#include <sys/types.h>

class XvfbServer {
public:
    XvfbServer() = default;
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // Starts a screen of width x height x 24; false with the reason when the
    // server does not come up within timeoutMs.
    bool Start(int width, int height, int timeoutMs, std::string& why);
    // ":<n>", for DISPLAY.
    const std::string& Display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// Milliseconds left until a point of the steady clock (0 when passed).
int MsUntil(long long steadyDeadlineMs);
// The steady clock now, in milliseconds.
long long SteadyNowMs();
