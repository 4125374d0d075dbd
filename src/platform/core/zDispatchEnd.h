// Work done at the end of each dispatched event (a key, a mouse event, a scroll message, an
// idle round, a timer): the window layer pushes scroller changes to the scroll bars there.
#pragma once

using zDispatchEndHook = void (*)();
void setDispatchEndHook(zDispatchEndHook hook);
void runDispatchEnd();
