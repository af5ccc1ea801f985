// The user's documents folder as the desktop's user-dirs.dirs names it.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/core/RegistryStore.h"

namespace pel {
namespace {

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home == '/')
        return home;
    const passwd* pw = getpwuid(getuid());
    return pw && pw->pw_dir && *pw->pw_dir == '/' ? pw->pw_dir : "/";
}

// The folder of a line XDG_DOCUMENTS_DIR="$HOME/yyy" or "/yyy" (shell
// quoting: a backslash takes the next character as it is); false for any
// other form.
bool DocumentsLine(const std::string& line, const std::string& home, std::string* folder) {
    size_t i = line.find_first_not_of(" \t");
    static const std::string kName = "XDG_DOCUMENTS_DIR=\"";
    if (i == std::string::npos || line.compare(i, kName.size(), kName) != 0)
        return false;
    std::string value;
    bool closed = false;
    for (i += kName.size(); i < line.size(); ++i) {
        if (line[i] == '"') {
            closed = true;
            break;
        }
        if (line[i] == '\\' && i + 1 < line.size())
            ++i;
        value.push_back(line[i]);
    }
    if (!closed)
        return false;
    if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/'))
        value = home + value.substr(5);
    if (value.empty() || value[0] != '/')
        return false;
    while (value.size() > 1 && value.back() == '/')
        value.pop_back();
    *folder = value;
    return true;
}

}  // namespace

std::string DocumentsFolder() {
    const std::string home = HomeFolder();
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string folder = config && *config == '/' ? config : home + "/.config";
    std::ifstream in(folder + "/user-dirs.dirs");
    std::string line, documents;
    while (std::getline(in, line))
        DocumentsLine(line, home, &documents);  // the last valid line holds
    if (!documents.empty())
        return documents;
    return home == "/" ? "/Documents" : home + "/Documents";
}

}  // namespace pel
