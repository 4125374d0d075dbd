// A small program on the platform core: a frame with a menu bar and accelerators, and a pane
// that echoes the chars typed into it. With --script it types a fixed sequence through Qt's
// own key events, saves a screenshot and exits 0 when the pane shows what was typed.
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/zApp.h"
#include "platform/core/zClock.h"
#include "platform/gdi/zDisplay.h"
#include "platform/menu/zAccelTable.h"
#include "platform/menu/zMenu.h"
#include "platform/win/zFrameWindow.h"
#include "platform/win/zMessageBox.h"
#include "platform/win/zPane.h"
#include "platform/win/zSizer.h"
#include "platform/win/zWindowPeer.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }

namespace {
enum : int32_t { cmdExit = 101, cmdClear = 201, cmdAbout = 301 };

struct echoPane : zPane {
    explicit echoPane(zWindow* parent) : zPane(parent, new zFillSizer) { setBackground(zRgb(255, 255, 224)); }
    std::string echo;
    // The echoed lines, one text run each, in the pane's surface.
    int32_t onPaint(zDisplay& d, const zRect&) override {
        zFont font("Arial", -16);
        d.pushFont(&font);
        d.setBkMode(zGdi::transparent);
        const int32_t lineHeight = d.getTextExtent("X", 1).height;
        int32_t y = 4;
        for (size_t from = 0; from <= echo.size();) {
            const size_t end = std::min(echo.find('\n', from), echo.size());
            d.textOut(4, y, echo.data() + from, int32_t(end - from));
            y += lineHeight;
            from = end + 1;
        }
        d.popFont();
        return 1;
    }
    int32_t onChar(const zKeyEvt& e) override {
        if (e.isSysChar()) return 0;
        if (e.ch == 8) {
            if (!echo.empty()) echo.pop_back();
        } else if (e.ch == 13 || e.ch == 10) {
            echo += '\n';
        } else if (e.ch >= 32) {
            echo += char(e.ch);
        } else {
            return 0;
        }
        setText(echo);
        invalidate();
        return 1;
    }
    void clear() {
        echo.clear();
        setText(echo);
        invalidate();
    }
};

struct demoFrame : zFrameWindow {
    demoFrame() : zFrameWindow("Cavorin platform demo"), pane(this) {
        auto* bar = new zMenu;
        zMenu* file = bar->appendPopup("&File", new zMenu);
        file->appendItem(cmdExit, "E&xit");
        zMenu* edit = bar->appendPopup("&Edit", new zMenu);
        edit->appendItem(cmdClear, "&Clear\tCtrl+L");
        zMenu* help = bar->appendPopup("&Help", new zMenu);
        help->appendItem(cmdAbout, "&About...");
        setMenuBar(bar);
        accel.add('L', zCtrl, cmdClear);
        setAccelTable(&accel);
    }
    int32_t onCommand(const zCommandEvt& e) override {
        switch (e.id) {
            case cmdExit: zApp::instance()->postQuit(0); return 1;
            case cmdClear: pane.clear(); return 1;
            case cmdAbout: zMessageBox::show(this, "Platform core demo", "Cavorin", mbOk | mbIconInformation); return 1;
            default: return 0;
        }
    }
    int32_t onClose() override {
        zApp::instance()->postQuit(0);
        return 0;
    }
    echoPane pane;
    zAccelTable accel;
};

// Posts Qt key events to the pane's widget, the way a keyboard would.
void press(QWidget* w, int key, Qt::KeyboardModifiers mods, const QString& text) {
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, key, mods, text));
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyRelease, key, mods, text));
}

void typeText(QWidget* w, const QString& s) {
    for (QChar c : s) {
        const int key = c == '\n' ? int(Qt::Key_Return) : c.isLetter() ? int(c.toUpper().unicode()) : int(c.unicode());
        press(w, key, c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, c == '\n' ? QString("\r") : QString(c));
    }
}
}  // namespace

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    const bool script = argc > 1 && std::strcmp(argv[1], "--script") == 0;
    zAppOptions options;
    options.test = script;  // scripted: no box or popup can block the run
    zApp app(options);

    demoFrame frame;
    app.setMainFrame(&frame);
    frame.move(100, 100, 480, 300);
    frame.show();
    frame.pane.show();
    frame.pane.setFocus();
    if (!script) return app.run();

    auto* paneWidget = static_cast<QWidget*>(frame.pane.peer()->nativeHandle());
    int32_t step = 0, result = 2;
    const std::string want = "Hello, Cavorin!\nTyped chars echo here.";
    // The sequence runs from a timer so that it goes through the real loop; a watchdog ends it.
    zTimer driver(nullptr, 50, [&] {
        switch (step++) {
            case 0: typeText(paneWidget, "Scratch"); break;
            case 1: press(paneWidget, Qt::Key_L, Qt::ControlModifier, "\x0C"); break;  // the accelerator clears
            case 2: typeText(paneWidget, "Hello, Cavorin!\nTyped chars echo herex"); break;
            case 3: press(paneWidget, Qt::Key_Backspace, Qt::NoModifier, "\b"); typeText(paneWidget, "."); break;
            case 4: {
                frame.pane.update();
                QDir().mkpath(CAVORIN_PICTURES_DIR);
                paneWidget->window()->grab().save(QString(CAVORIN_PICTURES_DIR) + "/platform-demo.png");
                result = frame.pane.echo == want ? 0 : 1;
                if (result) std::fprintf(stderr, "pane shows \"%s\"\n", frame.pane.echo.c_str());
                app.postQuit(result);
                break;
            }
            default: break;
        }
    });
    driver.start();
    zTimer watchdog(nullptr, 10000, [&] {
        std::fprintf(stderr, "demo script did not finish\n");
        app.postQuit(2);
    });
    watchdog.start();
    return app.run();
}
