#include "foundation/testsupport/StandInPrograms.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

std::string Quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace

StandInPrograms::StandInPrograms(const std::vector<std::string>& names, Path path) {
    const std::string log = Quoted(dir_.File("spawn.log"));
    const std::string folder = Quoted(dir_.Path());
    for (const std::string& name : names) {
        // Arguments are separated by 0x1F and runs by 0x1E; only built-ins.
        const std::string script = "#!/bin/sh\n"
                                   "printf '%s\\037' \"${0##*/}\" \"$@\" >> " + log + "\n"
                                   "printf '\\036' >> " + log + "\n"
                                   "status=0\n"
                                   "if [ -r " + folder + "/\"${0##*/}\".status ]; then read status < " + folder +
                                   "/\"${0##*/}\".status; fi\n"
                                   "exit \"$status\"\n";
        const std::string file = dir_.File(name);
        WriteWholeFile(file, script);
        chmod(file.c_str(), 0755);
    }
    if (const char* old = std::getenv("PATH")) {
        hadPath_ = true;
        oldPath_ = old;
    }
    const std::string now = path == Path::Only || !hadPath_ ? dir_.Path() : dir_.Path() + ":" + oldPath_;
    setenv("PATH", now.c_str(), 1);
}

StandInPrograms::~StandInPrograms() {
    if (hadPath_)
        setenv("PATH", oldPath_.c_str(), 1);
    else
        unsetenv("PATH");
}

void StandInPrograms::SetStatus(const std::string& name, int status) {
    WriteWholeFile(dir_.File(name + ".status"), std::to_string(status) + "\n");
}

void StandInPrograms::Remove(const std::string& name) { unlink(dir_.File(name).c_str()); }

std::vector<std::vector<std::string>> StandInPrograms::Calls() const {
    std::vector<std::vector<std::string>> calls;
    std::vector<std::string> current;
    std::string field;
    for (char c : ReadWholeFile(dir_.File("spawn.log"))) {
        if (c == '\037') {
            current.push_back(field);
            field.clear();
        } else if (c == '\036') {
            calls.push_back(current);
            current.clear();
        } else {
            field += c;
        }
    }
    return calls;
}

void StandInPrograms::ClearCalls() { unlink(dir_.File("spawn.log").c_str()); }
