// A level meter that logs every level shown and set, in order.
#pragma once

#include <vector>

#include "widgets/IActivated.h"

class LevelLog : public ISignalIndicator {
public:
    void Deactivate() override {}
    void Activate() override {}
    void ShowLevel(i8 level) override { shown.push_back(level); }
    void SetLevel(i8 level) override { set.push_back(level); }
    std::vector<int> shown, set;
};
