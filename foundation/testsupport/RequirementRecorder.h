// Records every Requirement code that fires while it lives, so that tests can
// assert "reports X and carries on" and "no code fired".
#pragma once

#include <string>
#include <vector>

class RequirementRecorder {
public:
    RequirementRecorder();
    ~RequirementRecorder();
    RequirementRecorder(const RequirementRecorder&) = delete;
    RequirementRecorder& operator=(const RequirementRecorder&) = delete;

    std::vector<std::string> Codes() const;
    bool Fired(const std::string& code) const;
    size_t Count(const std::string& code) const;
    bool None() const { return Codes().empty(); }
    void Clear();
};
