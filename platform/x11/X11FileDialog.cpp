// The file dialogs on a desktop: zenity, else kdialog, each started with an
// argument vector (never through a shell), its answer read from a pipe; the
// layer's own dialog where neither is installed.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/FileDialogBackend.h"
#include "platform/core/OwnFileDialog.h"

namespace pel {
namespace {

// Whether the search path holds an executable file of that name.
bool OnSearchPath(const char* searchPath, const std::string& program) {
    std::string folders = searchPath ? searchPath : "";
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        // An empty entry means the current folder, as for execvp.
        std::string folder = end > start ? folders.substr(start, end - start) : ".";
        std::string candidate = folder + "/" + program;
        struct stat st;
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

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
    if (!r.initialName.empty() && r.initialName[0] == '/')
        return r.initialName;  // a name given with its whole path
    std::string folder = r.initialFolder.empty() ? "." : r.initialFolder;
    return folder + "/" + r.initialName;
}

}  // namespace

FileDialogProgram ChooseFileDialogProgram(const char* searchPath) {
    if (OnSearchPath(searchPath, "zenity"))
        return FileDialogProgram::Zenity;
    if (OnSearchPath(searchPath, "kdialog"))
        return FileDialogProgram::Kdialog;
    return FileDialogProgram::Own;
}

FileDialogOutcome AskFileX11(const headless::FileDialogRecord& r, std::string* path) {
    FileDialogProgram program = ChooseFileDialogProgram(std::getenv("PATH"));
    if (program == FileDialogProgram::Own)
        return AskFileOwnDialog(r, path);
    std::vector<std::string> args;
    if (program == FileDialogProgram::Zenity) {
        args = {"zenity", "--file-selection", "--filename=" + StartPath(r)};
        if (r.save)
            args.push_back("--save");
        for (const auto& f : r.filters)
            args.push_back("--file-filter=" + f.first + " | " + Patterns(f.second));
    } else {
        std::string filter;
        for (const auto& f : r.filters)
            filter += (filter.empty() ? "" : "\n") + Patterns(f.second) + "|" + f.first;
        args = {"kdialog", r.save ? "--getsavefilename" : "--getopenfilename", StartPath(r), filter};
    }
    std::string out;
    int rc = RunTool(args, &out);
    // Found but not runnable after all: the own dialog stands in.
    if (rc < 0)
        return AskFileOwnDialog(r, path);
    if (rc != 0)
        return FileDialogOutcome::Cancelled;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    *path = out;
    return FileDialogOutcome::Chosen;
}

}  // namespace pel
