// Qt's keys, modifiers and cursor shapes to the layer's virtual keys, modifiers and cursor ids.
#pragma once
#include <QCursor>
#include <Qt>
#include <cstdint>

int32_t virtualKeyFor(int qtKey);
uint32_t modifiersFor(Qt::KeyboardModifiers m);
uint32_t mouseKeysFor(Qt::MouseButtons b, Qt::KeyboardModifiers m);
Qt::CursorShape cursorShapeFor(int32_t id);
