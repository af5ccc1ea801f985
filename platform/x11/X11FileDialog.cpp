// The file dialogs on a desktop: zenity, else kdialog, each started with an
// argument vector (never through a shell), its answer read from a pipe.
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/core/FileDialogBackend.h"

namespace pel {
namespace {

// Runs argv; *out is its standard output. -1 when it could not be started.
int RunTool(const std::vector<std::string>& args, std::string* out) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return -1;
    }
    if (child == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out->append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    if (waitpid(child, &status, 0) < 0 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status) == 127 ? -1 : WEXITSTATUS(status);
}

// "*.pmt;*.pmw" -> "*.pmt *.pmw"
std::string Patterns(std::string p) {
    for (char& c : p)
        if (c == ';') c = ' ';
    return p;
}

std::string StartPath(const headless::FileDialogRecord& r) {
    std::string folder = r.initialFolder.empty() ? "." : r.initialFolder;
    return folder + "/" + r.initialName;
}

}  // namespace

FileDialogOutcome AskFileX11(const headless::FileDialogRecord& r, std::string* path) {
    std::vector<std::string> zenity = {"zenity", "--file-selection", "--filename=" + StartPath(r)};
    if (r.save) zenity.push_back("--save");
    for (const auto& f : r.filters) zenity.push_back("--file-filter=" + f.first + " | " + Patterns(f.second));
    std::string out;
    int rc = RunTool(zenity, &out);
    if (rc < 0) {
        std::string filter;
        for (const auto& f : r.filters) filter += (filter.empty() ? "" : "\n") + Patterns(f.second) + "|" + f.first;
        std::vector<std::string> kdialog = {"kdialog", r.save ? "--getsavefilename" : "--getopenfilename",
                                            StartPath(r), filter};
        out.clear();
        rc = RunTool(kdialog, &out);
    }
    if (rc < 0) return FileDialogOutcome::Unavailable;
    if (rc != 0) return FileDialogOutcome::Cancelled;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    *path = out;
    return FileDialogOutcome::Chosen;
}

}  // namespace pel
