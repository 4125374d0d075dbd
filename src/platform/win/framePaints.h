// Paints on the screen's frames only, for a window whose changes come faster than a screen
// shows them (a running program's output). While on, a paint asked for at once (`update`)
// waits for the next paint the toolkit makes, a scroll repaints its area in that paint instead
// of moving pixels, and the screen hears of invalid areas and scroll-bar changes once, when the
// loop next runs: a stream of changes between two frames costs one repaint. Turning it off
// shows the scroll bars and paints what waits at once. Without a toolkit peer it does nothing.
#pragma once

class zWindow;

void setPaintsOnFrame(zWindow& window, bool on);
bool paintsOnFrame(const zWindow& window);
