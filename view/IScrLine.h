// One laid-out screen line (a text line or a whole table). Lines carry their
// own neighbour links; ScrLineList chains them through these and deletes
// them through the virtual destructor.
#pragma once

class IScrLine {
public:
    virtual ~IScrLine() = default;

    IScrLine* prev = nullptr;
    IScrLine* next = nullptr;
};
