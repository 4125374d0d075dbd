// The application's Qt side: idle rounds, the deferred quit, the one-message pump with its input
// budget, system events, and the loops of modal windows.
//
// Idle rounds: when the event dispatcher is about to block, a single-shot zero timer is armed;
// Qt fires zero timers only once the other events are handled. The timer is re-armed before
// each round, so a modal loop opened by a handler gets its own rounds (nested). A repeating
// timer would not do: Qt does not re-enter an active timer. A round never starts from inside a
// pump or a plain event processing at the level of a running round: only a new loop runs them.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QScreen>
#include <QSessionManager>
#include <QThread>
#include <QTimer>
#include <thread>
#include <vector>

#include "platform/core/zApp.h"
#include "platform/core/zAppPeer.h"
#include "platform/core/zClock.h"
#include "platform/core/zDispatchEnd.h"
#include "platform/core/zEvents.h"
#include "platform/gdi/zWindowDisplay.h"
#include "platform/menu/zMenu.h"
#include "platform/messageBox.h"
#include "platform/qt/qtKeys.h"
#include "platform/qt/qtWindowPeer.h"
#include "platform/win/zCursor.h"
#include "platform/win/zFrameWindow.h"

void installQtScreenServices();
void removeQtScreenServices();
void installQtTimers();

namespace {
const QEvent::Type quitEventType = QEvent::Type(QEvent::registerEventType());

bool isUserInput(QEvent::Type t) {
    switch (t) {
        case QEvent::KeyPress: case QEvent::KeyRelease:
        case QEvent::MouseButtonPress: case QEvent::MouseButtonRelease: case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: case QEvent::Wheel:
            return true;
        default:
            return false;
    }
}

class qtAppPeer : public QObject, public zAppPeer {
public:
    qtAppPeer(zApp& app, bool test) : app_(app), test_(test) {
        installSurfacePainting();  // windows keep their pixels in surfaces
        dispatcher_ = QAbstractEventDispatcher::instance(thread());
        if (dispatcher_)
            connect(dispatcher_, &QAbstractEventDispatcher::aboutToBlock, this, [this] { aboutToBlock(); });
        qApp->installEventFilter(this);
        connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& m) {
            if (app_.sysEvent(wmEndSession) == 0) m.cancel();
        });
        connect(qApp, &QGuiApplication::fontDatabaseChanged, this, [this] { app_.sysEvent(wmFontChange); });
        if (!test_) installQtScreenServices();
        else installQtTimers();
        roundTimer_.setSingleShot(true);
        connect(&roundTimer_, &QTimer::timeout, this, [this] { roundDue(); });
    }

    ~qtAppPeer() override {
        qApp->removeEventFilter(this);
        removeQtScreenServices();
        if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    }

    int32_t run() override {
        const int r = QApplication::exec();
        quitPending_ = false;
        return r;
    }

    void postQuit(int32_t code) override {
        quitCode_ = code;
        quitPending_ = true;
        QCoreApplication::postEvent(this, new QEvent(quitEventType));
    }

    bool quitPending() const override { return quitPending_; }
    int32_t loopDepth() const override { return int32_t(QThread::currentThread()->loopLevel()); }

    int32_t pumpDepth() const override { return pumpDepth_; }

    pumpedMessage pumpOneMessage() override {
        // Nested pumps keep their own budget.
        const int savedBudget = budget_;
        QEvent* savedAdmitted = admitted_;
        const bool savedEscape = escapeUp_, savedAny = admittedAny_;
        budget_ = 1;
        admitted_ = nullptr;
        escapeUp_ = false;
        admittedAny_ = false;
        ++pumpDepth_;
        noRoundLevels_.push_back(levelNow());
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        noRoundLevels_.pop_back();
        --pumpDepth_;
        const pumpedMessage r = escapeUp_ ? pumpedMessage::escapeKeyUp
                                          : admittedAny_ ? pumpedMessage::other : pumpedMessage::none;
        budget_ = savedBudget;
        admitted_ = savedAdmitted;
        escapeUp_ = savedEscape;
        admittedAny_ = savedAny;
        if (pumpDepth_ == 0) repostDeferred();
        return r;
    }

    void processEvents() override {
        noRoundLevels_.push_back(levelNow());
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        noRoundLevels_.pop_back();
    }

    void sleepPainting(int32_t ms) override {
        const int64_t end = zClock::now() + ms;
        do {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
            if (test_) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } while (zClock::now() < end);
    }

    zSize screenSize() const override {
        const QScreen* s = QGuiApplication::primaryScreen();
        if (!s) return {800, 800};
        return {s->geometry().width(), s->geometry().height()};
    }

    zRect workArea() const override {
        const QScreen* s = QGuiApplication::primaryScreen();
        if (!s) return zAppPeer::workArea();
        const QRect r = s->availableGeometry();
        return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    }

    void beep() override { QApplication::beep(); }

    void setOverrideCursor(int32_t id) override {
        const bool wait = id == cursorWait;
        if (wait && !overridden_) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            overridden_ = true;
        } else if (!wait && overridden_) {
            QApplication::restoreOverrideCursor();
            overridden_ = false;
        }
    }

    std::unique_ptr<zWindowPeer> makeWindowPeer(zWindow& w, bool frame) override {
        return std::make_unique<qtWindowPeer>(w, frame);
    }

    void* newLoop() override { return new QEventLoop; }
    int32_t runLoop(void* loop) override { return static_cast<QEventLoop*>(loop)->exec(); }
    void endLoop(void* loop, int32_t code) override { static_cast<QEventLoop*>(loop)->exit(code); }
    void deleteLoop(void* loop) override { delete static_cast<QEventLoop*>(loop); }

protected:
    bool event(QEvent* e) override {
        if (e->type() == quitEventType) {
            if (quitPending_ && mayQuitNow()) {
                quitPending_ = false;
                QCoreApplication::exit(quitCode_);
            }
            return true;
        }
        return QObject::event(e);
    }

    bool eventFilter(QObject* obj, QEvent* e) override {
        if (e->type() == QEvent::ApplicationPaletteChange && obj == qApp) app_.sysEvent(wmSysColorChange);
        if (!isUserInput(e->type())) return false;
        if (pumpDepth_ > 0 && !admitPumped(obj, e)) return true;
        if (e->type() == QEvent::KeyPress && pumpDepth_ > 0 && translatePumped(static_cast<QKeyEvent*>(e)))
            return true;
        if (e->type() == QEvent::KeyPress) return translateForWidget(obj, static_cast<QKeyEvent*>(e));
        return false;
    }

private:
    // Keys aimed at a widget inside a frame that is not a window's own client widget (a control)
    // meet the frame's accelerators too; client widgets translate in their own dispatch.
    static bool translateForWidget(QObject* obj, QKeyEvent* e) {
        auto* w = qobject_cast<QWidget*>(obj);
        if (!w || dynamic_cast<qtClientWidget*>(w)) return false;
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
            auto* client = dynamic_cast<qtClientWidget*>(p);
            if (!client) continue;
            if (!client->model()) return false;
            auto* frame = dynamic_cast<zFrameWindow*>(client->model()->topLevel());
            const int32_t key = virtualKeyFor(e->key());
            return frame && key && frame->translateAccelerator(key, modifiersFor(e->modifiers()));
        }
        return false;
    }

    // Inside a pump the main frame's table meets every key first, wherever it was aimed.
    bool translatePumped(QKeyEvent* e) {
        const int32_t key = virtualKeyFor(e->key());
        return key && app_.translatePumpedKey(key, modifiersFor(e->modifiers()));
    }

    // The pump's input budget: false when the event is kept for a later look.
    bool admitPumped(QObject* obj, QEvent* e) {
        if (e == admitted_) return true;  // the admitted event travelling up to a parent
        if (budget_ > 0) {
            --budget_;
            admitted_ = e;
            admittedAny_ = true;
            if (e->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
                escapeUp_ = true;
            return true;
        }
        deferred_.push_back({QPointer<QObject>(obj), e->clone()});
        return false;
    }

    // The outermost loop ends only outside every modal loop, idle round and pump.
    bool mayQuitNow() const {
        return QThread::currentThread()->loopLevel() == 1 && pumpDepth_ == 0 && app_.idle().roundDepth() == 0;
    }

    static int levelNow() { return int(QThread::currentThread()->loopLevel()); }

    // Rounds run in loops only, and not at the level of a running round or pump.
    bool roundMayStart() const {
        const int level = levelNow();
        return level > 0 && (noRoundLevels_.empty() || level > noRoundLevels_.back());
    }

    void aboutToBlock() {
        if (quitPending_ && mayQuitNow()) QCoreApplication::postEvent(this, new QEvent(quitEventType));
        if (!roundTimer_.isActive() && !app_.idle().isEmpty() && roundMayStart()) roundTimer_.start(0);
    }

    void roundDue() {
        zIdleList& idle = app_.idle();
        if (idle.isEmpty() || !roundMayStart()) return;
        roundTimer_.start(0);
        noRoundLevels_.push_back(levelNow());
        idle.runRound();
        noRoundLevels_.pop_back();
        runDispatchEnd();
        if (idle.isEmpty()) roundTimer_.stop();
        // Every handler only had periodic work: the next round waits a millisecond.
        else if (idle.lastRoundPaced()) roundTimer_.start(1);
    }

    void repostDeferred() {
        auto events = std::move(deferred_);
        deferred_.clear();
        for (auto& d : events) {
            if (d.receiver) QCoreApplication::postEvent(d.receiver, d.event);
            else delete d.event;
        }
    }

    struct deferredEvent {
        QPointer<QObject> receiver;
        QEvent* event;
    };

    zApp& app_;
    bool test_;
    QAbstractEventDispatcher* dispatcher_ = nullptr;
    QTimer roundTimer_;
    std::vector<int> noRoundLevels_;
    bool quitPending_ = false;
    int32_t quitCode_ = 0;
    int pumpDepth_ = 0;
    int budget_ = 0;
    QEvent* admitted_ = nullptr;
    bool escapeUp_ = false;
    bool admittedAny_ = false;
    std::vector<deferredEvent> deferred_;
    bool overridden_ = false;
};
}  // namespace

std::unique_ptr<zAppPeer> makeQtAppPeer(zApp& app, bool test) {
    if (!QApplication::instance()) return nullptr;
    return std::make_unique<qtAppPeer>(app, test);
}
