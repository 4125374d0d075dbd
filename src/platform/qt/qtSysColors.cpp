// System colours on screen: each classic index read from the matching role of the
// application's palette.
#include <QApplication>
#include <QPalette>

#include "platform/core/zAppPeer.h"

bool screenSysColor(int32_t index, zColor& out) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    struct role {
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
    };
    // Indices the palette has no role for (desktop, inactive caption and its text) keep the
    // classic colour.
    static const role roles[] = {
        {QPalette::Active, QPalette::Button},           // 0 scroll bar
        {QPalette::Active, QPalette::NoRole},           // 1 desktop
        {QPalette::Active, QPalette::Highlight},        // 2 active caption
        {QPalette::Active, QPalette::NoRole},           // 3 inactive caption
        {QPalette::Active, QPalette::Window},           // 4 menu
        {QPalette::Active, QPalette::Base},             // 5 window
        {QPalette::Active, QPalette::Shadow},           // 6 window frame
        {QPalette::Active, QPalette::WindowText},       // 7 menu text
        {QPalette::Active, QPalette::Text},             // 8 window text
        {QPalette::Active, QPalette::HighlightedText},  // 9 caption text
        {QPalette::Active, QPalette::Window},           // 10 active border
        {QPalette::Inactive, QPalette::Window},         // 11 inactive border
        {QPalette::Active, QPalette::Mid},              // 12 application workspace
        {QPalette::Active, QPalette::Highlight},        // 13 highlight
        {QPalette::Active, QPalette::HighlightedText},  // 14 highlighted text
        {QPalette::Active, QPalette::Button},           // 15 button face
        {QPalette::Active, QPalette::Dark},             // 16 button shadow
        {QPalette::Disabled, QPalette::Text},           // 17 grey text
        {QPalette::Active, QPalette::ButtonText},       // 18 button text
        {QPalette::Active, QPalette::NoRole},           // 19 inactive caption text
        {QPalette::Active, QPalette::Light},            // 20 button highlight
        {QPalette::Active, QPalette::Shadow},           // 21 dark shadow
        {QPalette::Active, QPalette::Midlight},         // 22 light
        {QPalette::Active, QPalette::ToolTipText},      // 23 tooltip text
        {QPalette::Active, QPalette::ToolTipBase},      // 24 tooltip background
    };
    if (index < 0 || index >= int32_t(std::size(roles)) || roles[index].role == QPalette::NoRole) return false;
    const QColor c = QApplication::palette().color(roles[index].group, roles[index].role);
    out = zRgb(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()));
    return true;
}
