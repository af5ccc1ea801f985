/*
 * Restarts this executable, found through /proc/self/exe, with a gtest filter naming one test, and
 * an environment of the given entries plus each inherited one they do not override.
 */
#include "foundation/testsupport/SelfSpawn.h"

#include <spawn.h>
#include <unistd.h>

extern char** environ;

pid_t SpawnOneTest(const std::string& test, const std::vector<std::string>& environment) {
    char self[4096];
    // readlink adds no final zero; one byte is kept for it.
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return -1;
    self[n] = 0;
    std::string filter = "--gtest_filter=" + test;
    char also[] = "--gtest_also_run_disabled_tests";
    char* argv[] = {self, filter.data(), also, nullptr};
    std::vector<std::string> env = environment;
    for (char** e = environ; *e; ++e) {
        std::string v(*e);
        bool replaced = false;
        for (const std::string& own : environment)
            replaced = replaced || v.compare(0, own.find('=') + 1, own, 0, own.find('=') + 1) == 0;
        if (!replaced)
            env.push_back(v);
    }
    std::vector<char*> envp;
    for (std::string& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    pid_t pid;
    return posix_spawn(&pid, self, nullptr, nullptr, argv, envp.data()) == 0 ? pid : -1;
}
