// Runs a piece of a test in a forked child process that holds no special
// privileges: a child of root first becomes the unprivileged user "nobody"
// (65534), so that file permissions bind it as they bind a user. What the
// piece returns comes back as text; the child's memory goes with it. Or in
// a child that has mounts of its own.
#pragma once

#include <functional>
#include <string>

// True with the piece's text when the child ran to its end; false with the
// reason when it could not be started, could not drop its privileges or
// ended otherwise.
bool RunUnprivileged(const std::function<std::string()>& piece, std::string* text, std::string* why);

// The same in a child with a mount namespace of its own (made private
// first), where mount (run with the child's privileges, before the piece)
// adds mounts that only that child sees: a read-only or a small file system
// for one test. False with the reason when there is no such namespace
// (not root, or a sandbox forbids it) or mount answers false.
bool RunWithOwnMounts(const std::function<bool()>& mount, const std::function<std::string()>& piece,
                      std::string* text, std::string* why);

// The uid and gid the child of root takes.
constexpr unsigned kUnprivilegedId = 65534;
