// The process-wide objects that building a document and saving it as a file
// need in a program or a test where no editor runs: a shared drawing
// context over no window, fresh style tables and default styles, and an
// emptied wave format table. They are set while this lives; the shared
// drawing context, the style tables and the default styles are null again
// when it goes.
#pragma once

#include <memory>

#include "document/DefaultStyles.h"
#include "document/StyleTables.h"
#include "graphics/GrCont.h"

class DocumentFileObjects {
public:
    DocumentFileObjects();
    ~DocumentFileObjects();
    DocumentFileObjects(const DocumentFileObjects&) = delete;
    DocumentFileObjects& operator=(const DocumentFileObjects&) = delete;

    GrCont gc{nullptr};
    StyleTables tables;
    // Made once the style tables are in place, since they enter their
    // colours and fonts there.
    std::unique_ptr<DefaultStyles> defaults;
};
