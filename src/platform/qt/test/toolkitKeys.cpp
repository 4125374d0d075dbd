// Keys sent to the toolkit's widgets as the display sends them.
#include "platform/test/toolkitKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "platform/core/zEvents.h"
#include "platform/win/zWindow.h"
#include "platform/win/zWindowPeer.h"

namespace {
// A listed virtual key wins over the character. Letters give the same key in either case, since Qt
// numbers keys by the capital: 'c' and 'C' both become Key_A + 2, which is Key_C.
int keyFor(int32_t vk, char ch) {
    switch (vk) {
    case vk::ret: return Qt::Key_Return;
    case vk::escape: return Qt::Key_Escape;
    case vk::tab: return Qt::Key_Tab;
    case vk::up: return Qt::Key_Up;
    case vk::down: return Qt::Key_Down;
    case vk::home: return Qt::Key_Home;
    case vk::end: return Qt::Key_End;
    case vk::back: return Qt::Key_Backspace;
    case vk::del: return Qt::Key_Delete;
    default: break;
    }
    if (ch >= 'a' && ch <= 'z') return Qt::Key_A + (ch - 'a');
    if (ch >= 'A' && ch <= 'Z') return Qt::Key_A + (ch - 'A');
    if (ch >= '0' && ch <= '9') return Qt::Key_0 + (ch - '0');
    // Goes through unsigned char so that characters above 127 don't turn into negative key codes.
    return ch ? int(static_cast<unsigned char>(ch)) : Qt::Key_unknown;
}
}  // namespace

bool pressToolkitKey(zWindow& w, int32_t vk, const std::string& text) {
    QWidget* widget = w.peer() ? static_cast<QWidget*>(w.peer()->nativeHandle()) : nullptr;
    if (!widget) return false;
    // Only the first character chooses the key, but the event carries the whole text.
    const int key = keyFor(vk, text.empty() ? 0 : text[0]);
    const QString typed = QString::fromLatin1(text.c_str());
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typed);
    // sendEvent runs the widget's handler before it returns, so the press is fully handled before
    // the release is sent. Whether the widget accepted either event doesn't affect the result.
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, typed);
    QApplication::sendEvent(widget, &release);
    return true;
}

// Sends a press and a release per byte. It stops at the first failure, with earlier characters
// already delivered; empty text succeeds even without a widget.
bool typeToolkitText(zWindow& w, const std::string& text) {
    for (char c : text)
        if (!pressToolkitKey(w, 0, std::string(1, c))) return false;
    return true;
}
