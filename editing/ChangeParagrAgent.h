// A paragraph-style change agent. Agents are kept in an owning list
// (ListATOwn<ChangeParagrAgent>) that deletes them through this destructor.
#pragma once

class ChangeParagrAgent {
public:
    virtual ~ChangeParagrAgent() = default;
};
