// The screen lines of a document view, in document order; the list owns them.
#pragma once

#include "foundation/ScrLineListT.h"
#include "view/IScrLine.h"

typedef ScrLineListT<IScrLine> ScrLineList;
