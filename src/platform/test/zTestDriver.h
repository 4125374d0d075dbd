// Drives the program in tests: idle rounds, and keys, chars and mouse events injected at model
// level through the same dispatch the toolkit's events take (accelerators, the init hook,
// handlers by number, char synthesis, focus before press), independent of the toolkit's focus.
#pragma once
#include <cstdint>
#include <string>

#include "platform/test/zDialogScript.h"

class zApp;
class zWindow;

class zTestDriver {
public:
    zTestDriver() = default;

    // Runs n idle rounds.
    void idle(int32_t n = 1);
    // Runs rounds until the idle list is empty or `max` rounds ran; returns the rounds run.
    int32_t drain(int32_t max = 10000);
    // Handles pending toolkit events (no idle round starts).
    void processEvents();

    // A key pressed and released on `w`, whatever window has the toolkit's focus.
    void key(zWindow& w, int32_t vk, uint32_t modifiers = 0);
    void keyDown(zWindow& w, int32_t vk, uint32_t modifiers = 0);
    void keyUp(zWindow& w, int32_t vk, uint32_t modifiers = 0);
    // Types Windows-1252 text: each byte as the key that makes it, or as a plain char.
    void type(zWindow& w, const std::string& text);

    enum mouseKind : int32_t { move, down, up, doubleClick, rightDown, rightUp };
    // A mouse event at client coordinates of `w`; `keys` are extra mk... flags (the button's own
    // flag is added for presses and while it is held).
    void mouse(zWindow& w, mouseKind kind, int32_t x, int32_t y, uint32_t keys = 0);
    // Press and release.
    void click(zWindow& w, int32_t x, int32_t y, uint32_t keys = 0);

    // The open modeless dialog of this template, driven by steps performed at once.
    zOpenDialog dialog(int32_t templateId) { return zOpenDialog(templateId); }

private:
    uint32_t held_ = 0;
};
