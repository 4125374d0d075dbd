// Qt peers of form dialogs and their controls, and the toolkit's file and colour dialogs. The
// models keep every value; a peer mirrors them and hands the user's actions back to the model
// (`user...` operations), which decides and notifies. Signals that Qt also emits for the
// program's own changes (currentIndexChanged, textChanged, toggled) are never used.
#include <algorithm>
#include <functional>
#include <memory>
#include <type_traits>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFont>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShortcutEvent>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>
#include <QWindow>

#include "platform/core/zApp.h"
#include "platform/dlg/zButtons.h"
#include "platform/dlg/zComboBox.h"
#include "platform/dlg/zCommonDialogs.h"
#include "platform/dlg/zEditLine.h"
#include "platform/dlg/zFormDialog.h"
#include "platform/dlg/zScrollBar.h"
#include "platform/dlg/zTable.h"
#include "platform/qt/qtKeys.h"
#include "platform/qt/qtText.h"
#include "platform/qt/qtWindowPeer.h"
#include "platform/win/zInput.h"
#include "platform/zBitmap.h"

namespace {

QRect toQ(const zRect& r) { return QRect(r.left, r.top, r.width(), r.height()); }
QColor colorOf(zColor c) { return QColor(zRed(c), zGreen(c), zBlue(c)); }

// A label shows "&Font:" as "Font:" (its mnemonic belongs to the control after it).
QString labelText(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&' && i + 1 < s.size()) ++i;
        out.push_back(s[i]);
    }
    return fromCp1252(out);
}

// The template's font at the screen's 96 pixels per inch; "Helv" and "MS Sans Serif" are the
// metric-compatible sans face.
QFont dialogFont(const zDialogTemplate& t) {
    const std::string& face = t.font.str();
    QFont f(face == "Helv" || face == "MS Sans Serif" || face == "Arial" ? QString("Liberation Sans") : fromCp1252(face));
    f.setPixelSize(std::max(1, (t.pointSize * 96 + 36) / 72));
    return f;
}

QWidget* parentWidgetOf(const zWindow& w) {
    return w.parent() && w.parent()->peer() ? static_cast<QWidget*>(w.parent()->peer()->nativeHandle()) : nullptr;
}

// Dialog keys (Tab, Enter, Esc) that a child widget left alone go to the dialog model.
bool sendDialogKey(zWindow* model, QKeyEvent* e) {
    const int32_t key = virtualKeyFor(e->key());
    if (key != vk::tab && key != vk::ret && key != vk::escape) return false;
    if (e->key() == Qt::Key_Backtab) {
        zInput::keyDown(*model, vk::tab, modifiersFor(e->modifiers()) | zShift);
        return true;
    }
    zInput::keyDown(*model, key, modifiersFor(e->modifiers()));
    return true;
}

// A letter or digit that the focused control left alone (a button's, a check box's) presses the
// button whose mnemonic it is, without Alt, as a dialog's keyboard does: a check box or radio
// button takes the focus as well.
bool pressMnemonic(QWidget* dialog, QKeyEvent* e) {
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    if (e->text().size() != 1 || !e->text()[0].isLetterOrNumber()) return false;
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || !b->isEnabled()) continue;
        const QKeySequence m = QKeySequence::mnemonic(b->text());
        if (m.isEmpty() || m[0].key() != Qt::Key(e->key())) continue;
        if (!qobject_cast<QPushButton*>(b)) b->setFocus(Qt::ShortcutFocusReason);
        b->click();
        return true;
    }
    return false;
}

// A letter or digit key without Control: what a label's mnemonic can be.
bool isMnemonicKey(const QKeyEvent* e) {
    const int key = e->key();
    return !(e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) &&
           ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9));
}

// A letter or digit with Alt, or alone where no button had it and the focused control left it,
// for the dialog's labels: the focus goes to the control after the label.
bool focusByLabel(zFormDialog& dialog, QKeyEvent* e) { return isMnemonicKey(e) && dialog.labelMnemonic(char(e->key())); }

class qtDialogWidget : public QWidget {
public:
    explicit qtDialogWidget(zFormDialog* model) : QWidget(nullptr, Qt::Dialog), model_(model) {
        setAutoFillBackground(true);
    }
    void detach() { model_ = nullptr; }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (model_ && (sendDialogKey(model_, e) || pressMnemonic(this, e) || focusByLabel(*model_, e))) return;
        QWidget::keyPressEvent(e);
    }
    bool focusNextPrevChild(bool) override { return false; }
    void closeEvent(QCloseEvent* e) override {
        if (model_ && !model_->requestClose()) e->ignore();
    }
    // A dialog the user sizes (the equation editor) lays itself out anew.
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        if (model_) model_->peerResized({width(), height()}, {width(), height()});
    }
    // The window system's activation, as every top-level window of the model hears it.
    void changeEvent(QEvent* e) override {
        QWidget::changeEvent(e);
        if (model_ && e->type() == QEvent::ActivationChange) zInput::activate(*model_, isActiveWindow());
    }

private:
    zFormDialog* model_;
};

// The parts every peer shares: one widget mirroring geometry, visibility, enabling and focus.
class qtPeerBase : public zControlPeer {
public:
    explicit qtPeerBase(QWidget* w) : widget_(w), links_(std::make_unique<QObject>()) {}
    ~qtPeerBase() override {
        // The widget outlives its control: hiding it can still make it signal (a combo's field
        // picks the item it names as it loses the focus), and nothing may reach the control then.
        links_.reset();
        // Gone from the screen at once; Qt deletes the widget when it next can.
        if (widget_) {
            widget_->hide();
            widget_->deleteLater();
        }
    }
    void setGeometry(const zRect& r) override {
        if (widget_) widget_->setGeometry(toQ(r));
    }
    void setShown(int32_t code) override {
        if (widget_) widget_->setVisible(code != swHide);
    }
    void setEnabled(bool on) override {
        if (widget_) widget_->setEnabled(on);
    }
    void setText(const std::string&) override {}
    void setFocus() override {
        QWidget* target = focusTarget();
        if (!target || target->hasFocus()) return;
        // The focus the program or the dialog's keyboard moves shows its mark, as the Tab key's
        // does in Qt's own dialogs: the styles draw it only after a keyboard focus change.
        target->window()->setAttribute(Qt::WA_KeyboardFocusChange);
        target->setFocus(Qt::OtherFocusReason);
    }
    void setCapture(bool) override {}
    void setCursor(int32_t id) override {
        if (widget_) widget_->setCursor(cursorShapeFor(id));
    }
    void raise() override {
        if (widget_) widget_->raise();
    }
    void update(const zRect& r) override {
        if (widget_) widget_->update(toQ(r));
    }
    zPoint clientOrigin() const override {
        const QPoint p = widget_ ? widget_->mapToGlobal(QPoint(0, 0)) : QPoint();
        return {p.x(), p.y()};
    }
    zPoint cursorScreenPos() const override {
        const QPoint p = QCursor::pos();
        return {p.x(), p.y()};
    }
    void* nativeHandle() const override { return widget_.data(); }
    void repaint() override {
        if (widget_) widget_->update();
    }

protected:
    virtual QWidget* focusTarget() const { return widget_.data(); }
    // The context of every connection from the widget to this peer.
    QObject* links() const { return links_.get(); }
    QPointer<QWidget> widget_;

private:
    std::unique_ptr<QObject> links_;
};

class qtDialogPeer : public qtPeerBase {
public:
    explicit qtDialogPeer(zFormDialog& d)
        : qtPeerBase(new qtDialogWidget(&d)), model_(d), owner_(d.owner()), ownerAlive_(d.owner()) {
        widget_->setWindowTitle(fromCp1252(d.text()));
        const zDialogTemplate* t = d.dialogTemplate();
        if (t) widget_->setFont(dialogFont(*t));
        // A dialog's frame has a caption with the close box only, and keeps its size, unless its
        // template asks for a frame the user sizes: the window manager otherwise offered to
        // maximise the Date dialog.
        const uint32_t style = t ? t->style : 0;
        sizable_ = (style & dlgSizable) != 0;
        if (style & dlgNoCaption) widget_->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
        else if (!sizable_)
            widget_->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                    Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        else
            widget_->setWindowFlags(Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    }
    ~qtDialogPeer() override {
        if (!widget_) return;
        static_cast<qtDialogWidget*>(widget_.data())->detach();
        handBackActivation();
    }
    void setShown(int32_t code) override {
        if (!widget_) return;
        if (code == swHide) {
            handBackActivation();
            return widget_->hide();
        }
        widget_->setWindowModality(model_.isModal() ? Qt::ApplicationModal : Qt::NonModal);
        // Kept above the window that owns it: a modeless dialog (the Character Map) otherwise went
        // behind the main window.
        if (QWidget* owner = ownerWidgetOf(model_.owner()); owner && owner != widget_.data()) {
            widget_->winId();
            if (QWindow* w = widget_->windowHandle()) w->setTransientParent(owner->windowHandle());
        }
        widget_->show();
        // Shown as the active window, as the show code asks: without a window manager, or with
        // one that hands new windows no focus, a modeless dialog (Word Spelling) left the keys
        // with the window behind it.
        const bool activates = code != swShowNoActivate && code != swShowMinNoActive && code != swShowNA &&
                               code != swMinimize;
        if (activates) widget_->activateWindow();
    }
    void setText(const std::string& t) override {
        if (widget_) widget_->setWindowTitle(fromCp1252(t));
    }
    void setGeometry(const zRect& r) override {
        if (widget_ && !sizable_) widget_->setFixedSize(r.width(), r.height());
        qtPeerBase::setGeometry(r);
    }

private:
    // An active dialog that goes hands the activation to the window that owns it, as the window
    // system does for an owned window; without a window manager nothing else would. (The owner
    // as the dialog was made: on the way out the dialog is no longer one to ask.)
    void handBackActivation() {
        if (!widget_->isActiveWindow()) return;
        QWidget* owner = ownerWidgetOf(ownerAlive_.alive() ? owner_ : nullptr);
        if ((!owner || owner == widget_.data()) && zApp::instance() && zApp::instance()->mainFrame())
            owner = ownerWidgetOf(zApp::instance()->mainFrame());
        if (owner && owner != widget_.data()) owner->activateWindow();
    }

    zFormDialog& model_;
    zWindow* owner_;
    zWindowGuard ownerAlive_;
    bool sizable_ = false;
};

// Focus follows the toolkit: a control the user clicks into becomes the model's focus.
class qtFocusFilter : public QObject {
public:
    qtFocusFilter(zControl* model, QObject* parent) : QObject(parent), model_(model) {}
    void detach() { model_ = nullptr; }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (model_ && e->type() == QEvent::FocusIn && zWindow::focusWindow() != model_) model_->setFocus();
        // Alt with a letter that no button took is a label's letter in a dialog, or nothing:
        // Qt's fields would type it, and its lists and combos search for it.
        if (model_ && e->type() == QEvent::KeyPress && model_->dialog()) {
            auto* k = static_cast<QKeyEvent*>(e);
            if ((k->modifiers() & Qt::AltModifier) && isMnemonicKey(k)) {
                focusByLabel(*model_->dialog(), k);
                return true;
            }
        }
        return false;
    }

private:
    zControl* model_;
};

template <class W>
class qtControlPeer : public qtPeerBase {
public:
    qtControlPeer(zControl& model, W* w) : qtPeerBase(w), model_(model) {
        filter_ = new qtFocusFilter(&model, w);
        w->installEventFilter(filter_);
    }
    ~qtControlPeer() override {
        if (filter_) filter_->detach();
    }
    W* widget() const { return static_cast<W*>(widget_.data()); }
    void watchFocusOf(QWidget* inner) { inner->installEventFilter(filter_); }

protected:
    zControl& model_;
    QPointer<qtFocusFilter> filter_;
};

// ---- static texts, frames, buttons ----

// A control whose text is wider than its rectangle takes the room to its right where no other
// shown control stands (a paged dialog hides one page's controls before it shows the next's), up
// to the frame it lies in or the dialog's edge; without room its text is cut off as before. The
// templates' widths were made for the GUI kit's narrower face and marks.
template <class Base>
class qtTextFit : public Base {
public:
    using Base::Base;
    void place(const QRect& r) {
        placed_ = r;
        fit();
    }

protected:
    // The width the text needs from the control's left edge; 0 for a control that never grows.
    virtual int neededWidth() const = 0;
    void showEvent(QShowEvent* e) override {
        fit();
        Base::showEvent(e);
    }
    void fit() {
        QWidget* parent = this->parentWidget();
        if (!parent || placed_.isEmpty()) return;
        int right = parent->width() - 1;
        for (QWidget* other : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QRect g = other->geometry();
            if (other == this || other->isWindow() || !other->isVisibleTo(parent) || g.isEmpty() ||
                g.top() > placed_.bottom() || g.bottom() < placed_.top())
                continue;
            if (g.contains(placed_)) right = std::min(right, g.right() - 2);
            else if (g.left() > placed_.left()) right = std::min(right, g.left() - 1);
        }
        const int width = std::max(placed_.width(), std::min(neededWidth(), right - placed_.left() + 1));
        this->setGeometry(placed_.left(), placed_.top(), width, placed_.height());
    }

private:
    QRect placed_;
};

// A label shows its letter underlined, as the dialog's keyboard takes it (Qt underlines a
// label's letter only for a buddy widget, which the dialog's controls are not).
class qtLabel : public qtTextFit<QLabel> {
public:
    using qtTextFit::qtTextFit;
    void setLabel(const std::string& t) {
        const QString shown = labelText(t);
        marked_ = shown != fromCp1252(t) && t.find("&&") == std::string::npos ? fromCp1252(t) : QString();
        setText(shown);
        fit();
    }

protected:
    // A left-aligned label of one line grows; a centred or right-aligned one would move its text.
    int neededWidth() const override {
        if (!(alignment() & Qt::AlignLeft) || frameWidth() > 0 || height() >= 2 * fontMetrics().height()) return 0;
        return fontMetrics().horizontalAdvance(text()) + 1;
    }
    void paintEvent(QPaintEvent* e) override {
        if (marked_.isEmpty() || frameWidth() > 0) {
            QLabel::paintEvent(e);
            return;
        }
        QPainter p(this);
        const int flags = int(QStyle::visualAlignment(layoutDirection(), alignment())) | Qt::TextShowMnemonic;
        style()->drawItemText(&p, contentsRect(), flags, palette(), isEnabled(), marked_, foregroundRole());
    }

private:
    QString marked_;
};

class qtLabelPeer : public qtControlPeer<QLabel> {
public:
    qtLabelPeer(zControl& m, QWidget* parent) : qtControlPeer(m, new qtLabel(parent)) {
        const uint32_t s = m.templateStyle();
        widget()->setAlignment((s & ctlCenter ? Qt::AlignHCenter : s & ctlRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
        if (s & ctlEtched) widget()->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    }
    void setText(const std::string& t) override {
        if (widget()) static_cast<qtLabel*>(widget())->setLabel(t);
    }
    void setGeometry(const zRect& r) override {
        if (widget()) static_cast<qtLabel*>(widget())->place(toQ(r));
    }
    void setTextColor(zColor c) override {
        if (!widget()) return;
        QPalette p = widget()->palette();
        p.setColor(QPalette::WindowText, colorOf(c));
        widget()->setPalette(p);
    }
};

// A frame's title letter (with Alt) goes to the control after the frame, as a label's does: Qt's
// own shortcut for it looks for a control inside the frame, and the dialog's controls are not.
class qtGroupBox : public QGroupBox {
public:
    qtGroupBox(zControl* model, QWidget* parent) : QGroupBox(parent), model_(model) {}
    void detach() { model_ = nullptr; }

protected:
    bool event(QEvent* e) override {
        if (e->type() != QEvent::Shortcut) return QGroupBox::event(e);
        const QKeySequence key = static_cast<QShortcutEvent*>(e)->key();
        if (model_ && model_->dialog() && !key.isEmpty() && key[0].key() < 128)
            model_->dialog()->labelMnemonic(char(key[0].key()));
        return true;
    }

private:
    zControl* model_;
};

class qtGroupPeer : public qtControlPeer<QGroupBox> {
public:
    qtGroupPeer(zControl& m, QWidget* parent) : qtControlPeer(m, new qtGroupBox(&m, parent)) {}
    ~qtGroupPeer() override {
        if (widget()) static_cast<qtGroupBox*>(widget())->detach();
    }
    void setText(const std::string& t) override {
        if (widget()) widget()->setTitle(fromCp1252(t));
    }
};

class qtPushPeer : public qtControlPeer<QPushButton> {
public:
    qtPushPeer(zControl& m, QWidget* parent) : qtControlPeer(m, new QPushButton(parent)) {
        widget()->setAutoDefault(false);
        QObject::connect(widget(), &QPushButton::clicked, links(), [this] { model_.userClick(); });
    }
    void setText(const std::string& t) override {
        if (widget()) widget()->setText(fromCp1252(t));
    }
    void setDefault(bool on) override {
        if (widget()) widget()->setDefault(on);
    }
};

// The GUI kit's check box and radio button: a 13-pixel mark with its text 3 pixels beside it.
// Qt's own style starts the text 20 pixels in, and the templates' widths, made for the kit's
// marks, cut off the end of a longer text.
class qtMarkStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric m, const QStyleOption* o, const QWidget* w) const override {
        switch (m) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight: return 13;
        case PM_CheckBoxLabelSpacing:
        case PM_RadioButtonLabelSpacing: return 3;
        default: return QProxyStyle::pixelMetric(m, o, w);
        }
    }
};

QStyle* markStyle() {
    static QPointer<QStyle> style;
    if (!style) {
        style = new qtMarkStyle;
        style->setParent(qApp);
    }
    return style;
}

template <class Button>
class qtMarkButton : public qtTextFit<Button> {
public:
    explicit qtMarkButton(QWidget* parent) : qtTextFit<Button>(parent) { this->setStyle(markStyle()); }

protected:
    int neededWidth() const override {
        QStyleOptionButton option;
        this->initStyleOption(&option);
        const auto contents = std::is_same_v<Button, QRadioButton> ? QStyle::SE_RadioButtonContents
                                                                   : QStyle::SE_CheckBoxContents;
        const int textLeft = this->style()->subElementRect(contents, &option, this).left();
        return textLeft + this->fontMetrics().size(Qt::TextShowMnemonic, this->text()).width() + 1;
    }
};

class qtCheckPeer : public qtControlPeer<QCheckBox> {
public:
    qtCheckPeer(zControl& m, QWidget* parent) : qtControlPeer(m, new qtMarkButton<QCheckBox>(parent)) {
        widget()->setTristate((m.templateStyle() & ctlThreeState) != 0);
        QObject::connect(widget(), &QCheckBox::clicked, links(), [this] { model_.userClick(); });
    }
    void setText(const std::string& t) override {
        if (widget()) widget()->setText(fromCp1252(t));
    }
    void setGeometry(const zRect& r) override {
        if (widget()) static_cast<qtMarkButton<QCheckBox>*>(widget())->place(toQ(r));
    }
    void setCheck(int32_t s) override {
        if (widget()) widget()->setCheckState(s == 2 ? Qt::PartiallyChecked : s == 1 ? Qt::Checked : Qt::Unchecked);
    }
};

class qtRadioPeer : public qtControlPeer<QRadioButton> {
public:
    qtRadioPeer(zControl& m, QWidget* parent) : qtControlPeer(m, new qtMarkButton<QRadioButton>(parent)) {
        // The model keeps one-of-a-group, hidden members included.
        widget()->setAutoExclusive(false);
        QObject::connect(widget(), &QRadioButton::clicked, links(), [this] { model_.userClick(); });
    }
    void setText(const std::string& t) override {
        if (widget()) widget()->setText(fromCp1252(t));
    }
    void setGeometry(const zRect& r) override {
        if (widget()) static_cast<qtMarkButton<QRadioButton>*>(widget())->place(toQ(r));
    }
    void setCheck(int32_t s) override {
        if (widget()) widget()->setChecked(s != 0);
    }
};

// ---- edit fields ----

class qtLineEdit : public QLineEdit {
public:
    qtLineEdit(zWindow* dialog, zControl* model, QWidget* parent) : QLineEdit(parent), dialog_(dialog), model_(model) {}

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (model_ && model_->wantsAllKeys() && sendOwnKey(e)) return;
        if (dialog_ && sendDialogKey(dialog_, e)) return;
        QLineEdit::keyPressEvent(e);
    }

private:
    // A line that wants all keys takes the dialog keys and the moves the line itself has no use
    // for; the keys that edit its text stay the widget's.
    bool sendOwnKey(QKeyEvent* e) {
        const int32_t key = e->key() == Qt::Key_Backtab ? int32_t{vk::tab} : virtualKeyFor(e->key());
        const uint32_t modifiers = modifiersFor(e->modifiers()) | (e->key() == Qt::Key_Backtab ? uint32_t{zShift} : 0u);
        const bool own = key == vk::tab || key == vk::ret || key == vk::escape || key == vk::up || key == vk::down ||
                         key == vk::prior || key == vk::next ||
                         ((key == vk::home || key == vk::end) && (modifiers & zCtrl));
        if (!own) return false;
        zInput::keyDown(*model_, key, modifiers);
        return true;
    }

    zWindow* dialog_;
    zControl* model_;
};

// Peers are made while the control's base constructor runs, so they reach the derived control
// (edit line, combo, list) only when the user acts.
template <class T>
T* derived(zControl& c) { return dynamic_cast<T*>(&c); }

class qtEditPeer : public qtControlPeer<QLineEdit> {
public:
    qtEditPeer(zControl& m, QWidget* parent) : qtControlPeer(m, new qtLineEdit(m.dialog(), &m, parent)) {
        QObject::connect(widget(), &QLineEdit::textEdited, links(), [this](const QString& t) {
            if (auto* e = derived<zEditLine>(model_)) e->userEdited(toCp1252(t));
        });
    }
    void setText(const std::string& t) override {
        if (widget() && toCp1252(widget()->text()) != t) widget()->setText(fromCp1252(t));
    }
    void setReadOnly(bool on) override {
        if (widget()) widget()->setReadOnly(on);
    }
    void setMaxLength(int32_t n) override {
        if (widget()) widget()->setMaxLength(n);
    }
    void selectWholeText() override {
        if (widget()) widget()->selectAll();
    }
    void setTextColor(zColor c) override {
        if (!widget()) return;
        QPalette p = widget()->palette();
        p.setColor(QPalette::Text, colorOf(c));
        widget()->setPalette(p);
    }
};

// ---- combo and list boxes ----

class qtCombo : public QComboBox {
public:
    qtCombo(zControl* model, QWidget* parent) : QComboBox(parent), model_(model) {}
    void detach() { model_ = nullptr; }
    void showPopup() override {
        if (auto* s = model_ ? dynamic_cast<zComboBoxStatic*>(model_) : nullptr) s->droppedDown();
        QComboBox::showPopup();
    }
    void hidePopup() override {
        QComboBox::hidePopup();
        // Qt reports the item chosen in the list only after closing it, and the close-up's
        // handler needs the choice (the format bar gives the document the focus back, and the
        // document reads the list then): the close-up follows once Qt is done.
        QMetaObject::invokeMethod(this, [this] {
            if (auto* s = model_ ? dynamic_cast<zComboBoxStatic*>(model_) : nullptr) s->closedUp();
        }, Qt::QueuedConnection);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (model_ && !view()->isVisible() && model_->dialog() && sendDialogKey(model_->dialog(), e)) return;
        QComboBox::keyPressEvent(e);
    }

private:
    zControl* model_;
};

QStringList itemList(const std::vector<cString>& items) {
    QStringList l;
    for (const cString& s : items) l << fromCp1252(s.str());
    return l;
}

class qtComboPeer : public qtControlPeer<QComboBox> {
public:
    qtComboPeer(zControl& m, QWidget* parent, bool editable) : qtControlPeer(m, new qtCombo(&m, parent)) {
        widget()->setEditable(editable);
        widget()->setInsertPolicy(QComboBox::NoInsert);
        widget()->setMaxVisibleItems(12);
        QObject::connect(widget(), qOverload<int>(&QComboBox::activated), links(), [this](int i) { model_.userSelect(i); });
        if (editable) {
            watchFocusOf(widget()->lineEdit());
            QObject::connect(widget()->lineEdit(), &QLineEdit::textEdited, links(), [this](const QString& t) {
                if (auto* full = derived<zComboBoxFull>(model_)) full->userEdited(toCp1252(t));
            });
        }
    }
    void setItems(const std::vector<cString>& items) override {
        if (!widget()) return;
        const QString text = widget()->isEditable() ? widget()->lineEdit()->text() : QString();
        widget()->clear();
        widget()->addItems(itemList(items));
        if (widget()->isEditable()) widget()->lineEdit()->setText(text);
    }
    void setSelection(int32_t i) override {
        if (!widget()) return;
        const QString text = widget()->isEditable() ? widget()->lineEdit()->text() : QString();
        widget()->setCurrentIndex(i);
        // The field shows the model's text, not what Qt copies from the item.
        if (widget()->isEditable()) widget()->lineEdit()->setText(text);
    }
    void setText(const std::string& t) override {
        if (widget() && widget()->isEditable() && toCp1252(widget()->lineEdit()->text()) != t)
            widget()->lineEdit()->setText(fromCp1252(t));
    }
    void selectWholeText() override {
        if (widget() && widget()->isEditable()) widget()->lineEdit()->selectAll();
    }
    void showDropDown(bool on) override {
        if (!widget()) return;
        if (on) widget()->showPopup();
        else widget()->hidePopup();
    }
    ~qtComboPeer() override {
        if (widget()) static_cast<qtCombo*>(widget())->detach();
    }
};

// A list whose key presses tell the row they moved to (the arrows, Home, End, an initial
// letter): Qt reports such a move only with the signal it also sends for the program's changes.
class qtList : public QListWidget {
public:
    explicit qtList(QWidget* parent) : QListWidget(parent) {}
    std::function<void(int)> movedByKey;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        const int before = currentRow();
        QListWidget::keyPressEvent(e);
        if (currentRow() != before && currentRow() >= 0 && movedByKey) movedByKey(currentRow());
    }
};

// The simple combo: an edit field over an always open list.
class qtSimpleComboPeer : public qtControlPeer<QWidget> {
public:
    qtSimpleComboPeer(zControl& m, QWidget* parent) : qtControlPeer(m, new QWidget(parent)) {
        auto* layout = new QVBoxLayout(widget());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        edit_ = new qtLineEdit(m.dialog(), nullptr, widget());
        list_ = new qtList(widget());
        list_->movedByKey = [this](int row) { model_.userSelect(row); };
        layout->addWidget(edit_);
        layout->addWidget(list_);
        watchFocusOf(edit_);
        watchFocusOf(list_);
        QObject::connect(edit_, &QLineEdit::textEdited, links(), [this](const QString& t) {
            if (auto* c = derived<zComboBoxFull>(model_)) c->userEdited(toCp1252(t));
        });
        QObject::connect(list_, &QListWidget::itemClicked, links(), [this](QListWidgetItem* it) { model_.userSelect(list_->row(it)); });
        QObject::connect(list_, &QListWidget::itemDoubleClicked, links(), [this](QListWidgetItem* it) {
            if (auto* c = derived<zComboBoxFull>(model_)) c->userDoubleClick(list_->row(it));
        });
    }
    void setItems(const std::vector<cString>& items) override {
        if (!list_) return;
        list_->clear();
        list_->addItems(itemList(items));
    }
    void setSelection(int32_t i) override {
        if (list_) list_->setCurrentRow(i);
    }
    void setText(const std::string& t) override {
        if (edit_ && toCp1252(edit_->text()) != t) edit_->setText(fromCp1252(t));
    }
    void selectWholeText() override {
        if (edit_) edit_->selectAll();
    }

    ~qtSimpleComboPeer() override {
        if (list_) list_->movedByKey = nullptr;
    }

protected:
    QWidget* focusTarget() const override { return edit_.data(); }

private:
    QPointer<QLineEdit> edit_;
    QPointer<qtList> list_;
};

class qtListPeer : public qtControlPeer<QListWidget> {
public:
    qtListPeer(zControl& m, QWidget* parent) : qtControlPeer(m, new qtList(parent)) {
        static_cast<qtList*>(widget())->movedByKey = [this](int row) { model_.userSelect(row); };
        QObject::connect(widget(), &QListWidget::itemClicked, links(), [this](QListWidgetItem* it) { model_.userSelect(widget()->row(it)); });
        QObject::connect(widget(), &QListWidget::itemDoubleClicked, links(), [this](QListWidgetItem* it) {
            if (auto* l = derived<zListBox>(model_)) l->userDoubleClick(widget()->row(it));
        });
    }
    void setItems(const std::vector<cString>& items) override {
        if (!widget()) return;
        widget()->clear();
        widget()->addItems(itemList(items));
    }
    void setSelection(int32_t i) override {
        if (widget()) widget()->setCurrentRow(i);
    }
    ~qtListPeer() override {
        if (widget()) static_cast<qtList*>(widget())->movedByKey = nullptr;
    }
};

// ---- scroll bars ----

class qtScrollPeer : public qtControlPeer<QScrollBar> {
public:
    qtScrollPeer(zControl& m, QWidget* parent)
        : qtControlPeer(m, new QScrollBar(m.templateStyle() & ctlVertical ? Qt::Vertical : Qt::Horizontal, parent)) {
        QObject::connect(widget(), &QAbstractSlider::actionTriggered, links(), [this](int action) {
            int32_t code = -1;
            switch (action) {
                case QAbstractSlider::SliderSingleStepSub: code = sbLineUp; break;
                case QAbstractSlider::SliderSingleStepAdd: code = sbLineDown; break;
                case QAbstractSlider::SliderPageStepSub: code = sbPageUp; break;
                case QAbstractSlider::SliderPageStepAdd: code = sbPageDown; break;
                case QAbstractSlider::SliderToMinimum: code = sbTop; break;
                case QAbstractSlider::SliderToMaximum: code = sbBottom; break;
                case QAbstractSlider::SliderMove: code = sbThumbTrack; break;
                default: break;
            }
            auto* bar = derived<zScrollBar>(model_);
            if (!bar) return;
            if (code >= 0) bar->userScroll(code, widget()->sliderPosition());
            // The model owns the position; Qt's own step is replaced by it.
            widget()->setSliderPosition(bar->position());
        });
        QObject::connect(widget(), &QAbstractSlider::sliderReleased, links(), [this] {
            if (auto* bar = derived<zScrollBar>(model_)) {
                bar->userScroll(sbThumbPosition, widget()->sliderPosition());
                bar->userScroll(sbEndScroll, 0);
            }
        });
    }
    void setScroll(int32_t min, int32_t max, int32_t page, int32_t pos) override {
        if (!widget()) return;
        const QSignalBlocker block(widget());
        widget()->setRange(min, page > 0 ? std::max(min, max - page + 1) : max);
        widget()->setPageStep(std::max(1, page));
        widget()->setValue(pos);
    }
};

// ---- the grid ----

class qtTableWidget;

// The current cell's edit field: a line with its caret, selection and clipboard keys; Tab, Esc
// and Return are the grid's.
class qtCellEdit : public QLineEdit {
public:
    explicit qtCellEdit(qtTableWidget* grid);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    qtTableWidget* grid_;
};

class qtTableWidget : public QWidget {
public:
    qtTableWidget(zControl* model, QWidget* parent) : QWidget(parent), control_(model), edit_(new qtCellEdit(this)) {
        setFocusPolicy(Qt::StrongFocus);
        setAutoFillBackground(true);
        setFocusProxy(edit_);
        edit_->setFrame(false);
        edit_->setMaxLength(256);
        edit_->hide();
        QObject::connect(edit_, &QLineEdit::textEdited, edit_, [this](const QString& t) {
            if (zTable* model = table()) model->userSetText(toCp1252(t));
        });
    }
    void detach() { control_ = nullptr; }
    QLineEdit* edit() const { return edit_; }

    // Tab, Shift+Tab, Esc, Return, Up and Down go to the grid; false for other keys.
    bool gridKey(QKeyEvent* e) {
        zTable* model_ = table();
        if (!model_) return false;
        const int32_t key = virtualKeyFor(e->key());
        if (e->key() == Qt::Key_Backtab) {
            zInput::keyDown(*model_, vk::tab, modifiersFor(e->modifiers()) | zShift);
            return true;
        }
        if (key == vk::tab || key == vk::escape || key == vk::ret || key == vk::up || key == vk::down) {
            zInput::keyDown(*model_, key, modifiersFor(e->modifiers()));
            return true;
        }
        return false;
    }

    // The edit field over the current cell, showing the cell's edit text: a cell newly made
    // current, or put back with Esc, has its whole text selected, so that typing replaces it.
    void syncEdit() {
        zTable* model_ = table();
        const QRect cell = model_ ? currentCellRect(*model_) : QRect();
        if (cell.isEmpty()) {
            edit_->hide();
            return;
        }
        edit_->setGeometry(cell.adjusted(1, 1, -2, -2));
        const QString text = fromCp1252(model_->editText());
        const bool moved = model_->currentRow() != shownRow_ || model_->currentCol() != shownCol_;
        shownRow_ = model_->currentRow();
        shownCol_ = model_->currentCol();
        if (moved || edit_->text() != text) {
            edit_->setText(text);
            edit_->selectAll();
        }
        edit_->show();
    }

protected:
    bool focusNextPrevChild(bool) override { return false; }
    void keyPressEvent(QKeyEvent* e) override {
        if (!gridKey(e)) QWidget::keyPressEvent(e);
    }
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        syncEdit();
    }
    void mousePressEvent(QMouseEvent* e) override {
        zTable* model_ = table();
        if (!model_) return;
        model_->setFocus();
        const QPoint p = e->position().toPoint();
        int32_t row = model_->firstVisibleRow() + (p.y() - zTable::rowHeight) / zTable::rowHeight;
        int32_t x = model_->columnWidth(0), col = -1;
        for (int32_t c = model_->firstVisibleCol(); c <= model_->cols(); ++c) {
            if (p.x() >= x && p.x() < x + model_->columnWidth(c)) col = c;
            x += model_->columnWidth(c);
        }
        if (p.y() >= zTable::rowHeight && col > 0) {
            model_->storeEdit();
            model_->setCurrent(row, col);
        }
    }
    void paintEvent(QPaintEvent*) override {
        zTable* model_ = table();
        if (!model_) return;
        QPainter p(this);
        const zTable& t = *model_;
        const int h = zTable::rowHeight;
        p.fillRect(rect(), colorOf(t.backgroundColor()));
        const QColor grid(160, 160, 160), title(224, 224, 224);
        // Titles: the corner, the column titles, then each visible row's title and cells.
        int x = t.columnWidth(0);
        p.fillRect(0, 0, width(), h, title);
        p.fillRect(0, 0, x, height(), title);
        for (int32_t c = t.firstVisibleCol(); c <= t.cols() && x < width(); ++c) {
            p.setPen(Qt::black);
            p.drawText(QRect(x, 0, t.columnWidth(c), h), Qt::AlignCenter, fromCp1252(t.columnTitle(c).str()));
            x += t.columnWidth(c);
            p.setPen(grid);
            p.drawLine(x - 1, 0, x - 1, height());
        }
        for (int32_t r = t.firstVisibleRow(), y = h; r <= t.rows() && y < height(); ++r, y += h) {
            p.setPen(Qt::black);
            p.drawText(QRect(2, y, t.columnWidth(0) - 4, h), Qt::AlignVCenter | Qt::AlignRight, fromCp1252(t.rowTitle(r).str()));
            int cx = t.columnWidth(0);
            for (int32_t c = t.firstVisibleCol(); c <= t.cols() && cx < width(); ++c) {
                const QRect cell(cx, y, t.columnWidth(c), h);
                const bool current = r == t.currentRow() && c == t.currentCol();
                if (current) p.fillRect(cell.adjusted(0, 0, -1, -1), QColor(255, 255, 224));
                p.setPen(colorOf(t.textColor()));
                p.drawText(cell.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft,
                           fromCp1252(current ? t.editText() : cellText(r, c)));
                if (current) {
                    p.setPen(Qt::black);
                    p.drawRect(cell.adjusted(0, 0, -2, -2));
                }
                cx += t.columnWidth(c);
            }
            p.setPen(grid);
            p.drawLine(0, y + h - 1, width(), y + h - 1);
        }
    }

private:
    zTable* table() const { return control_ ? dynamic_cast<zTable*>(control_) : nullptr; }
    std::string cellText(int32_t r, int32_t c) const { return table() ? table()->cellTextAt(r, c).str() : std::string(); }
    // Where the current cell stands in the widget; empty when it is scrolled out of view.
    QRect currentCellRect(const zTable& t) const {
        const int32_t r = t.currentRow(), c = t.currentCol();
        if (t.rows() < 1 || t.cols() < 1 || r < t.firstVisibleRow() || c < t.firstVisibleCol()) return {};
        const int h = zTable::rowHeight;
        int x = t.columnWidth(0);
        for (int32_t k = t.firstVisibleCol(); k < c; ++k) x += t.columnWidth(k);
        const int y = h * (1 + r - t.firstVisibleRow());
        if (x >= width() || y >= height()) return {};
        return QRect(x, y, t.columnWidth(c), h);
    }
    zControl* control_;
    qtCellEdit* edit_;
    int32_t shownRow_ = -1, shownCol_ = -1;
};

qtCellEdit::qtCellEdit(qtTableWidget* grid) : QLineEdit(grid), grid_(grid) {}

void qtCellEdit::keyPressEvent(QKeyEvent* e) {
    if (grid_->gridKey(e)) return;
    QLineEdit::keyPressEvent(e);
}

class qtTablePeer : public qtControlPeer<qtTableWidget> {
public:
    qtTablePeer(zControl& m, QWidget* parent) : qtControlPeer(m, new qtTableWidget(&m, parent)) {
        watchFocusOf(widget()->edit());
    }
    ~qtTablePeer() override {
        if (widget()) widget()->detach();
    }
    void repaint() override {
        if (!widget()) return;
        widget()->syncEdit();
        widget()->update();
    }

protected:
    QWidget* focusTarget() const override { return widget() ? widget()->edit() : nullptr; }
};

class qtPanePeer : public qtControlPeer<QFrame> {
public:
    qtPanePeer(zControl& m, QWidget* parent) : qtControlPeer(m, new QFrame(parent)) {
        if (m.templateStyle() & ctlBorder) widget()->setFrameStyle(QFrame::Box | QFrame::Plain);
    }
};

}  // namespace

std::unique_ptr<zWindowPeer> makeDialogPeer(zFormDialog& dialog) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
    return std::make_unique<qtDialogPeer>(dialog);
}

std::unique_ptr<zControlPeer> makeControlPeer(zControl& c) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
    QWidget* parent = parentWidgetOf(c);
    using k = zControlClass;
    switch (c.kind()) {
        case k::staticText: return std::make_unique<qtLabelPeer>(c, parent);
        case k::groupBox: return std::make_unique<qtGroupPeer>(c, parent);
        case k::pushButton:
        case k::bitmapButton: return std::make_unique<qtPushPeer>(c, parent);
        case k::checkBox: return std::make_unique<qtCheckPeer>(c, parent);
        case k::radioButton: return std::make_unique<qtRadioPeer>(c, parent);
        case k::editLine: return std::make_unique<qtEditPeer>(c, parent);
        case k::comboStatic: return std::make_unique<qtComboPeer>(c, parent, false);
        case k::comboFull: return std::make_unique<qtComboPeer>(c, parent, true);
        case k::comboSimple: return std::make_unique<qtSimpleComboPeer>(c, parent);
        case k::listBox: return std::make_unique<qtListPeer>(c, parent);
        case k::scrollBar: return std::make_unique<qtScrollPeer>(c, parent);
        case k::table: return std::make_unique<qtTablePeer>(c, parent);
        default: break;
    }
    return std::make_unique<qtPanePeer>(c, parent);
}

bool saveWindowPicture(const zWindow& w, const std::string& path) {
    if (!w.peer()) return false;
    auto* widget = static_cast<QWidget*>(w.peer()->nativeHandle());
    if (!widget) return false;
    return widget->grab().save(QString::fromLocal8Bit(path.c_str()), "PNG");
}

bool grabWindowBitmap(const zWindow& w, zBitmap& into) {
    if (!w.peer()) return false;
    auto* widget = static_cast<QWidget*>(w.peer()->nativeHandle());
    if (!widget) return false;
    const QImage img = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (img.isNull() || !into.create(img.width(), img.height())) return false;
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) into.setPixel(x, y, line[x] & 0xFFFFFFu);
    }
    return true;
}

// ---- common dialogs on screen ----

bool runScreenFileDialog(zFileDialogRequest& r) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    QFileDialog d(ownerWidgetOf(r.owner), fromCp1252(r.title));
    const zInitialName start = splitInitialName(r.initialName);
    if (!start.folder.empty()) d.setDirectory(QString::fromLocal8Bit(start.folder.c_str()));
    if (!start.file.empty()) d.selectFile(QString::fromLocal8Bit(start.file.c_str()));
    QStringList filters;
    for (const zFileFilter& f : r.filters) {
        // Qt separates several patterns by blanks.
        std::string text = fileFilterText(f);
        std::replace(text.begin(), text.end(), ';', ' ');
        filters << fromCp1252(text);
    }
    if (!start.pattern.empty()) filters.prepend(fromCp1252(start.pattern) + " (" + fromCp1252(start.pattern) + ")");
    d.setNameFilters(filters);
    const int first = start.pattern.empty() ? 0 : 1;
    if (r.filterIndex >= 1 && r.filterIndex <= int(r.filters.size())) d.selectNameFilter(filters[first + r.filterIndex - 1]);
    switch (r.kind) {
        case zFileDialogRequest::open:
            d.setAcceptMode(QFileDialog::AcceptOpen);
            d.setFileMode(QFileDialog::ExistingFile);
            break;
        case zFileDialogRequest::save:
            d.setAcceptMode(QFileDialog::AcceptSave);
            d.setFileMode(QFileDialog::AnyFile);
            d.setOption(QFileDialog::DontConfirmOverwrite, !r.confirmReplace);
            break;
        case zFileDialogRequest::directory:
            d.setAcceptMode(QFileDialog::AcceptOpen);
            d.setFileMode(QFileDialog::Directory);
            d.setOption(QFileDialog::ShowDirsOnly, true);
            break;
    }
    if (execModalQtDialog(d) != QDialog::Accepted || d.selectedFiles().isEmpty()) return false;
    std::string chosen = d.selectedFiles().first().toLocal8Bit().toStdString();
    // In directory mode the answer is a name inside the folder, as a save dialog gives it.
    if (r.kind == zFileDialogRequest::directory) chosen += "/" + (start.file.empty() ? std::string("x") : start.file);
    r.name = chosen;
    const int chosenFilter = int(filters.indexOf(d.selectedNameFilter())) - first + 1;
    r.chosenIndex = chosenFilter >= 1 ? chosenFilter : 1;
    return true;
}

bool runScreenColorDialog(zColorDialogRequest& r) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    QColorDialog d(colorOf(r.initial), ownerWidgetOf(r.owner));
    if (execModalQtDialog(d) != QDialog::Accepted) return false;
    const QColor c = d.selectedColor();
    if (!c.isValid()) return false;
    r.answer = zRgb(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()));
    return true;
}
