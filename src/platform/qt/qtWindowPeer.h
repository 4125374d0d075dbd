// The Qt peers of windows: a widget per window that turns Qt's events into the layer's input
// dispatch, and a main window around the client widget for frames with a menu bar.
#pragma once
#include <QMainWindow>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>
#include <memory>

#include "platform/win/zWindowPeer.h"

class QIcon;
class zBitmap;
class zWindow;
class zMenu;

// A window's caption icon from the layer's bitmap (an empty icon for none).
QIcon qtIconOf(const zBitmap* icon);

// The client widget of every window.
class qtClientWidget : public QWidget {
public:
    qtClientWidget(zWindow* model, QWidget* parent);
    // The model is gone: the widget ignores events until Qt deletes it.
    void detach() { model_ = nullptr; }
    zWindow* model() const { return model_; }
    bool inPaint = false;
    // A scroll moved Qt's copy of the pixels since the last paint: later ones ask for a repaint
    // instead, so that many scrolls before a paint cost one copy.
    bool scrolledSincePaint = false;
    // Shows the model's scroll bar `which` (0 horizontal, 1 vertical).
    void syncScrollBar(int which);
    // Paints on frames only (platform/win/framePaints.h): what waits for the loop's next round.
    bool paintsOnFrame = false;
    bool toolkitPainting = false;  // inside paintEvent: the frame's paint
    QRect frameArea;
    bool barsWaiting[2] = {false, false};
    // Asks Qt for the waiting area and shows the waiting bars; posted once a frame.
    void showFrame();
    void postFrame();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    // Tab is a key like any other: the model decides where the focus goes.
    bool focusNextPrevChild(bool) override { return false; }

private:
    void mouse(QMouseEvent* e, uint32_t msg);
    void placeScrollBars();
    void scrollAction(int which, int action);
    zWindow* model_;
    QPointer<QScrollBar> bars_[2];
    bool framePosted_ = false;
};

// The client widget of a window's peer; null for a window without one or of another kind.
qtClientWidget* clientWidgetOf(const zWindow& window);

class qtFrameWidget : public QMainWindow {
public:
    explicit qtFrameWidget(zWindow* model);
    void detach() { model_ = nullptr; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    zWindow* model_;
};

class qtWindowPeer : public zWindowPeer {
public:
    qtWindowPeer(zWindow& model, bool frame);
    ~qtWindowPeer() override;

    void setGeometry(const zRect& r) override;
    void setShown(int32_t showCode) override;
    void setEnabled(bool on) override;
    void setText(const std::string& text) override;
    void setFocus() override;
    void setCapture(bool on) override;
    void setCursor(int32_t id) override;
    void raise() override;
    void update(const zRect& r) override;
    void scrolled(int32_t dx, int32_t dy, const zRect& area) override;
    zSize clientSizeFor(zSize outer) const override;
    zPoint clientOrigin() const override;
    zPoint cursorScreenPos() const override;
    void menuBarChanged(zMenu* bar) override;
    void setIcon(const zBitmap* icon) override;
    void scrollBarChanged(int32_t which) override;
    void* nativeHandle() const override { return client_.data(); }

    QWidget* outer() const { return frame_ ? static_cast<QWidget*>(frame_.data()) : client_.data(); }

private:
    zWindow& model_;
    QPointer<qtFrameWidget> frame_;
    QPointer<qtClientWidget> client_;
    QRect restored_;  // where a window maximised without a window manager goes back to
};

// Fills a Qt menu from a menu model; `frame` receives hints and commands.
void fillQtMenu(QMenu* into, const zMenu& model, zWindow* frame);

class QDialog;
// The toolkit's own modal dialogs (boxes, file and colour choosers): over the owner's window,
// activated when shown (without a window manager nothing else gives them the keys), with the
// focus handed back to the window that had it when they close.
int execModalQtDialog(QDialog& dialog);
// The top-level widget of a window of ours (null: none), to own such a dialog.
QWidget* ownerWidgetOf(const zWindow* owner);
