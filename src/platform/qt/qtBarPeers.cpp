// What the bars need of Qt besides plain windows: tool tips on the windows' widgets, and the
// frame of dialog frames.
#include <QWidget>

#include "platform/bars/zDialogFrame.h"
#include "platform/bars/zTooltip.h"
#include "platform/qt/qtText.h"
#include "platform/win/zWindow.h"
#include "platform/win/zWindowPeer.h"

void toolkitSetToolTip(zWindow& window, const std::string& text) {
    if (!window.peer()) return;
    if (auto* w = static_cast<QWidget*>(window.peer()->nativeHandle())) w->setToolTip(fromCp1252(text));
}

void toolkitStyleDialogFrame(zWindowPeer& peer, bool caption) {
    auto* w = static_cast<QWidget*>(peer.nativeHandle());
    if (!w || !w->isWindow()) return;
    w->setWindowFlags(caption ? Qt::Dialog : (Qt::Dialog | Qt::FramelessWindowHint));
}
