// Printers over Qt's print support: the print system's default printer when there is one,
// else the PDF printer (A4, 600 dpi, no border) writing into the PDF folder.
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRawFont>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/core/zCp1252.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/font/zFontFace.h"
#include "platform/print/zPrinterDisplay.h"
#include "platform/qt/painterDevice.h"
#include "platform/qt/qtText.h"

namespace {

// The family Qt knows an installed font file by, registered once.
QString familyOf(const std::string& path) {
    static QHash<QString, QString> families;
    const QString file = QString::fromStdString(path);
    auto it = families.find(file);
    if (it == families.end()) {
        // The file is the printer's own business, not a change of the system's fonts: the
        // application must not hear of it, or its windows repaint in the middle of a page and
        // objects drawing on the printer find their layout made for the screen.
        const QSignalBlocker quiet(qGuiApp);
        const int id = QFontDatabase::addApplicationFont(file);
        it = families.insert(file, id < 0 ? QString() : QFontDatabase::applicationFontFamilies(id).value(0));
    }
    return *it;
}

// Pages draw text as text, in the face's own file, so that it is embedded in a PDF and can be
// searched and copied there; each glyph still stands at the advance the layer gave it.
class printerPageDevice : public zPainterDevice {
public:
    using zPainterDevice::zPainterDevice;

    void text(const zFontInstance& font, bool underline, bool strikeOut, zPoint origin, int32_t baseline,
              const char* bytes, const int32_t* x, int32_t count, const zRect* opaqueRect, int32_t angle,
              const zDeviceState& s) override {
        const zFontFace* face = font.face;
        const QString family = face && !face->synthetic()
            ? familyOf(zFontCatalogue::current().filePath(face->info().name.c_str(), face->bold(), face->italic()))
            : QString();
        if (family.isEmpty()) {
            zPainterDevice::text(font, underline, strikeOut, origin, baseline, bytes, x, count, opaqueRect, angle, s);
            return;
        }
        QPainter& p = painter();
        p.save();
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        if (angle % 3600 != 0) {
            p.translate(origin.x, origin.y);
            p.rotate(-angle / 10.0);
            p.translate(-origin.x, -origin.y);
        }
        if (opaqueRect && !opaqueRect->isEmpty())
            p.fillRect(QRect(opaqueRect->left, opaqueRect->top, opaqueRect->width(), opaqueRect->height()),
                       toQColor(s.bkColor));
        QFont f(family);
        f.setPixelSize(font.em > 0 ? font.em : 1);
        f.setBold(face->bold());
        f.setItalic(face->italic());
        f.setKerning(false);
        f.setStyleStrategy(QFont::NoFontMerging);
        p.setFont(f);
        p.setPen(toQColor(s.textColor));
        // One run per call: the PDF gets one text object for it rather than one per glyph.
        const QRawFont raw = QRawFont::fromFont(f);
        QVector<quint32> glyphs;
        QVector<QPointF> positions;
        glyphs.reserve(count);
        positions.reserve(count);
        for (int32_t i = 0; i < count; ++i) {
            const uint8_t b = uint8_t(bytes[i]);
            const char32_t c = face->codePoint(b);
            if (c == 0 || face->ruleOf(b)) continue;
            const QChar ch{char16_t(c)};
            quint32 glyph = 0;
            int found = 1;
            if (!raw.glyphIndexesForChars(&ch, 1, &glyph, &found) || found != 1) continue;
            glyphs.push_back(glyph);
            positions.push_back(QPointF(x[i], baseline));
        }
        if (!glyphs.isEmpty()) {
            QGlyphRun run;
            run.setRawFont(raw);
            run.setGlyphIndexes(glyphs);
            run.setPositions(positions);
            p.drawGlyphRun(QPointF(0, 0), run);
        }
        drawGlyphRules(p, font, bytes, x, count, baseline, toQColor(s.textColor));
        // Qt's own decorations of a glyph run start at the run's origin, here the page's corner:
        // the lines are drawn as the screen draws them, under the glyphs.
        drawTextLines(p, font, underline, strikeOut, x, count, baseline, toQColor(s.textColor));
        p.restore();
    }
};

// The PDF's file, keeping the first write error's reason: the writer flushes and closes it as
// it likes, and a close forgets an earlier write's error.
class pdfFile : public QFile {
public:
    using QFile::QFile;
    bool failed() {
        note();
        return !reason_.isEmpty();
    }
    const QString& reason() const { return reason_; }
    void close() override {
        errno = 0;
        if (isOpen()) flush();
        note();
        QFile::close();
        note();
    }

protected:
    qint64 writeData(const char* data, qint64 length) override {
        errno = 0;
        const qint64 written = QFile::writeData(data, length);
        note();
        return written;
    }

private:
    // The system's words for the failed write ("File too large"): Qt's own after a write that
    // went in part is "Unknown error".
    void note() {
        const int code = errno;
        if (reason_.isEmpty() && error() != QFileDevice::NoError)
            reason_ = code != 0 ? QString::fromLocal8Bit(std::strerror(code)) : errorString();
    }
    QString reason_;
};

class qtPrintTarget : public zPrintTarget {
public:
    // info null: the PDF printer.
    explicit qtPrintTarget(const QPrinterInfo* info) : pdf_(info == nullptr) {
        if (info) {
            printer_ = std::make_unique<QPrinter>(*info, QPrinter::HighResolution);
        } else {
            printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer_->setOutputFormat(QPrinter::PdfFormat);
            printer_->setResolution(600);
            printer_->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        }
    }

    zDisplayCaps caps() const override {
        zDisplayCaps c;
        c.dpiX = c.dpiY = printer_->resolution();
        const QRectF paper = printer_->paperRect(QPrinter::DevicePixel);
        const QRectF page = printer_->pageRect(QPrinter::DevicePixel);
        c.width = int32_t(page.width());
        c.height = int32_t(page.height());
        c.physicalWidth = int32_t(paper.width());
        c.physicalHeight = int32_t(paper.height());
        c.offsetX = int32_t(page.left());
        c.offsetY = int32_t(page.top());
        c.bitsPerPixel = 24;
        c.deviceName = pdf_ ? "PDF" : toCp1252(printer_->printerName());
        return c;
    }

    bool startDoc(const std::string& docName) override {
        failure_.clear();
        printer_->setDocName(QString::fromStdString(cp1252Name(docName)));
        pages_ = 0;
        if (!pdf_) return painter_.begin(printer_.get());
        std::string folder = zPrinterDisplay::pdfFolder();
        if (folder.empty()) folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
        if (folder.empty() || !QDir().mkpath(QString::fromStdString(folder))) {
            failure_ = "The folder " + folder + " cannot be made";
            return false;
        }
        // The pages go into a file beside the PDF that takes its name only when the whole of it
        // was written: a full disk or the file-size limit leaves no partial PDF.
        file_ = QString::fromStdString(pdfFileFor(folder, docName));
        part_ = std::make_unique<pdfFile>(file_ + ".part");
        if (!part_->open(QIODevice::WriteOnly | QIODevice::Truncate)) return failWith(part_->errorString());
        writer_ = std::make_unique<QPdfWriter>(part_.get());
        writer_->setResolution(printer_->resolution());
        writer_->setPageLayout(printer_->pageLayout());
        writer_->setTitle(QString::fromStdString(cp1252Name(docName)));
        writer_->setCreator(QStringLiteral("Cavorin"));
        if (!painter_.begin(writer_.get())) return failWith(part_->errorString());
        return true;
    }

    zDisplayDevice* startPage() override {
        if (!painter_.isActive() || writeFailed()) return nullptr;
        if (pages_ > 0 && !(writer_ ? writer_->newPage() : printer_->newPage())) return nullptr;
        ++pages_;
        const zDisplayCaps c = caps();
        device_ = std::make_unique<printerPageDevice>(&painter_, zSize{c.width, c.height});
        return device_.get();
    }

    bool endPage() override {
        if (device_) device_->flush();
        device_.reset();
        return painter_.isActive() && !writeFailed();
    }

    bool endDoc() override {
        device_.reset();
        const bool ended = painter_.end();
        if (!pdf_) return ended;
        writer_.reset();
        const bool flushed = !part_->isOpen() || part_->flush();
        if (writeFailed() || !ended) return failWith(part_->errorString());
        part_->close();
        if (writeFailed() || !flushed) return failWith(part_->errorString());
        if (!QFile::rename(part_->fileName(), file_)) return failWith(QStringLiteral("The file cannot be named ") + file_);
        part_.reset();
        return true;
    }

    void abortDoc() override {
        device_.reset();
        if (!pdf_) printer_->abort();
        if (painter_.isActive()) painter_.end();
        writer_.reset();
        if (part_) {
            part_->close();
            part_->remove();
            part_.reset();
        }
    }

    std::string failure() const override { return failure_; }

    int32_t paper() const override {
        const QPageLayout layout = printer_->pageLayout();
        const QSize pt = layout.pageSize().sizePoints();
        const std::vector<zPaperSize>& papers = printerPapers();
        for (size_t i = 0; i < papers.size(); ++i)
            if (pt.width() == papers[i].widthPt && pt.height() == papers[i].heightPt) return int32_t(i);
        return -1;
    }

    bool landscape() const override { return printer_->pageLayout().orientation() == QPageLayout::Landscape; }

    bool setPage(int32_t paper, bool landscape) override {
        const std::vector<zPaperSize>& papers = printerPapers();
        if (paper < 0 || paper >= int32_t(papers.size())) return false;
        const zPaperSize& p = papers[size_t(paper)];
        const QPageSize size(QSize(p.widthPt, p.heightPt), QString::fromLatin1(p.name), QPageSize::FuzzyMatch);
        // A system printer keeps its own margins; the PDF printer has none.
        const QMarginsF margins = pdf_ ? QMarginsF(0, 0, 0, 0) : printer_->pageLayout().margins();
        const QPageLayout::Unit unit = printer_->pageLayout().units();
        return printer_->setPageLayout(
            QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, margins, unit));
    }

private:
    static std::string cp1252Name(const std::string& name) { return cp1252ToUtf8(name.data(), name.size()); }

    // A write to the PDF's file failed: the reason is kept.
    bool writeFailed() {
        if (!part_ || !part_->failed()) return false;
        if (failure_.empty()) failure_ = toCp1252(part_->reason());
        return true;
    }
    bool failWith(const QString& reason) {
        if (failure_.empty()) failure_ = toCp1252(reason);
        if (part_) {
            part_->close();
            part_->remove();
            part_.reset();
        }
        return false;
    }

    bool pdf_;
    std::unique_ptr<QPrinter> printer_;
    // The PDF printer's output: the writer on the file being written.
    std::unique_ptr<pdfFile> part_;
    std::unique_ptr<QPdfWriter> writer_;
    QPainter painter_;
    std::unique_ptr<zPainterDevice> device_;
    QString file_;
    std::string failure_;
    int32_t pages_ = 0;
};

}  // namespace

std::unique_ptr<zPrintTarget> makeSystemPrintTarget() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull()) return std::make_unique<qtPrintTarget>(&info);
    return makePdfPrintTarget();
}

std::vector<std::string> systemPrinterNames() {
    std::vector<std::string> names;
    for (const QString& n : QPrinterInfo::availablePrinterNames()) names.push_back(toCp1252(n));
    return names;
}

std::unique_ptr<zPrintTarget> makeNamedPrintTarget(const std::string& name) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(fromCp1252(name));
    if (info.isNull()) return nullptr;
    return std::make_unique<qtPrintTarget>(&info);
}

std::unique_ptr<zPrintTarget> makePdfPrintTarget() { return std::make_unique<qtPrintTarget>(nullptr); }
