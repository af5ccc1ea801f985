// Commands from a test to a child program it started, and the child's
// answers, one line each, through two files in a folder both can reach.
// The child polls for commands (from a timer of its message loop), so that
// it keeps serving its windows between them.
#pragma once

#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

class ChildChannel {
public:
    ChildChannel(const std::string& dir, const std::string& name)
        : commands_(dir + "/" + name + ".commands"), answers_(dir + "/" + name + ".answers") {}

    // ---- the test's side
    void Send(const std::string& line) const {
        std::ofstream out(commands_, std::ios::app);
        out << line << '\n';
    }
    // The answer to the n-th command (from 1), waiting for it until the
    // steady-clock deadline given in ms; "" when it did not come.
    std::string Answer(size_t n, long long (*now)(), long long deadline) const {
        while (now() < deadline) {
            std::vector<std::string> lines = Lines(answers_);
            if (lines.size() >= n)
                return lines[n - 1];
            usleep(10000);
        }
        return "";
    }

    // ---- the child's side
    // The next command not yet taken, or "".
    std::string Next() {
        std::vector<std::string> lines = Lines(commands_);
        return taken_ < lines.size() ? lines[taken_++] : std::string();
    }
    void Reply(const std::string& line) const {
        std::ofstream out(answers_, std::ios::app);
        out << line << '\n';
    }

private:
    // The complete lines of a file.
    static std::vector<std::string> Lines(const std::string& path) {
        std::ifstream in(path);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> out;
        size_t start = 0;
        for (size_t end; (end = all.find('\n', start)) != std::string::npos; start = end + 1)
            out.push_back(all.substr(start, end - start));
        return out;
    }

    std::string commands_;
    std::string answers_;
    size_t taken_ = 0;
};
