// The state of a layout pass as line breaking reads and leaves it: the engines' context and
// the running character attribute that becomes the next line's start attribute.
#pragma once
#include "docmodel/cCharAttr.h"
#include "doceditor/lineContext.h"

struct cPaginationState {
    cLineContext* context = nullptr;
    cCharAttr nextLineAttrs;
};
