// Printers over Qt's print support: the print system's default printer when there is one,
// else the PDF printer (A4, 600 dpi, no border) writing into the PDF folder.
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include <memory>

#include "platform/core/zCp1252.h"
#include "platform/print/zPrinterDisplay.h"
#include "platform/qt/painterDevice.h"

namespace {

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
        c.deviceName = pdf_ ? "PDF" : printer_->printerName().toStdString();
        return c;
    }

    bool startDoc(const std::string& docName) override {
        printer_->setDocName(QString::fromStdString(cp1252Name(docName)));
        if (pdf_) {
            std::string folder = zPrinterDisplay::pdfFolder();
            if (folder.empty()) folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
            if (folder.empty() || !QDir().mkpath(QString::fromStdString(folder))) return false;
            file_ = QString::fromStdString(pdfFileFor(folder, docName));
            printer_->setOutputFileName(file_);
        }
        pages_ = 0;
        return painter_.begin(printer_.get());
    }

    zDisplayDevice* startPage() override {
        if (!painter_.isActive()) return nullptr;
        if (pages_ > 0 && !printer_->newPage()) return nullptr;
        ++pages_;
        const zDisplayCaps c = caps();
        device_ = std::make_unique<zPainterDevice>(&painter_, zSize{c.width, c.height});
        return device_.get();
    }

    bool endPage() override {
        if (device_) device_->flush();
        device_.reset();
        return painter_.isActive();
    }

    bool endDoc() override {
        device_.reset();
        return painter_.end();
    }

    void abortDoc() override {
        device_.reset();
        if (!pdf_) printer_->abort();
        if (painter_.isActive()) painter_.end();
        if (pdf_ && !file_.isEmpty()) QFile::remove(file_);
    }

private:
    static std::string cp1252Name(const std::string& name) { return cp1252ToUtf8(name.data(), name.size()); }

    bool pdf_;
    std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
    std::unique_ptr<zPainterDevice> device_;
    QString file_;
    int32_t pages_ = 0;
};

}  // namespace

std::unique_ptr<zPrintTarget> makeSystemPrintTarget() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull()) return std::make_unique<qtPrintTarget>(&info);
    return makePdfPrintTarget();
}

std::unique_ptr<zPrintTarget> makePdfPrintTarget() { return std::make_unique<qtPrintTarget>(nullptr); }
