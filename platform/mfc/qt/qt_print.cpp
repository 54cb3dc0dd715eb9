// Printing through Qt's print support: the page device paints on a QPrinter (a printer, or
// a PDF file), the print dialog is Qt's own, the fixed-pitch fonts are the font database's.
// Pictures: Qt's image writers encode what the built-in encoders do not, and the clipboard
// is Qt's.
#include "mfc/qt/qt_print.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImageWriter>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <array>
#include <cmath>
#include <QTimer>

#include "image_encoders.h"
#include "mfc/qt/qt_text.h"

#include <algorithm>

namespace {

// The print layout counts a half-width character as half the line height wide (the width
// of the fonts it was made for); a font whose digits are wider is narrowed to that width
// so that a row never runs into the next column.
void fitHalfWidth(QFont& font, int height, QPaintDevice* device)
{
    // At height 100 the target is 50: a '0' that is 60 wide gets a stretch of 83, cut down from
    // 83.3 so that it stays under the target. Narrower fonts are left alone. The lower bound of 1
    // matters because Qt reads a stretch of 0 as "any".
    const double advance = QFontMetricsF(font, device).horizontalAdvance(QLatin1Char('0'));
    if (advance > height / 2.0)
        font.setStretch(std::clamp(static_cast<int>(100.0 * (height / 2.0) / advance), 1, 100));
}

Qt::Alignment acrossOf(TxPrintAlign align)
{
    return align == TxPrintAlign::Left ? Qt::AlignLeft : align == TxPrintAlign::Centre ? Qt::AlignHCenter : Qt::AlignRight;
}

// A picture of RGBA rows stretched onto a rectangle of the painter's page.
bool drawRgba(QPainter& painter, const QRect& onto, int imageWidth, int imageHeight, const uint8_t* rgba)
{
    // rgba must hold imageWidth * imageHeight * 4 bytes, rows packed from the top. The QImage
    // below only wraps them, so they have to stay valid until this returns.
    if (!painter.isActive() || !rgba || imageWidth <= 0 || imageHeight <= 0 || onto.isEmpty())
        return false;
    // the picture is opaque: its alpha would only add a mask to the page
    const QImage image(rgba, imageWidth, imageHeight, imageWidth * 4, QImage::Format_RGBA8888);
    painter.drawImage(onto, image.convertToFormat(QImage::Format_RGB888));
    return true;
}

// Our stored paper codes and Qt's sizes.
struct PaperCode {
    int code;
    QPageSize::PageSizeId size;
};
// Both lookups below read this table, so one row makes a size work in either direction.
constexpr PaperCode kPapers[] = {
    {9, QPageSize::A4}, {8, QPageSize::A3}, {11, QPageSize::A5}, {1, QPageSize::Letter}, {5, QPageSize::Legal},
};

QPageSize::PageSizeId sizeOf(int code)
{
    for (const PaperCode& paper : kPapers)
        if (paper.code == code)
            return paper.size;
    return QPageSize::A4;
}

// A size outside the table comes back as 9, the code of A4, which is also what sizeOf falls back
// to; a stored code therefore always maps to a size.
int codeOf(QPageSize::PageSizeId size)
{
    for (const PaperCode& paper : kPapers)
        if (paper.size == size)
            return paper.code;
    return 9;
}

// The first match decides: measuring wins over an output file, and a file wins over a printer
// name. With none of them set, the QPrinter stays on the printer it was made with. Page size,
// orientation and zero margins are applied in every case.
void applyChoice(QPrinter& printer, const TxPrinterChoice& choice)
{
    if (choice.measureOnly) {
        printer.setOutputFormat(QPrinter::PdfFormat);
    } else if (!choice.outputFile.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(txToQt(choice.outputFile));
    } else if (!choice.printerName.empty()) {
        printer.setPrinterName(txToQt(choice.printerName));
    }
    printer.setPageSize(QPageSize(sizeOf(choice.paperSize)));
    // 2 is landscape and any other value portrait; txRunPrintDialog stores 2 or 1 to match.
    printer.setPageOrientation(choice.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    // The print layout keeps its own margins inside the printable area.
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// The painter stays inactive until the first StartPage, yet GetDeviceCaps and SelectFont work
// before that, so a layout can be measured without a document. Drawing calls outside an open
// document do nothing. The expected order is StartDoc, then StartPage and EndPage for each page,
// then EndDoc or AbortDoc.
class QtPrintDevice : public CTxPrintDevice {
public:
    explicit QtPrintDevice(const TxPrinterChoice& choice) : m_printer(QPrinter::HighResolution)
    {
        applyChoice(m_printer, choice);
        // Measuring and writing a file share one fixed resolution, so a layout measured first has
        // the same pixel units as the file written later. A real printer keeps the resolution it
        // chose itself.
        const bool pdf = choice.measureOnly || !choice.outputFile.empty();
        if (pdf)
            m_printer.setResolution(600);
        // Only a real printer is asked whether it is valid; PDF output needs none.
        m_valid = pdf || m_printer.isValid();
    }

    bool Valid() const { return m_valid; }

    int GetDeviceCaps(int index) const override
    {
        // Taken in pixels at the current resolution, so the page size and the dots per inch
        // reported below belong together: A4 in portrait at 600 is about 4960 pixels wide.
        const QRect paint = m_printer.pageLayout().paintRectPixels(m_printer.resolution());
        switch (index) {
        case HORZRES: return paint.width();
        case VERTRES: return paint.height();
        case LOGPIXELSX:
        case LOGPIXELSY: return m_printer.resolution();
        default: return 0;
        }
    }

    bool SelectFont(const std::wstring& face, int height) override
    {
        // A refused height leaves the font selected before in force.
        if (height <= 0)
            return false;
        m_font = QFont(txToQt(face));
        // If the face is not installed, this hint steers Qt's substitute towards a fixed-pitch
        // font, which the columns rely on.
        m_font.setStyleHint(QFont::TypeWriter);
        // Pixels of the device, the unit of the drawing coordinates too, so no conversion from
        // points is needed.
        m_font.setPixelSize(height);
        fitHalfWidth(m_font, height, &m_printer);
        // Before the first page there is no active painter to tell; StartPage then passes on the
        // stored font.
        if (m_painter.isActive())
            m_painter.setFont(m_font);
        return true;
    }

    void TextOut(int x, int y, const std::wstring& text) override
    {
        if (!m_painter.isActive() || text.empty())
            return;
        // The caller gives a point but drawText wants a box, so the box is made generous: twice
        // the page's width and twice the font's height. Left and top alignment keep the text at x,
        // y. A font sized in points reports a pixel size of -1, as before any SelectFont, and then
        // 100 is used.
        const int height = m_font.pixelSize() > 0 ? m_font.pixelSize() * 2 : 100;
        m_painter.drawText(QRect(x, y, GetDeviceCaps(HORZRES) * 2, height), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                           txToQt(text));
    }

    void DrawBandText(int left, int top, int right, int bottom, TxPrintAlign align, const std::wstring& text) override
    {
        if (!m_painter.isActive())
            return;
        const Qt::Alignment across = acrossOf(align);
        // A QRect made from two corner points includes both, hence the minus one: left 10 and
        // right 110 cover pixels 10 to 109, 100 in all.
        m_painter.drawText(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)),
                           static_cast<int>(across | Qt::AlignTop | Qt::TextSingleLine), txToQt(text));
    }

    bool DrawImage(int x, int y, int width, int height, int imageWidth, int imageHeight, const uint8_t* rgba) override
    {
        return drawRgba(m_painter, QRect(x, y, width, height), imageWidth, imageHeight, rgba);
    }

    bool StartDoc(const std::wstring& name) override
    {
        // Nothing is opened yet, so a printer or file that cannot be opened shows up as a failed
        // StartPage, not here.
        m_printer.setDocName(txToQt(name));
        m_pages = 0;
        return true;
    }

    // The painter opens the document with the first page; each later page is a new page.
    bool StartPage() override
    {
        // The count rises even if begin fails. A further StartPage then takes the path below and
        // returns false on the inactive painter, until StartDoc sets the count back to 0.
        if (m_pages++ == 0) {
            if (!m_painter.begin(&m_printer))
                return false;
            // begin resets the painter's state, so a font selected before the first page has to be
            // handed over here. Later pages keep it, since the painter stays open.
            m_painter.setFont(m_font);
            m_painter.setPen(Qt::black);
            return true;
        }
        return m_painter.isActive() && m_printer.newPage();
    }

    // Nothing is finished here; the next StartPage or EndDoc closes the page. The result only says
    // whether a document is open.
    bool EndPage() override { return m_painter.isActive(); }

    // A document that never got a page has no active painter, and ending it counts as success.
    bool EndDoc() override { return !m_painter.isActive() || m_painter.end(); }

    void AbortDoc() override
    {
        if (m_painter.isActive()) {
            // Has to come before end, which would otherwise complete the job normally.
            m_printer.abort();
            m_painter.end();
        }
    }

private:
    // Declared before the painter so that it is destroyed after it; a painter must not outlive the
    // device it draws on.
    QPrinter m_printer;
    QPainter m_painter;
    QFont m_font;
    int m_pages = 0;
    bool m_valid = false;
};

// One page drawn into a picture: the page's pixels scaled onto the picture's.
class QtPageImageDevice : public CTxPrintDevice {
public:
    // The page's width and height must not be zero, as the scale divides by them.
    QtPageImageDevice(int pageWidth, int pageHeight, int dpiX, int dpiY, int width, int height)
        : m_pageWidth(pageWidth), m_pageHeight(pageHeight), m_dpiX(dpiX), m_dpiY(dpiY),
          m_image(width, height, QImage::Format_RGBA8888)
    {
        m_image.fill(Qt::white);
        m_painter.begin(&m_image);
        m_painter.setRenderHint(QPainter::TextAntialiasing);
        // Callers go on using page coordinates: with a page 4960 wide and a picture 620 wide the
        // factor is 0.125, so text at x 800 lands on picture column 100.
        m_painter.scale(static_cast<double>(width) / pageWidth, static_cast<double>(height) / pageHeight);
        m_painter.setPen(Qt::black);
    }

    // Reports the page's figures, not the picture's, so a layout breaks its rows and pages as it
    // would on a device of that size.
    int GetDeviceCaps(int index) const override
    {
        switch (index) {
        case HORZRES: return m_pageWidth;
        case VERTRES: return m_pageHeight;
        case LOGPIXELSX: return m_dpiX;
        case LOGPIXELSY: return m_dpiY;
        default: return 0;
        }
    }

    bool SelectFont(const std::wstring& face, int height) override
    {
        if (height <= 0)
            return false;
        QFont font(txToQt(face));
        font.setStyleHint(QFont::TypeWriter);
        font.setPixelSize(height);
        fitHalfWidth(font, height, &m_image);
        m_painter.setFont(font);
        // TextOut sizes its box from this, in page pixels, before the scaling.
        m_lineHeight = height;
        return true;
    }

    void TextOut(int x, int y, const std::wstring& text) override
    {
        if (!text.empty())
            m_painter.drawText(QRect(x, y, m_pageWidth * 2, m_lineHeight * 2),
                               Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, txToQt(text));
    }

    void DrawBandText(int left, int top, int right, int bottom, TxPrintAlign align, const std::wstring& text) override
    {
        const Qt::Alignment across = acrossOf(align);
        m_painter.drawText(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)),
                           static_cast<int>(across | Qt::AlignTop | Qt::TextSingleLine), txToQt(text));
    }

    bool DrawImage(int x, int y, int width, int height, int imageWidth, int imageHeight, const uint8_t* rgba) override
    {
        return drawRgba(m_painter, QRect(x, y, width, height), imageWidth, imageHeight, rgba);
    }

    // The painter is active from the constructor on, so these calls have nothing to open or close.
    // StartPage does not clear the picture either: one device holds one page.
    bool StartDoc(const std::wstring&) override { return true; }
    bool StartPage() override { return true; }
    bool EndPage() override { return true; }
    bool EndDoc() override { return true; }
    void AbortDoc() override {}

    bool Pixels(int* width, int* height, std::vector<uint8_t>* rgba) const override
    {
        // The painter must be ended before the pixels are read, and this method is const, hence
        // the cast. It also finishes the device: nothing can be drawn after the first call, though
        // a second call returns the same pixels.
        QPainter& painter = const_cast<QPainter&>(m_painter);
        if (painter.isActive())
            painter.end();
        *width = m_image.width();
        *height = m_image.height();
        rgba->resize(static_cast<size_t>(*width) * static_cast<size_t>(*height) * 4);
        // Copied row by row because a QImage may pad its rows, while the result is packed: row y
        // starts at byte y * width * 4.
        for (int y = 0; y < *height; ++y)
            std::copy_n(m_image.constScanLine(y), static_cast<size_t>(*width) * 4,
                        rgba->data() + static_cast<size_t>(y) * static_cast<size_t>(*width) * 4);
        return true;
    }

private:
    int m_pageWidth, m_pageHeight, m_dpiX, m_dpiY;
    int m_lineHeight = 10;
    // Declared before the painter so that the painter is destroyed first.
    QImage m_image;
    QPainter m_painter;
};

std::unique_ptr<CTxPrintDevice> makePageImage(int pageWidth, int pageHeight, int dpiX, int dpiY, int width, int height)
{
    return std::make_unique<QtPageImageDevice>(pageWidth, pageHeight, dpiX, dpiY, width, height);
}

std::unique_ptr<CTxPrintDevice> makeDevice(const TxPrinterChoice& choice)
{
    // Null tells the caller that the chosen printer cannot be used; the PDF cases always give a
    // device.
    auto device = std::make_unique<QtPrintDevice>(choice);
    if (!device->Valid())
        return nullptr;
    return device;
}

std::vector<std::wstring> fixedFonts()
{
    std::vector<std::wstring> faces;
    // Private families are the system's internal fonts, not meant to be offered for choice.
    for (const QString& family : QFontDatabase::families())
        if (QFontDatabase::isFixedPitch(family) && !QFontDatabase::isPrivateFamily(family))
            faces.push_back(txFromQt(family));
    return faces;
}

QImage imageOf(int width, int height, const uint8_t* rgba)
{
    QImage image(rgba, width, height, width * 4, QImage::Format_RGBA8888);
    return image.copy(); // the caller's pixels are not kept
}

bool encodeImage(const std::wstring& mime, const std::wstring& path, int width, int height, const uint8_t* rgba,
                 int quality)
{
    // The loop returns in its first round: the first format Qt lists for the MIME type is used,
    // and a failed write is not tried again with another. False therefore means either that Qt has
    // no writer for the type or that writing failed.
    for (const QByteArray& format : QImageWriter::imageFormatsForMimeType(QByteArray::fromStdString(
             std::string(mime.begin(), mime.end())))) {
        QImageWriter writer(txToQt(path), format);
        writer.setQuality(quality);
        // JPEG keeps no transparency: the picture goes on black as the clipboard's does
        QImage image = imageOf(width, height, rgba).convertToFormat(QImage::Format_RGB888);
        return writer.write(image);
    }
    return false;
}

bool copyImage(int width, int height, const uint8_t* rgba)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    QImage opaque(width, height, QImage::Format_RGB32);
    opaque.fill(Qt::black);
    {
        // The inner block ends the painter before the image is handed to the clipboard. Drawing
        // blends over the black: a white pixel with alpha 128 becomes a mid grey of about 128.
        QPainter painter(&opaque);
        painter.drawImage(0, 0, imageOf(width, height, rgba));
    }
    clipboard->clear();
    clipboard->setImage(opaque);
    // setImage reports nothing, so success is judged by reading the picture back.
    return !clipboard->image().isNull();
}

} // namespace

void txInstallQtPrinting()
{
    AfxSetPrintDeviceMaker(&makeDevice, &makePageImage);
    AfxSetFixedFontLister(&fixedFonts);
    AfxSetImageServices(&encodeImage, &copyImage);
}

INT_PTR txRunPrintDialog(CTxPrintDialog& dialog, const TxDialogResponder* responder)
{
    // A responder plays the user in place of Qt's dialog: it fills the choice.
    if (responder)
        return (*responder)(dialog) == IDOK ? IDOK : IDCANCEL;
    QPrinter printer(QPrinter::HighResolution);
    applyChoice(printer, dialog.m_choice);
    // Stored as left, top, right, bottom in hundredths of a millimetre: 1500 is 15 mm. They are
    // set after applyChoice because that puts the margins at zero.
    const std::array<long, 4>& margins = dialog.m_choice.margins;
    printer.setPageMargins(QMarginsF(margins[0] / 100.0, margins[1] / 100.0, margins[2] / 100.0, margins[3] / 100.0),
                           QPageLayout::Millimeter);
    QPrintDialog qt(&printer);
    qt.setOption(QAbstractPrintDialog::PrintPageRange, false);
    qt.setOption(QAbstractPrintDialog::PrintSelection, false);
    qt.setOption(QAbstractPrintDialog::PrintToFile, true);
    // Cancelling leaves the dialog's choice as it was; the fields are written only below.
    if (qt.exec() != QDialog::Accepted)
        return IDCANCEL;
    TxPrinterChoice& choice = dialog.m_choice;
    // Emptied when a real printer was picked; a file name left over from before would win over the
    // printer in applyChoice.
    choice.outputFile = printer.outputFormat() == QPrinter::PdfFormat ? txFromQt(printer.outputFileName()) : std::wstring();
    choice.printerName = txFromQt(printer.printerName());
    choice.paperSize = codeOf(printer.pageLayout().pageSize().id());
    choice.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    const QMarginsF chosen = printer.pageLayout().margins(QPageLayout::Millimeter);
    // Rounded, not cut off: a product just under 1270 is still stored as 1270.
    choice.margins = {std::lround(chosen.left() * 100), std::lround(chosen.top() * 100), std::lround(chosen.right() * 100),
                      std::lround(chosen.bottom() * 100)};
    return IDOK;
}
