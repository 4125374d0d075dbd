// The splash: a caption-less dialog holding one pane that draws the logo.
#include "app/splashWindow.h"

#include "app/aboutBox.h"
#include "platform/core/zApp.h"
#include "platform/dlg/zDialogTemplate.h"
#include "platform/font/zFont.h"
#include "platform/gdi/zBrush.h"
#include "platform/gdi/zDisplay.h"
#include "platform/win/zPane.h"

#include <string>

namespace {
// The logo: a dark field with the name and a line under it.
class cLogoPane : public zPane {
public:
    explicit cLogoPane(zWindow* parent) : zPane(parent) {}
    int32_t onPaint(zDisplay& d, const zRect&) override {
        const zRect r = clientRect();
        d.fillRect(r, zBrush(zRgb(24, 52, 92)));
        d.fillRect({r.left + 40, r.top + 118, r.right - 40, r.top + 121}, zBrush(zRgb(230, 170, 40)));
        d.setBkMode(1);
        d.setTextColor(zRgb(255, 255, 255));
        zFont title("Times New Roman", -44, 700);
        zFont* old = d.selectFont(&title);
        d.textOut(r.left + 40, r.top + 52, "Cavorin", 7);
        zFont line("Helv", -13);
        d.selectFont(&line);
        const char* text = "Numerical computing with live documents";
        d.textOut(r.left + 40, r.top + 132, text, int32_t(std::char_traits<char>::length(text)));
        d.selectFont(old);
        return 1;
    }
};
}  // namespace

void registerSplashDialog() {
    if (zDialogTemplates::find(splashDialogId)) return;
    zDialogTemplates::add(zDialogTemplate{splashDialogId, "", {0, 0, 150, 100}, "Helv", 8, dlgNoCaption, {}});
}

cLogoDlg::cLogoDlg(zWindow* owner) : zFormDialog(owner, (registerSplashDialog(), splashDialogId)) {
    const zSize screen = zApp::instance() ? zApp::instance()->screenSize() : zSize{640, 480};
    move((screen.width - logoWidth) / 2, (screen.height - logoHeight) / 2, logoWidth, logoHeight);
    pane_ = std::make_unique<cLogoPane>(this);
    const zRect c = clientRect();
    pane_->move(0, 0, c.width(), c.height());
    pane_->show();
}

cLogoDlg::~cLogoDlg() { pane_.reset(); }

zBitmap makeLogoMark(int32_t size) {
    zBitmap mark(size, size);
    if (mark.isEmpty()) return mark;
    // Measured in 32nds of the side, so that every size shows the same ring.
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x) {
            const int64_t dx = int64_t(2 * x + 1 - size) * 32 / size, dy = int64_t(2 * y + 1 - size) * 32 / size;
            const int64_t r2 = dx * dx + dy * dy;
            // A ring open to the right, like the name's first letter.
            const bool ring = r2 >= 18 * 18 && r2 <= 26 * 26 && !(dx > 8 && dy > -14 && dy < 14);
            mark.setPixel(x, y, ring ? 0xE6AA28u : 0x18345Cu);
        }
    return mark;
}

zBitmap makeAppIcon() { return makeLogoMark(32); }
