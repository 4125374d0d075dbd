// Message boxes over a window, through the installed box service.
#include "platform/win/zMessageBox.h"

#include "platform/core/zApp.h"
#include "platform/messageBox.h"

int32_t zMessageBox::show(zWindow* owner, const std::string& text, const std::string& caption, uint32_t style) {
    const void* o = owner;
    if (!o && zApp::instance()) o = zApp::instance()->mainFrame();
    return messageBoxes().show(text, caption, style, o);
}
