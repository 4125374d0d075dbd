// How the Insert menu makes the objects that need more than a document: an equation or an
// expression at a point size, and a picture read from a file the user chooses. The viewers come
// from the object factory's kinds. The equation and picture subsystems install these at start-up;
// tests install fakes.
#pragma once
#include <cstdint>

class cDocInfo;
class cObject;
class zWindow;

struct cInsertObjectMakers {
    // kind 1 an equation, 0 an expression; null when it cannot be allocated.
    cObject* (*equation)(cDocInfo* owner, int32_t kind, int32_t pointSize) = nullptr;
    // Asks for the file over the editor. Null when it cannot be allocated; loaded 0 when nothing
    // was loaded (the choice cancelled or the file unreadable).
    cObject* (*picture)(zWindow* editor, cDocInfo* owner, int32_t& loaded) = nullptr;
    // Whether the equation service started; without the hook equations count as available.
    bool (*equationReady)() = nullptr;
};

const cInsertObjectMakers& insertObjectMakers();
void setInsertObjectMakers(const cInsertObjectMakers& makers);
