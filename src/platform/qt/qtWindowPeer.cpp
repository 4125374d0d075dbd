// Window peers: geometry, visibility, focus, capture and cursor mirrored from the model; Qt's
// input events sent through the layer's dispatch; paints through the paint seam.
#include "platform/qt/qtWindowPeer.h"
#include "platform/win/framePaints.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QTimer>
#include <QScreen>
#include <QtGui/qguiapplication_platform.h>
#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

#include <cstdlib>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "platform/menu/zMenu.h"
#include "platform/zBitmap.h"
#include "platform/qt/qtKeys.h"
#include "platform/qt/qtText.h"
#include "platform/win/zCaret.h"
#include "platform/win/zFocusReturn.h"
#include "platform/win/zFrameWindow.h"
#include "platform/win/zInput.h"
#include "platform/win/zWindow.h"

namespace {
QRect toQ(const zRect& r) { return QRect(r.left, r.top, r.width(), r.height()); }
zRect fromQ(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
QColor colorOf(zColor c) { return QColor(zRed(c), zGreen(c), zBlue(c)); }

zFrameWindow* frameOf(zWindow* w) { return w ? dynamic_cast<zFrameWindow*>(w->topLevel()) : nullptr; }

// Whether a window manager places and sizes the top-level windows. On X11 one announces itself
// on the root window; without one a request to maximise is a hint nobody reads. Other
// platforms (the offscreen one among them) maximise by themselves.
bool windowManagerPresent() {
#if QT_CONFIG(xcb)
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return true;
    static const char name[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    bool present = false;
    if (atom && atom->atom != XCB_ATOM_NONE && screen) {
        xcb_get_property_reply_t* p = xcb_get_property_reply(
            c, xcb_get_property(c, 0, screen->root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
        present = p && xcb_get_property_value_length(p) >= 4;
        std::free(p);
    }
    std::free(atom);
    return present;
#else
    return true;
#endif
}
}  // namespace

// ---- client widget ----

qtClientWidget::qtClientWidget(zWindow* model, QWidget* parent) : QWidget(parent), model_(model) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void qtClientWidget::paintEvent(QPaintEvent* e) {
    scrolledSincePaint = false;
    if (!model_) return;
    zWindow& w = *model_;
    // An exposure needs painting like any invalidated area, unless the window's surface still
    // holds the pixels.
    zPaintHook* seam = paintHook();
    if (!seam || seam->exposed(w, fromQ(e->rect()))) {
        inPaint = true;
        w.invalidate(fromQ(e->rect()), true);
        inPaint = false;
    }
    zWindowGuard alive(&w);
    toolkitPainting = true;
    w.update();
    toolkitPainting = false;
    if (!alive.alive() || !model_) return;
    QPainter p(this);
    if (zPaintHook* hook = paintHook()) {
        hook->blit(w, &p, fromQ(e->rect()));
        return;
    }
    // No drawing layer: the background and the window's text show.
    p.fillRect(e->rect(), colorOf(w.background()));
    if (!w.text().empty() && w.parent()) {
        p.setPen(Qt::black);
        p.drawText(rect().adjusted(4, 4, -4, -4), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, fromCp1252(w.text()));
    }
}

void qtClientWidget::postFrame() {
    if (framePosted_) return;
    framePosted_ = true;
    // Posted to the widget: dropped with it when it goes first.
    QMetaObject::invokeMethod(this, [this] { showFrame(); }, Qt::QueuedConnection);
}

void qtClientWidget::showFrame() {
    framePosted_ = false;
    if (!frameArea.isEmpty()) update(frameArea);
    frameArea = QRect();
    for (int which : {0, 1})
        if (barsWaiting[which]) {
            barsWaiting[which] = false;
            syncScrollBar(which);
        }
}

void qtClientWidget::syncScrollBar(int which) {
    if (!model_) return;
    const zScrollBarState& s = model_->scrollBar(which);
    if (!bars_[which]) {
        if (!s.visible) return;
        bars_[which] = new QScrollBar(which == sbVert ? Qt::Vertical : Qt::Horizontal, this);
        connect(bars_[which], &QAbstractSlider::actionTriggered, this, [this, which](int action) { scrollAction(which, action); });
        connect(bars_[which], &QAbstractSlider::sliderReleased, this, [this, which] {
            if (!model_ || !bars_[which]) return;
            zWindowGuard alive(model_);
            model_->scrollMessage(which, sbThumbPosition, bars_[which]->sliderPosition());
            if (alive.alive() && model_) model_->scrollMessage(which, sbEndScroll, 0);
        });
    }
    QScrollBar* b = bars_[which];
    const QSignalBlocker block(b);
    // Qt's maximum is the last position of the thumb's top: max - page + 1.
    const int page = s.page > 0 ? s.page : 1;
    b->setRange(s.min, s.page > 0 ? std::max(s.min, s.max - s.page + 1) : s.max);
    b->setPageStep(page);
    b->setValue(s.pos);
    b->setEnabled(s.enabled);
    b->setVisible(s.visible);
    placeScrollBars();
}

void qtClientWidget::placeScrollBars() {
    const int t = zScrollBarThickness;
    const bool h = bars_[0] && bars_[0]->isVisibleTo(this), v = bars_[1] && bars_[1]->isVisibleTo(this);
    if (v) bars_[1]->setGeometry(width() - t, 0, t, height() - (h ? t : 0));
    if (h) bars_[0]->setGeometry(0, height() - t, width() - (v ? t : 0), t);
}

void qtClientWidget::scrollAction(int which, int action) {
    if (!model_ || !bars_[which]) return;
    int code;
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub: code = sbLineUp; break;
        case QAbstractSlider::SliderSingleStepAdd: code = sbLineDown; break;
        case QAbstractSlider::SliderPageStepSub: code = sbPageUp; break;
        case QAbstractSlider::SliderPageStepAdd: code = sbPageDown; break;
        case QAbstractSlider::SliderToMinimum: code = sbTop; break;
        case QAbstractSlider::SliderToMaximum: code = sbBottom; break;
        case QAbstractSlider::SliderMove: code = sbThumbTrack; break;
        default: return;
    }
    QPointer<QScrollBar> b = bars_[which];
    model_->scrollMessage(which, code, b->sliderPosition());
    // The model decides where the bar stands, not Qt's own step.
    if (b && model_) b->setSliderPosition(model_->scrollBar(which).pos);
}

void qtClientWidget::resizeEvent(QResizeEvent*) {
    placeScrollBars();
    if (!model_) return;
    // Only a top-level window's client changes size by itself (the user resized the frame).
    if (!model_->isTopLevel()) return;
    const QWidget* outer = window();
    model_->peerResized({width(), height()}, {outer->width(), outer->height()});
}

void qtClientWidget::moveEvent(QMoveEvent*) {}

void qtClientWidget::keyPressEvent(QKeyEvent* e) {
    if (!model_) return;
    const int32_t key = virtualKeyFor(e->key());
    const std::string text = toCp1252(e->text());
    if (!key) {
        // A key of another layout with no virtual key (é, ß): its char still arrives.
        if (text.size() == 1 && uint8_t(text[0]) >= 0xA0 && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            zInput::charTyped(*model_, uint8_t(text[0]), 0, modifiersFor(e->modifiers()));
        else
            QWidget::keyPressEvent(e);
        return;
    }
    zInput::keyDown(*model_, key, modifiersFor(e->modifiers()), &text, e->isAutoRepeat(),
                    e->modifiers() & Qt::KeypadModifier);
}

void qtClientWidget::keyReleaseEvent(QKeyEvent* e) {
    if (!model_ || e->isAutoRepeat()) return;
    const int32_t key = virtualKeyFor(e->key());
    if (key) zInput::keyUp(*model_, key, modifiersFor(e->modifiers()));
}

void qtClientWidget::mouse(QMouseEvent* e, uint32_t msg) {
    if (!model_) return;
    const QPoint p = e->position().toPoint();
    zInput::mouse(*model_, msg, p.x(), p.y(), mouseKeysFor(e->buttons(), e->modifiers()));
}

namespace {
uint32_t buttonMsg(Qt::MouseButton b, uint32_t left) {
    // The right and middle messages follow the left ones by 3 and 6.
    if (b == Qt::RightButton) return left + 3;
    if (b == Qt::MiddleButton) return left + 6;
    return left;
}
}  // namespace

void qtClientWidget::mousePressEvent(QMouseEvent* e) { mouse(e, buttonMsg(e->button(), wmLButtonDown)); }
void qtClientWidget::mouseReleaseEvent(QMouseEvent* e) { mouse(e, buttonMsg(e->button(), wmLButtonUp)); }
void qtClientWidget::mouseDoubleClickEvent(QMouseEvent* e) { mouse(e, buttonMsg(e->button(), wmLButtonDblClk)); }
void qtClientWidget::mouseMoveEvent(QMouseEvent* e) { mouse(e, wmMouseMove); }

void qtClientWidget::wheelEvent(QWheelEvent* e) {
    if (!model_) return;
    const int steps = e->angleDelta().y() / 120;
    if (steps) zInput::wheel(*model_, steps);
}

void qtClientWidget::focusInEvent(QFocusEvent*) {
    if (model_ && zWindow::focusWindow() != model_) model_->setFocus();
}

void qtClientWidget::closeEvent(QCloseEvent* e) {
    if (model_ && model_->isTopLevel() && !model_->requestClose()) e->ignore();
}

void qtClientWidget::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (model_ && isWindow() && e->type() == QEvent::ActivationChange) zInput::activate(*model_, isActiveWindow());
}

// ---- frame widget ----

qtFrameWidget::qtFrameWidget(zWindow* model) : model_(model) {}

void qtFrameWidget::closeEvent(QCloseEvent* e) {
    if (model_ && !model_->requestClose()) e->ignore();
}

void qtFrameWidget::moveEvent(QMoveEvent*) {
    if (model_) model_->peerMoved({x(), y()});
}

void qtFrameWidget::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
}

void qtFrameWidget::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (model_ && e->type() == QEvent::ActivationChange) zInput::activate(*model_, isActiveWindow());
}

// ---- peer ----

qtWindowPeer::qtWindowPeer(zWindow& model, bool frame) : model_(model) {
    QWidget* parentWidget = nullptr;
    if (model.parent() && model.parent()->peer())
        parentWidget = static_cast<QWidget*>(model.parent()->peer()->nativeHandle());
    if (frame) {
        frame_ = new qtFrameWidget(&model);
        client_ = new qtClientWidget(&model, frame_);
        frame_->setCentralWidget(client_);
        frame_->setWindowTitle(fromCp1252(model.text()));
    } else {
        client_ = new qtClientWidget(&model, parentWidget);
        if (!parentWidget) client_->setWindowTitle(fromCp1252(model.text()));
    }
}

qtWindowPeer::~qtWindowPeer() {
    if (client_) client_->detach();
    if (frame_) frame_->detach();
    QWidget* w = outer();
    if (!w) return;
    if (client_ && QWidget::mouseGrabber() == client_) client_->releaseMouse();
    w->hide();
    // The window may be destroyed from inside one of its own event handlers.
    w->deleteLater();
}

void qtWindowPeer::setGeometry(const zRect& r) {
    if (QWidget* w = outer()) w->setGeometry(toQ(r));
}

void qtWindowPeer::setShown(int32_t code) {
    QWidget* w = outer();
    if (!w) return;
    if (code == swHide) return w->hide();
    if (!w->isWindow()) return w->show();
    w->setAttribute(Qt::WA_ShowWithoutActivating, code == swShowNoActivate || code == swShowNA ||
                                                      code == swShowMinNoActive);
    const bool wasMaximized = w->isMaximized();
    switch (code) {
        case swShowMinimized: case swMinimize: case swShowMinNoActive: w->showMinimized(); break;
        case swShowMaximized:
            if (!wasMaximized && !windowManagerPresent()) {
                // Nobody else will: the window covers the screen's work area itself.
                restored_ = w->geometry();
                if (const QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen())
                    w->setGeometry(s->availableGeometry());
            }
            w->showMaximized();
            break;
        case swShowNormal: case swRestore:
            w->showNormal();
            if (wasMaximized && restored_.isValid()) w->setGeometry(restored_);
            restored_ = QRect();
            break;
        default: w->show(); break;
    }
}

void qtWindowPeer::setEnabled(bool on) {
    if (QWidget* w = outer()) w->setEnabled(on);
}

void qtWindowPeer::setText(const std::string& text) {
    QWidget* w = outer();
    if (!w) return;
    if (w->isWindow()) w->setWindowTitle(fromCp1252(text));
    else w->update();
}

QIcon qtIconOf(const zBitmap* icon) {
    if (!icon || icon->isEmpty()) return QIcon();
    const QImage image(reinterpret_cast<const uchar*>(icon->bits()), icon->width(), icon->height(),
                       icon->width() * 4, QImage::Format_RGB32);
    return QIcon(QPixmap::fromImage(image.copy()));
}

void qtWindowPeer::setIcon(const zBitmap* icon) {
    QWidget* w = outer();
    if (w && w->isWindow()) w->setWindowIcon(qtIconOf(icon));
}

void qtWindowPeer::setFocus() {
    if (!client_) return;
    // The focus goes with its window: a window that is not the active one is activated, or the
    // keys would still go to the one that is (or, without a window manager, to none at all).
    QWidget* top = client_->window();
    if (top->isVisible() && !top->isActiveWindow()) top->activateWindow();
    if (!client_->hasFocus()) client_->setFocus(Qt::OtherFocusReason);
}

void qtWindowPeer::setCapture(bool on) {
    if (!client_) return;
    if (on && client_->isVisible()) client_->grabMouse();
    else if (!on && QWidget::mouseGrabber() == client_) client_->releaseMouse();
}

void qtWindowPeer::setCursor(int32_t id) {
    if (client_) client_->setCursor(cursorShapeFor(id));
}

void qtWindowPeer::raise() {
    if (QWidget* w = outer()) w->raise();
}

void qtWindowPeer::update(const zRect& r) {
    if (!client_ || client_->inPaint) return;
    if (client_->paintsOnFrame) {
        client_->frameArea |= toQ(r);
        client_->postFrame();
        return;
    }
    client_->update(toQ(r));
}

void qtWindowPeer::scrollBarChanged(int32_t which) {
    if (!client_) return;
    if (client_->paintsOnFrame) {
        client_->barsWaiting[which == sbVert ? 1 : 0] = true;
        client_->postFrame();
        return;
    }
    client_->syncScrollBar(which);
}

qtClientWidget* clientWidgetOf(const zWindow& window) {
    return window.peer() ? dynamic_cast<qtClientWidget*>(static_cast<QWidget*>(window.peer()->nativeHandle())) : nullptr;
}

void setPaintsOnFrame(zWindow& window, bool on) {
    qtClientWidget* client = clientWidgetOf(window);
    if (!client || client->paintsOnFrame == on) return;
    client->paintsOnFrame = on;
    if (on) return;
    client->showFrame();
    window.update();
}

bool paintsOnFrame(const zWindow& window) {
    qtClientWidget* client = clientWidgetOf(window);
    return client && client->paintsOnFrame;
}

void qtWindowPeer::scrolled(int32_t dx, int32_t dy, const zRect& area) {
    if (!client_ || client_->inPaint) return;
    if (client_->paintsOnFrame) {
        // The surface kept its pixels where they were: the frame paints the whole area anew.
        model_.invalidate(area, true);
        return;
    }
    if (client_->scrolledSincePaint) {
        client_->update(toQ(area));
        return;
    }
    // Qt moves its copy of the pixels and asks only for what the move uncovered.
    client_->scrolledSincePaint = true;
    client_->scroll(dx, dy, toQ(area));
    // The caret is drawn over that copy, so its picture moved too: both places are repainted.
    const zCaretState& caret = zCaret::state();
    if (caret.owner == &model_ && caret.width > 0 && caret.height > 0) {
        const QRect c(caret.x, caret.y, caret.width, caret.height);
        client_->update(c);
        client_->update(c.translated(dx, dy));
    }
}

zSize qtWindowPeer::clientSizeFor(zSize outerSize) const {
    if (!frame_) return outerSize;
    int bar = 0;
    if (QMenuBar* mb = frame_->menuWidget() ? frame_->menuBar() : nullptr)
        if (!mb->actions().isEmpty()) bar = mb->sizeHint().height();
    return {outerSize.width, outerSize.height > bar ? outerSize.height - bar : 0};
}

zPoint qtWindowPeer::clientOrigin() const {
    if (!client_) return {};
    const QPoint p = client_->mapToGlobal(QPoint(0, 0));
    return {p.x(), p.y()};
}

zPoint qtWindowPeer::cursorScreenPos() const {
    const QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

// Clearing a menu or a bar deletes its own actions but not the menus it made for its popups:
// those go with them, later, since a menu may be rebuilt from inside one of its own signals.
namespace {
void clearQtMenus(QWidget* menuOrBar) {
    for (QAction* a : menuOrBar->actions())
        if (QMenu* sub = a->menu(); sub && sub->parent() == menuOrBar) sub->deleteLater();
}
}  // namespace

void fillQtMenu(QMenu* into, const zMenu& model, zWindow* frame) {
    clearQtMenus(into);
    into->clear();
    QPointer<QMenu> guard(into);
    for (int32_t i = 0; i < model.count(); ++i) {
        const zMenuItem& it = model.item(i);
        if (it.isSeparator()) {
            into->addSeparator();
            continue;
        }
        if (it.popup) {
            QMenu* sub = into->addMenu(fromCp1252(it.text));
            zMenu* subModel = it.popup.get();
            QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, subModel, frame] { fillQtMenu(sub, *subModel, frame); });
            sub->setEnabled(!it.isGreyed());
            continue;
        }
        QAction* a = into->addAction(fromCp1252(it.text));
        a->setEnabled(!it.isGreyed());
        a->setCheckable(it.isChecked());
        a->setChecked(it.isChecked());
        const int32_t id = it.id;
        zWindowGuard alive(frame);
        QObject::connect(a, &QAction::hovered, a, [frame, alive, id] {
            if (alive.alive()) frame->onMenuSelect(id);
        });
        QObject::connect(a, &QAction::triggered, a, [frame, alive, id] {
            if (alive.alive()) frame->onCommand({id, nullptr, notifyMenu});
        });
    }
}

void qtWindowPeer::menuBarChanged(zMenu* bar) {
    if (!frame_) return;
    QMenuBar* mb = frame_->menuBar();
    clearQtMenus(mb);
    mb->clear();
    if (!bar) return;
    zWindow* frame = &model_;
    auto opened = std::make_shared<int>(0);
    for (int32_t i = 0; i < bar->count(); ++i) {
        const zMenuItem& it = bar->item(i);
        if (it.isSeparator()) continue;
        if (!it.popup) {
            QAction* a = mb->addAction(fromCp1252(it.text));
            const int32_t id = it.id;
            a->setEnabled(!it.isGreyed());
            zWindowGuard alive(frame);
            QObject::connect(a, &QAction::triggered, a, [frame, alive, id] {
                if (alive.alive()) frame->onCommand({id, nullptr, notifyMenu});
            });
            continue;
        }
        QMenu* m = mb->addMenu(fromCp1252(it.text));
        m->setEnabled(!it.isGreyed());
        zMenu* model = it.popup.get();
        zWindowGuard alive(frame);
        // The init hook runs once when the bar is entered; the end hint when the last popup closes.
        // Shows and hides do not pair up (Space in a submenu shows its menu again), so the bar
        // counts as left when no other of its menus is open.
        QObject::connect(m, &QMenu::aboutToShow, m, [m, model, frame, alive, opened] {
            if (!alive.alive()) return;
            if (!*opened) {
                *opened = 1;
                if (auto* f = frameOf(frame)) f->enterMenu();
            }
            if (alive.alive()) fillQtMenu(m, *model, frame);
        });
        QObject::connect(m, &QMenu::aboutToHide, m, [m, mb, frame, alive, opened] {
            for (QAction* a : mb->actions())
                if (QMenu* other = a->menu(); other && other != m && other->isVisible()) return;
            if (!*opened) return;
            *opened = 0;
            if (alive.alive()) frame->onMenuSelect(-1);
        });
    }
}

// ---- the toolkit's modal dialogs ----

int execModalQtDialog(QDialog& dialog) {
    zFocusReturn focusBack;
    QTimer::singleShot(0, &dialog, [&dialog] {
        dialog.raise();
        dialog.activateWindow();
    });
    return dialog.exec();
}

QWidget* ownerWidgetOf(const zWindow* owner) {
    // Not a window that is gone from the screen: a closed one waits there for its deletion, which
    // would take a box or dialog made over it along.
    auto active = [] {
        QWidget* a = QApplication::activeWindow();
        return a && a->isVisible() ? a : nullptr;
    };
    if (!owner || !owner->peer()) return active();
    auto* w = static_cast<QWidget*>(owner->peer()->nativeHandle());
    return w ? w->window() : active();
}
