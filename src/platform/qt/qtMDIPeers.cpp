// The MDI area and child windows on Qt: a QMdiArea inside the frame's client widget and a
// QMdiSubWindow around each child's client widget. The frame's record decides activation and
// show states; the user's clicks on captions and buttons are reported to it, and Qt's own
// activation of a window being minimised is undone.
#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QStyle>
#include <QWindowStateChangeEvent>

#include "platform/mdi/mdiPeers.h"
#include "platform/mdi/zMDIAppFrame.h"
#include "platform/mdi/zMDIChildFrame.h"
#include "platform/qt/qtText.h"
#include "platform/qt/qtWindowPeer.h"

namespace {

QRect toQ(const zRect& r) { return QRect(r.left, r.top, r.width(), r.height()); }
zPoint fromQ(const QPoint& p) { return {p.x(), p.y()}; }

class qtSubWindow : public QMdiSubWindow {
public:
    explicit qtSubWindow(zMDIChildFrame* model) : model_(model) {}
    void detach() { model_ = nullptr; }
    // Set while the layer itself moves or resizes the window.
    int placing = 0;

protected:
    void closeEvent(QCloseEvent* e) override {
        // The record decides: a close the window accepts destroys it, and with it this widget.
        e->ignore();
        if (model_) model_->requestClose();
    }
    void moveEvent(QMoveEvent* e) override {
        QMdiSubWindow::moveEvent(e);
        if (model_ && !placing && !isMinimized()) model_->peerMoved({x(), y()});
    }
    void resizeEvent(QResizeEvent* e) override {
        QMdiSubWindow::resizeEvent(e);
        if (model_ && !placing && !isMinimized())
            model_->peerResized(mdiChildClientSize({width(), height()}), {width(), height()});
    }
    void changeEvent(QEvent* e) override {
        QMdiSubWindow::changeEvent(e);
        if (e->type() != QEvent::WindowStateChange || !model_) return;
        zMDIAppFrame* frame = model_->frame();
        if (!frame || frame->syncing()) return;
        // The user pressed a caption button (activation changes the state's active bit too).
        const Qt::WindowStates sizeBits = Qt::WindowMinimized | Qt::WindowMaximized;
        const Qt::WindowStates now = windowState();
        if ((static_cast<QWindowStateChangeEvent*>(e)->oldState() & sizeBits) == (now & sizeBits)) return;
        if (now & Qt::WindowMinimized)
            frame->userShowState(*model_, mdiShow::minimized);
        else if (now & Qt::WindowMaximized)
            frame->userShowState(*model_, mdiShow::maximized);
        else
            frame->userShowState(*model_, mdiShow::normal);
    }

private:
    zMDIChildFrame* model_;
};

class qtMDIChild : public mdiChildToolkit {
public:
    qtMDIChild(zMDIChildFrame& model, QMdiArea* area) {
        sub_ = new qtSubWindow(&model);
        // Qt gives the window menu's Close the keys Ctrl+W and Ctrl+F4, which would take them
        // before the panes: Ctrl+W is Word spelling, and Ctrl+F4 the application's own Close.
        if (QMenu* menu = sub_->systemMenu())
            for (QAction* action : menu->actions()) action->setShortcuts({});
        client_ = new qtClientWidget(&model, nullptr);
        sub_->setWidget(client_);
        sub_->setAttribute(Qt::WA_DeleteOnClose, false);
        sub_->setWindowTitle(fromCp1252(model.text()));
        area->addSubWindow(sub_);
        sub_->hide();
    }
    ~qtMDIChild() override {
        if (client_) client_->detach();
        if (!sub_) return;
        sub_->detach();
        if (QMdiArea* area = sub_->mdiArea()) area->removeSubWindow(sub_);
        sub_->hide();
        // The window may go from inside one of its own event handlers.
        sub_->deleteLater();
    }

    qtSubWindow* sub() const { return sub_; }

    void applyShow(bool visible, mdiShow state) override {
        if (!sub_) return;
        if (!visible) {
            sub_->hide();
            return;
        }
        const Qt::WindowStates now = sub_->windowState();
        if (state == mdiShow::minimized) {
            if (!(now & Qt::WindowMinimized) || !sub_->isVisible()) sub_->showMinimized();
        } else if (state == mdiShow::maximized) {
            if (!(now & Qt::WindowMaximized) || !sub_->isVisible()) sub_->showMaximized();
        } else if (now & (Qt::WindowMinimized | Qt::WindowMaximized)) {
            sub_->showNormal();
        } else if (!sub_->isVisible()) {
            sub_->show();
        }
    }
    void setIcon(const zBitmap* icon) override {
        // Without one of its own the child shows the style's (Qt's) mark in its caption.
        if (sub_) sub_->setWindowIcon(qtIconOf(icon));
    }
    void placeIcon(const zRect& r) override {
        if (sub_ && sub_->isMinimized()) sub_->move(r.left, r.top);
    }

    void setGeometry(const zRect& r) override {
        if (!sub_) return;
        ++sub_->placing;
        sub_->setGeometry(toQ(r));
        --sub_->placing;
    }
    void setShown(int32_t) override {}
    void setEnabled(bool on) override {
        if (client_) client_->setEnabled(on);
    }
    void setText(const std::string& text) override {
        if (sub_) sub_->setWindowTitle(fromCp1252(text));
    }
    void setFocus() override {
        if (client_ && !client_->hasFocus()) client_->setFocus(Qt::OtherFocusReason);
    }
    void setCapture(bool on) override {
        if (!client_) return;
        if (on && client_->isVisible())
            client_->grabMouse();
        else if (!on && QWidget::mouseGrabber() == client_)
            client_->releaseMouse();
    }
    void setCursor(int32_t) override {}
    void raise() override {
        if (sub_) sub_->raise();
    }
    void update(const zRect& r) override {
        if (client_) client_->update(toQ(r));
    }
    zPoint clientOrigin() const override { return client_ ? fromQ(client_->mapToGlobal(QPoint(0, 0))) : zPoint{}; }
    zPoint cursorScreenPos() const override { return fromQ(QCursor::pos()); }
    void* nativeHandle() const override { return client_.data(); }

private:
    QPointer<qtSubWindow> sub_;
    QPointer<qtClientWidget> client_;
};

class qtMDIClient : public mdiClientToolkit {
public:
    explicit qtMDIClient(zMDIClient& model) : model_(model) {
        QWidget* parent = nullptr;
        if (model.parent() && model.parent()->peer()) parent = static_cast<QWidget*>(model.parent()->peer()->nativeHandle());
        area_ = new QMdiArea(parent);
        area_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
        area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        const zColor bg = model.background();
        area_->setBackground(QColor(zRed(bg), zGreen(bg), zBlue(bg)));
        area_->hide();
        QObject::connect(area_, &QMdiArea::subWindowActivated, area_, [this](QMdiSubWindow* sub) {
            zMDIAppFrame& frame = model_.frame();
            // Icons take the activation only through the record (the Window menu, restoring):
            // Qt activates a window it minimises, which the record has already settled.
            if (frame.syncing() || !sub || sub->isMinimized()) return;
            for (zMDIChildFrame* c : frame.childFrames()) {
                auto* t = static_cast<qtMDIChild*>(mdiChildToolkitOf(*c));
                if (t && t->sub() == sub) return frame.userActivated(*c);
            }
        });
    }
    ~qtMDIClient() override {
        if (!area_) return;
        area_->hide();
        area_->deleteLater();
    }

    void setActiveChild(mdiChildToolkit* child) override {
        if (!area_) return;
        QMdiSubWindow* want = child ? static_cast<qtMDIChild*>(child)->sub() : nullptr;
        if (area_->activeSubWindow() != want) area_->setActiveSubWindow(want);
    }
    mdiArrangeMetrics metrics() const override {
        mdiArrangeMetrics m;
        if (area_) m.captionHeight = area_->style()->pixelMetric(QStyle::PM_TitleBarHeight);
        return m;
    }

    void setGeometry(const zRect& r) override {
        if (area_) area_->setGeometry(toQ(r));
    }
    void setShown(int32_t code) override {
        if (area_) area_->setVisible(code != swHide);
    }
    void setEnabled(bool on) override {
        if (area_) area_->setEnabled(on);
    }
    void setText(const std::string&) override {}
    void setFocus() override {}
    void setCapture(bool) override {}
    void setCursor(int32_t) override {}
    void raise() override {}
    void update(const zRect&) override {}
    zPoint clientOrigin() const override {
        return area_ ? fromQ(area_->viewport()->mapToGlobal(QPoint(0, 0))) : zPoint{};
    }
    zPoint cursorScreenPos() const override { return fromQ(QCursor::pos()); }
    void* nativeHandle() const override { return area_.data(); }
    QMdiArea* area() const { return area_; }

private:
    zMDIClient& model_;
    QPointer<QMdiArea> area_;
};

}  // namespace

std::unique_ptr<mdiClientToolkit> makeToolkitMDIClient(zMDIClient& client) {
    return std::make_unique<qtMDIClient>(client);
}

std::unique_ptr<mdiChildToolkit> makeToolkitMDIChild(zMDIChildFrame& child, mdiClientToolkit& area) {
    QMdiArea* a = static_cast<qtMDIClient&>(area).area();
    if (!a) return nullptr;
    return std::make_unique<qtMDIChild>(child, a);
}
