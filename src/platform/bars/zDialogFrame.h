// A plain top-level frame owned by another window, for the splash window and the About box:
// a caption when asked for, otherwise a bare rectangle.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/win/zWindow.h"

enum : uint32_t { dfCaption = 0x00C00000 };

class zDialogFrame : public zWindow {
public:
    // A hidden frame of the given client size; style dfCaption gives it a caption.
    zDialogFrame(zWindow* owner, const std::string& caption, zSize size, uint32_t style = 0);
    ~zDialogFrame() override;
    zWindow* owner() const { return owner_; }
    // Moves the frame to the middle of the screen.
    void centerOnScreen();

protected:
    std::unique_ptr<zWindowPeer> makePeer() override;

private:
    zWindow* owner_;
};

// Gives a top-level window's toolkit form the frame the style asks for (defined in qt/).
void toolkitStyleDialogFrame(zWindowPeer& peer, bool caption);
