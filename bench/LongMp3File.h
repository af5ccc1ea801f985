// The long MP3 file of the benchmarks: 44.1 kHz stereo at 128 kbit/s, made
// once per run by tools/make-mp3-fixtures.sh (sox and lame) in a private
// temporary folder that is removed at exit.
#pragma once

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace benchfiles {

// The file's path; empty when the tools are missing.
inline const std::string& LongMp3File() {
    static const std::string path = [] {
        char folder[] = "/tmp/pelmaret-bench-mp3-XXXXXX";
        if (!mkdtemp(folder))
            return std::string();
        // A build that rewrites source paths relative to its build folder
        // (ccache's base folder) names this file relative to that folder: the
        // program's own folder's parent.
        std::filesystem::path tools = std::filesystem::path(__FILE__).parent_path().parent_path() / "tools";
        std::error_code ignored;
        if (tools.is_relative() && !std::filesystem::exists(tools / "make-mp3-fixtures.sh", ignored))
            tools = std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path().parent_path() / tools;
        const std::string script = (tools / "make-mp3-fixtures.sh").string();
        char seconds[] = "180";
        std::vector<char*> argv = {const_cast<char*>(script.c_str()), folder, seconds, nullptr};
        pid_t pid = 0;
        int status = 0;
        if (posix_spawn(&pid, script.c_str(), nullptr, nullptr, argv.data(), environ) != 0 ||
            waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return std::string();
        const std::string file = std::string(folder) + "/noise-long.mp3";
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(std::filesystem::path(LongMp3File()).parent_path(), ignored);
        });
        return file;
    }();
    return path;
}

}  // namespace benchfiles
