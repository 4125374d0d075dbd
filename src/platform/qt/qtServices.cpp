// The screen forms of the services: message boxes, popup menus, timers, and the
// toolkit's application object for code that cannot include Qt.
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMenu>
#include <QMessageBox>
#include <QObject>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimerEvent>
#include <map>

#include "platform/core/zClock.h"
#include "platform/core/zToolkit.h"
#include "platform/menu/zMenu.h"
#include "platform/messageBox.h"
#include "platform/qt/qtText.h"
#include "platform/qt/qtWindowPeer.h"
#include "platform/system.h"
#include "platform/win/zWindow.h"
#include "platform/win/zWindowPeer.h"

namespace {

// A box as wide as its short text left the window manager's title bar, with its icon and three
// buttons, too narrow for the caption, which it showed as "...": the box takes the caption's
// width in a bold title face and room for those beside it, as the GUI kit's boxes do.
constexpr int captionButtonsRoom = 130;  // the title's icon, three buttons and their margins

// The caption sets the box's least width through its own layout: a spacer of that width goes into
// the grid, which cannot then be narrower. The caption must already be set, since it is measured
// here.
void keepCaptionWhole(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    // Without a grid layout there is nowhere to put the spacer, and the box keeps the width Qt
    // gives it.
    if (!grid) return;
    QFont title = box.font();
    title.setBold(true);
    const int width = QFontMetrics(title).horizontalAdvance(box.windowTitle()) + captionButtonsRoom;
    // The spacer sits in a new last row and spans the full set of columns, so it widens the box as
    // a whole and adds no height of its own. A caption 200 pixels wide asks for 330.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

class qtMessageBoxes : public messageBoxService {
public:
    // Blocks until the box closes and returns the id of the button clicked, or closeAnswer's value
    // if none was. The owner must point to a zWindow or be null; ownerWidgetOf then falls back on
    // the active window.
    int32_t show(const std::string& text, const std::string& caption, uint32_t style, const void* owner) override {
        QMessageBox box(ownerWidgetOf(static_cast<const zWindow*>(owner)));
        box.setText(fromCp1252(text));
        box.setWindowTitle(fromCp1252(caption));
        switch (style & mbIconMask) {
            case mbIconStop: box.setIcon(QMessageBox::Critical); break;
            case mbIconQuestion: box.setIcon(QMessageBox::Question); break;
            case mbIconExclamation: box.setIcon(QMessageBox::Warning); break;
            case mbIconInformation: box.setIcon(QMessageBox::Information); break;
            default: break;
        }
        struct button {
            int32_t answer;
            const char* text;
            QMessageBox::ButtonRole role;
        };
        std::vector<button> buttons;
        switch (style & mbButtonMask) {
            case mbOkCancel: buttons = {{idOk, "OK", QMessageBox::AcceptRole}, {idCancel, "Cancel", QMessageBox::RejectRole}}; break;
            case mbAbortRetryIgnore:
                buttons = {{idAbort, "&Abort", QMessageBox::RejectRole}, {idRetry, "&Retry", QMessageBox::AcceptRole},
                           {idIgnore, "&Ignore", QMessageBox::AcceptRole}};
                break;
            case mbYesNoCancel:
                buttons = {{idYes, "&Yes", QMessageBox::YesRole}, {idNo, "&No", QMessageBox::NoRole},
                           {idCancel, "Cancel", QMessageBox::RejectRole}};
                break;
            case mbYesNo: buttons = {{idYes, "&Yes", QMessageBox::YesRole}, {idNo, "&No", QMessageBox::NoRole}}; break;
            case mbRetryCancel: buttons = {{idRetry, "&Retry", QMessageBox::AcceptRole}, {idCancel, "Cancel", QMessageBox::RejectRole}}; break;
            default: buttons = {{idOk, "OK", QMessageBox::AcceptRole}}; break;
        }
        // Runs parallel to buttons: the same index gives the widget and its answer. Qt may arrange
        // the buttons on screen in another order by role, so position there says nothing about the
        // index.
        std::vector<QPushButton*> qb;
        for (const auto& b : buttons) qb.push_back(box.addButton(QString::fromLatin1(b.text), b.role));
        // The default button: the n-th of MB_DEFBUTTONn, else the first.
        const size_t def = (style >> 8) & 0xF;
        // Style 0x100 gives 1, the second button. In a Yes/No box 0x200 gives 2, past the end, so
        // the first button is taken.
        box.setDefaultButton(qb[def < qb.size() ? def : 0]);
        const int32_t escape = closeAnswer(style);
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i].answer == escape) box.setEscapeButton(qb[i]);
        keepCaptionWhole(box);
        execModalQtDialog(box);
        // Covers a box closed without a click, where clickedButton matches none of the buttons.
        int32_t answer = escape;
        for (size_t i = 0; i < qb.size(); ++i)
            if (box.clickedButton() == qb[i]) answer = buttons[i].answer;
        return answer;
    }
};

class qtPopups : public zPopupService {
public:
    int32_t track(const zMenu& menu, zWindow*, int32_t x, int32_t y, uint32_t flags) override {
        QMenu m;
        // Stays 0 when the menu is dismissed, since exec then returns null.
        int32_t chosen = 0;
        // Commands come back as the result; the popup sends none itself.
        for (int32_t i = 0; i < menu.count(); ++i) {
            const zMenuItem& it = menu.item(i);
            if (it.isSeparator()) {
                m.addSeparator();
                continue;
            }
            if (it.popup) {
                QMenu* sub = m.addMenu(fromCp1252(it.text));
                fillQtMenu(sub, *it.popup, nullptr);
                continue;
            }
            QAction* a = m.addAction(fromCp1252(it.text));
            a->setEnabled(!it.isGreyed());
            // An unchecked item is left uncheckable, so it shows no empty check box.
            a->setCheckable(it.isChecked());
            a->setChecked(it.isChecked());
            a->setData(it.id);
        }
        // Right-aligned menus (flag 8) end at the point instead of starting there.
        QPoint at(x, y);
        // The width is known once the items are in, so this follows the loop. With x 500 and a
        // menu 120 wide, the menu starts at 380.
        if (flags & 8) at.rx() -= m.sizeHint().width();
        if (QAction* a = m.exec(at)) chosen = a->data().toInt();
        return chosen;
    }
};

// Gives each started zTimer a Qt timer and finds it again by Qt's id when the event arrives. The
// events come through Qt's event loop, so nothing fires while that is not running.
class qtTimers : public QObject, public zTimerBackend {
public:
    void start(zTimer& t) override {
        // Qt's default coarse timers may be off by 5% of the period; precise ones aim at the
        // millisecond.
        const int id = startTimer(t.period(), Qt::PreciseTimer);
        // The pointer field carries the id as a number, not an address, and must not be
        // dereferenced.
        t.backendData = reinterpret_cast<void*>(intptr_t(id));
        timers_[id] = &t;
    }
    void stop(zTimer& t) override {
        const int id = int(reinterpret_cast<intptr_t>(t.backendData));
        auto it = timers_.find(id);
        // Qt reuses the ids of killed timers, so a stale id may now belong to another zTimer;
        // comparing the pointer keeps that one running.
        if (it == timers_.end() || it->second != &t) return;
        timers_.erase(it);
        killTimer(id);
        t.backendData = nullptr;
    }

protected:
    void timerEvent(QTimerEvent* e) override {
        auto it = timers_.find(e->timerId());
        // The iterator is not used after fire(), because the handler may stop its own timer and so
        // erase the entry.
        if (it != timers_.end()) it->second->fire();
    }

private:
    // The timers are not owned: a zTimer must be stopped before it is destroyed, or its entry
    // would dangle.
    std::map<int, zTimer*> timers_;
};

qtMessageBoxes* screenBoxes = nullptr;
qtPopups* screenPopups = nullptr;
qtTimers* screenTimers = nullptr;
}  // namespace

void installQtScreenServices() {
    screenBoxes = new qtMessageBoxes;
    screenPopups = new qtPopups;
    setMessageBoxService(screenBoxes);
    setPopupService(screenPopups);
    // A backend already in place, such as a fake time source, is kept.
    if (!zTimer::backend()) {
        screenTimers = new qtTimers;
        zTimer::setBackend(screenTimers);
    }
}

// Withdraws a service if it is still the one registered, so a replacement installed since stays.
// Unregistering comes before the deletes, so that no registration points to a deleted object.
void removeQtScreenServices() {
    if (screenBoxes && &messageBoxes() == screenBoxes) setMessageBoxService(nullptr);
    if (screenPopups && popupService() == screenPopups) setPopupService(nullptr);
    if (zTimer::backend() == screenTimers) zTimer::setBackend(nullptr);
    delete screenBoxes;
    delete screenPopups;
    delete screenTimers;
    screenBoxes = nullptr;
    screenPopups = nullptr;
    screenTimers = nullptr;
}

// Tests run on Qt's timers too unless a fake time source is installed.
void installQtTimers() {
    if (!zTimer::backend() && !screenTimers) {
        screenTimers = new qtTimers;
        zTimer::setBackend(screenTimers);
    }
}

bool ensureToolkit() {
    if (QApplication::instance()) return true;
    // QApplication keeps references to argc and argv for its whole life, so they are static rather
    // than locals of this call.
    static int argc = 1;
    static char name[] = "cavorin";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    return true;
}
