// The help window: the pages of the help folder in a rich-text browser, with the contents, a search
// field that lists the matching topics as the user types, and Back and Forward.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "platform/core/zHelp.h"

namespace {

// Keeps at most one help window, held by theWindow and built by window() when a page or a search
// is asked for; closing it or asking for its state never builds one. A request goes either to
// showPage, which loads a file of the folder into the browser, or to showKeyword, which looks for
// a page that answers for the word and falls back on the search. The topics are read from the
// folder once per window, when first needed. A change of the search text ranks them anew into the
// list, whose items carry the file names that openItem hands back to showPage.
const char* const windowCaption = "Cavorin Help";

// What a search compares: a page's title, the keywords it answers for and its words.
struct helpTopic {
    // Relative to the help folder; showPage takes it as it stands.
    QString file;
    QString title;
    QStringList keywords;  // upper case
    QString words;         // lower case, tags removed
};

// The order of the steps matters. The head goes first, or its title and styles would count as
// words of the page. Entities are decoded after the tags are gone, so that an escaped "&lt;b&gt;"
// stays as text. "&amp;" comes last: "&amp;lt;" has to end as "&lt;", not as "<".
QString plainText(QString html) {
    static const QRegularExpression head(QStringLiteral("<head>.*</head>"),
                                         QRegularExpression::DotMatchesEverythingOption |
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    html.remove(head);
    // A space rather than nothing, so that "one<br>two" gives two words and not "onetwo".
    html.replace(tag, QStringLiteral(" "));
    html.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    html.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    html.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    html.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return html.simplified().toLower();
}

helpTopic readTopic(const QString& folder, const QString& file) {
    helpTopic t;
    t.file = file;
    QFile f(folder + file);
    if (!f.open(QIODevice::ReadOnly)) return t;
    const QString html = QString::fromUtf8(f.readAll());
    static const QRegularExpression title(QStringLiteral("<title>(.*)</title>"));
    // Matches just this spelling: name before content, both in double quotes.
    static const QRegularExpression keys(QStringLiteral("<meta name=\"keywords\" content=\"([^\"]*)\""));
    const auto tm = title.match(html);
    // A page without a title on a single line is listed under its file name.
    t.title = tm.hasMatch() ? tm.captured(1).trimmed() : file;
    t.title.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    if (const auto km = keys.match(html); km.hasMatch())
        t.keywords = km.captured(1).toUpper().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    t.words = plainText(html);
    return t;
}

// Lower is better: the keyword or title itself, a title that starts with the words, a title that
// holds them, a page that holds every word; -1 for a page that does not hold them all.
int rank(const helpTopic& t, const QString& query) {
    const QString q = query.simplified().toLower();
    // An empty query gives all topics the same rank, so the list shows the whole help in title
    // order.
    if (q.isEmpty()) return 3;
    const QString title = t.title.toLower();
    // Keywords were split at spaces, so a query of several words can reach 0 only through the
    // title.
    if (title == q || t.keywords.contains(q.toUpper())) return 0;
    if (title.startsWith(q)) return 1;
    if (title.contains(q)) return 2;
    // Words match as parts of words and in any order: "print file" finds a page with "files" and
    // "printer". The query was simplified above, so the split gives no empty words.
    for (const QString& w : q.split(QLatin1Char(' ')))
        if (!t.words.contains(w) && !title.contains(w)) return -1;
    return 3;
}

class helpWindow : public QWidget {
public:
    explicit helpWindow(const QString& folder) : folder_(folder) {
        setWindowTitle(QString::fromLatin1(windowCaption));
        setObjectName(QStringLiteral("cavorinHelp"));
        auto* contents = new QPushButton(QStringLiteral("&Contents"));
        back_ = new QPushButton(QStringLiteral("&Back"));
        forward_ = new QPushButton(QStringLiteral("&Forward"));
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(contents);
        buttons->addWidget(back_);
        buttons->addWidget(forward_);
        buttons->addStretch(1);

        auto* left = new QWidget;
        auto* leftLayout = new QVBoxLayout(left);
        leftLayout->setContentsMargins(0, 0, 0, 0);
        auto* label = new QLabel(QStringLiteral("&Search:"));
        search_ = new QLineEdit;
        search_->setObjectName(QStringLiteral("helpSearch"));
        label->setBuddy(search_);
        found_ = new QListWidget;
        found_->setObjectName(QStringLiteral("helpTopics"));
        leftLayout->addWidget(label);
        leftLayout->addWidget(search_);
        leftLayout->addWidget(found_, 1);

        browser_ = new QTextBrowser;
        browser_->setObjectName(QStringLiteral("helpPage"));
        // The notice built by showMissing has no source address, so its relative link to
        // index.html is found through this path.
        browser_->setSearchPaths({folder_});
        // A default style sheet affects only what is loaded after it is set, so it is set before
        // the first page.
        browser_->document()->setDefaultStyleSheet(QStringLiteral(
            "h1 { font-size: x-large; } pre { background-color: #f2f2f2; } "
            "pre.output { background-color: #e8f0e8; } td { padding: 2px 8px; } th { padding: 2px 8px; }"));

        auto* split = new QSplitter;
        split->addWidget(left);
        split->addWidget(browser_);
        split->setStretchFactor(0, 0);
        split->setStretchFactor(1, 1);
        split->setSizes({270, 590});

        auto* layout = new QVBoxLayout(this);
        layout->addLayout(buttons);
        layout->addWidget(split, 1);
        resize(880, 640);

        QObject::connect(contents, &QPushButton::clicked, this, [this] { showPage(QStringLiteral("index.html")); });
        QObject::connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
        QObject::connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
        QObject::connect(browser_, &QTextBrowser::backwardAvailable, back_, &QWidget::setEnabled);
        QObject::connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QWidget::setEnabled);
        QObject::connect(browser_, &QTextBrowser::sourceChanged, this, [this] { showTitle(); });
        QObject::connect(search_, &QLineEdit::textChanged, this, [this] { listTopics(); });
        // The list is sorted best first, so Enter in the search field opens the best match.
        QObject::connect(search_, &QLineEdit::returnPressed, this, [this] {
            if (found_->count() > 0) openItem(found_->item(0));
        });
        QObject::connect(found_, &QListWidget::itemActivated, this, [this](QListWidgetItem* i) { openItem(i); });
        QObject::connect(found_, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) { openItem(i); });
        // There is no history yet; afterwards the browser's two availability signals set the
        // buttons.
        back_->setEnabled(false);
        forward_->setEnabled(false);
    }

    const QString& folder() const { return folder_; }

    // The part after "#" is no part of the file's name: for "topic-12.html#notes" the check is for
    // topic-12.html, and "notes" becomes the fragment the browser scrolls to. A missing file still
    // brings up the window, with a notice in place of the page.
    void showPage(const QString& file) {
        const QString name = file.section(QLatin1Char('#'), 0, 0);
        if (!QFileInfo::exists(folder_ + name)) {
            showMissing(name);
        } else {
            QUrl url = QUrl::fromLocalFile(folder_ + name);
            if (file.contains(QLatin1Char('#'))) url.setFragment(file.section(QLatin1Char('#'), 1));
            browser_->setSource(url);
        }
        bringUp();
        browser_->setFocus();
    }

    // A keyword's own page when a topic answers for it, else the search with the word filled in.
    void showKeyword(const QString& key) {
        loadTopics();
        const QString word = key.trimmed().toUpper();
        if (!word.isEmpty())
            for (const helpTopic& t : topics_)
                if (t.keywords.contains(word)) {
                    // Topics are in file name order, so the first file wins when several answer
                    // for the same keyword.
                    showPage(t.file);
                    return;
                }
        // Keeps the page being read, if there is one. After a notice from showMissing the source
        // is empty too, and the contents replace it.
        if (browser_->source().isEmpty()) showPage(QStringLiteral("index.html"));
        search_->setText(key.trimmed());
        listTopics();
        bringUp();
        // Comes after showPage and bringUp, as showPage gives the focus to the browser. With the
        // word selected, typing replaces it.
        search_->setFocus();
        search_->selectAll();
    }

    // Leaves the window's visibility alone. The list follows through textChanged, which stays
    // silent when the text is the same; loadTopics therefore fills the list even for an empty text
    // in a new window.
    void typeSearch(const QString& text) {
        loadTopics();
        search_->setText(text);
    }

    zHelpWindowState state() const {
        zHelpWindowState s;
        s.shown = isVisible();
        s.title = windowTitle().toStdString();
        s.search = search_->text().toStdString();
        // The page stays empty before the first page and while a notice of showMissing is up,
        // since neither has a source.
        if (!browser_->source().isEmpty()) {
            s.page = QFileInfo(browser_->source().toLocalFile()).fileName().toStdString();
            if (browser_->source().hasFragment()) s.page += "#" + browser_->source().fragment().toStdString();
        }
        for (int i = 0; i < found_->count(); ++i) s.found.push_back(found_->item(i)->text().toStdString());
        return s;
    }

protected:
    // Keys get here only when the child with the focus has not taken them.
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape) {
            // Closing only hides the window: its topics, search text and history are there at the
            // next opening.
            close();
            return;
        }
        if (e->key() == Qt::Key_Down && search_->hasFocus() && found_->count() > 0) {
            found_->setFocus();
            found_->setCurrentRow(0);
            return;
        }
        QWidget::keyPressEvent(e);
    }

private:
    // Places the window only the first time, so a position the user chose later is kept.
    void bringUp() {
        if (!placed_) {
            // Beside the program rather than over its editor: at the right of the screen, where a
            // window manager does not place it itself.
            placed_ = true;
            if (const QScreen* screen = QGuiApplication::primaryScreen()) {
                const QRect room = screen->availableGeometry();
                // With 1920 pixels from 0, right() is 1919 and a width of 880 gives x = 1019. On a
                // screen of 800 the sum is negative, and the left edge is used instead.
                move(std::max(room.left(), room.right() - width() - 20), room.top() + 40);
            }
        }
        if (!isVisible()) show();
        if (isMinimized()) showNormal();
        raise();
        activateWindow();
    }

    void showTitle() {
        const QString t = browser_->documentTitle();
        setWindowTitle(t.isEmpty() ? QString::fromLatin1(windowCaption) : QString::fromLatin1(windowCaption) + " - " + t);
    }

    void showMissing(const QString& name) {
        static const QRegularExpression topic(QStringLiteral("^topic-(\\d+)\\.html$"));
        const auto m = topic.match(name);
        QString title = QStringLiteral("No topic"), text;
        // Tested first: without the contents page the whole folder counts as missing, and a link
        // to the contents would lead nowhere.
        if (!QFileInfo::exists(folder_ + "index.html")) {
            title = QStringLiteral("No help pages");
            text = QStringLiteral("Cavorin cannot find its help pages in the folder %1.").arg(folder_.toHtmlEscaped());
        } else if (m.hasMatch()) {
            text = QStringLiteral("The help has no topic numbered %1. <a href=\"index.html\">Contents</a>").arg(m.captured(1));
        } else {
            text = QStringLiteral("The help has no page %1. <a href=\"index.html\">Contents</a>").arg(name.toHtmlEscaped());
        }
        // Empties the source before the text is set, so that state() does not report the previous
        // page.
        browser_->setSource(QUrl());
        // Both values go in at once, so a "%1" inside a file name is not replaced. The text is
        // markup already; names were escaped when put into it.
        browser_->setHtml(QStringLiteral("<html><head><title>%1</title></head><body><h1>%1</h1><p>%2</p></body></html>")
                              .arg(title, text));
        // setHtml does not signal sourceChanged, so the caption is updated by hand.
        showTitle();
    }

    void loadTopics() {
        if (loaded_) return;
        // Set before the call of listTopics below, which calls back into this method and would
        // otherwise recurse without end.
        loaded_ = true;
        const QStringList files = QDir(folder_).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
        for (const QString& f : files) topics_.push_back(readTopic(folder_, f));
        listTopics();
    }

    void listTopics() {
        loadTopics();
        const QString q = search_->text();
        // The pointers stay valid because topics_ no longer changes once loadTopics has returned.
        std::vector<std::pair<int, const helpTopic*>> hits;
        for (const helpTopic& t : topics_)
            if (const int r = rank(t, q); r >= 0) hits.emplace_back(r, &t);
        // For "print", the title "Print" (0) comes before "Print preview" (1) and "How to print"
        // (2). Equal titles keep their file name order.
        std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) {
            if (a.first != b.first) return a.first < b.first;
            return QString::compare(a.second->title, b.second->title, Qt::CaseInsensitive) < 0;
        });
        found_->clear();
        for (const auto& h : hits) {
            // Given the list as parent, the item adds itself to it and is deleted by the next
            // clear().
            auto* item = new QListWidgetItem(h.second->title, found_);
            item->setData(Qt::UserRole, h.second->file);
        }
    }

    void openItem(QListWidgetItem* item) {
        if (item) showPage(item->data(Qt::UserRole).toString());
    }

    // File names are appended directly, so it has to end with a separator.
    QString folder_;
    QLineEdit* search_ = nullptr;
    QListWidget* found_ = nullptr;
    QTextBrowser* browser_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* forward_ = nullptr;
    std::vector<helpTopic> topics_;
    bool loaded_ = false;
    bool placed_ = false;
};

// The pointer turns null by itself when the window is deleted, whether by qtCloseHelp, a change of
// folder or the application's end.
QPointer<helpWindow>& theWindow() {
    static QPointer<helpWindow> w;
    return w;
}

// Needs a QApplication, which callers check first. The result is not necessarily visible; bringUp
// shows it.
helpWindow& window() {
    const QString folder = QString::fromStdString(zHelp::folder());
    QPointer<helpWindow>& w = theWindow();
    // A window belongs to one folder, with its topics and search path. Deleting it clears w, so
    // the next test builds a new one.
    if (w && w->folder() != folder) delete w.data();
    if (!w) {
        w = new helpWindow(folder);
        // The window goes with the application, whichever way it ends.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, w.data(), &QObject::deleteLater);
    }
    return *w;
}
}  // namespace

void qtOpenHelpPage(const std::string& page) {
    if (!QApplication::instance()) return;
    const QString p = QString::fromStdString(page);
    // "search.html#print" looks up "print"; plain "search.html" gives an empty word and so the
    // search with all topics.
    if (p.startsWith(QStringLiteral("search.html#")) || p == QStringLiteral("search.html"))
        window().showKeyword(p.section(QLatin1Char('#'), 1));
    else
        window().showPage(p);
}

// Deleting null does nothing, so this may be called with no window open. The next opening starts
// with new topics and no history.
void qtCloseHelp() { delete theWindow().data(); }

zHelpWindowState qtHelpWindowState() {
    const QPointer<helpWindow>& w = theWindow();
    return w ? w->state() : zHelpWindowState{};
}

void qtTypeHelpSearch(const std::string& text) {
    if (QApplication::instance()) window().typeSearch(QString::fromStdString(text));
}
