/*
 * Keeps two process-wide pointers, the installed service and the main frame's window, and answers
 * boxes from a script when no service is installed. The service is chosen on each call, so a
 * change takes effect at the next lookup. It is not owned here and must stay alive while
 * installed.
 */
#include "platform/messageBox.h"

#include <cstdio>

namespace {
messageBoxService* installed = nullptr;
const void* mainFrame = nullptr;

int32_t firstButton(uint32_t style) {
    // The mask drops the icon bits: 0x24 leaves 0x4, mbYesNo, which gives idYes.
    switch (style & mbButtonMask) {
        case mbAbortRetryIgnore: return idAbort;
        case mbYesNoCancel:
        case mbYesNo: return idYes;
        case mbRetryCancel: return idRetry;
        default: return idOk;
    }
}
}  // namespace

int32_t closeAnswer(uint32_t style) {
    switch (style & mbButtonMask) {
        case mbOkCancel:
        case mbYesNoCancel:
        case mbRetryCancel: return idCancel;
        default: return firstButton(style);
    }
}

int32_t scriptedMessageBoxes::show(const std::string& text, const std::string& caption, uint32_t style,
                                   const void* owner) {
    int32_t answer = firstButton(style);
    if (!answers_.empty()) {
        // A queued answer is returned as it stands, without a check against the box's buttons.
        answer = answers_.front();
        answers_.pop_front();
    }
    log_.push_back({text, caption, style & mbIconMask, style & mbButtonMask, owner, answer});
    if (echo_) std::fprintf(stderr, "%s\n", text.c_str());
    return answer;
}

scriptedMessageBoxes& scriptedBoxes() {
    static scriptedMessageBoxes boxes;
    return boxes;
}

messageBoxService& messageBoxes() { return installed ? *installed : scriptedBoxes(); }
void setMessageBoxService(messageBoxService* service) { installed = service; }

void setMainFrameWindow(const void* window) { mainFrame = window; }
const void* mainFrameWindow() { return mainFrame; }
