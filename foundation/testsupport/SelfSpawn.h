// Starts this test program again in a child process to run one test alone
// (a disabled one too), for tests that need a fresh process: one that picks
// the X11 display, or one with another PATH.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// The child's pid, or -1. environment holds "NAME=value" entries that are
// set in the child, replacing the program's own of those names; everything
// else of the environment is passed on.
pid_t SpawnOneTest(const std::string& test, const std::vector<std::string>& environment);
