// Runs a piece of a test in a forked child process that holds no special
// privileges: a child of root first becomes the unprivileged user "nobody"
// (65534), so that file permissions bind it as they bind a user. What the
// piece returns comes back as text; the child's memory goes with it.
#pragma once

#include <functional>
#include <string>

// True with the piece's text when the child ran to its end; false with the
// reason when it could not be started, could not drop its privileges or
// ended otherwise.
bool RunUnprivileged(const std::function<std::string()>& piece, std::string* text, std::string* why);

// The uid and gid the child of root takes.
constexpr unsigned kUnprivilegedId = 65534;
