// Printing: a page device the print code lays text out on (its metrics, a font, text at a
// point or aligned in a band, a document of pages), and the print dialog that chooses
// where the pages go. The back-end makes the device: Qt prints through its print support
// (a printer, or a PDF file, which is what the tests print to); headless there is none.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "modal_host.h"

// Device metrics asked with GetDeviceCaps: printable width and height in pixels, pixels
// per inch across and down.
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;

// How a band's text is aligned.
enum class TxPrintAlign { Left, Centre, Right };

class CTxPrintDevice {
public:
    virtual ~CTxPrintDevice() = default;
    virtual int GetDeviceCaps(int index) const = 0;
    // The text font: a face and a character height in device pixels; false when the
    // device cannot make it.
    virtual bool SelectFont(const std::wstring& face, int height) = 0;
    // One line of text whose top left is at (x, y), in device pixels from the printable
    // area's top left.
    virtual void TextOut(int x, int y, const std::wstring& text) = 0;
    // One line of text in the band from left to right and top to bottom.
    virtual void DrawBandText(int left, int top, int right, int bottom, TxPrintAlign align,
                              const std::wstring& text) = 0;
    // The document and its pages; false when the device refuses.
    virtual bool StartDoc(const std::wstring& name) = 0;
    virtual bool StartPage() = 0;
    virtual bool EndPage() = 0;
    virtual bool EndDoc() = 0;
    virtual void AbortDoc() = 0;
    // A picture of imageWidth x imageHeight RGBA pixels (rows from the top) stretched onto
    // the rectangle at (x, y) of width x height device pixels; false when nothing is drawn.
    virtual bool DrawImage(int, int, int, int, int, int, const uint8_t*) { return false; }
    // A page picture's pixels once drawn (rows from the top, RGBA); false for a printer.
    virtual bool Pixels(int*, int*, std::vector<uint8_t>*) const { return false; }
};

// Where the pages go and on what paper: a named printer, or a PDF file when outputFile is
// set. Paper and orientation keep the stored codes (9 A4, 8 A3, 11 A5, 1 Letter, 5 Legal;
// 1 portrait, 2 landscape); margins in millimetres.
struct TxPrinterChoice {
    std::wstring printerName;
    std::wstring outputFile;
    int paperSize = 9;
    int orientation = 1;
    // Only the page's metrics are asked (a preview): a PDF page that is never written.
    bool measureOnly = false;
    // The margins (left, top, right, bottom, in hundredths of a millimetre) the user sees and
    // sets in the dialog. The device keeps none: the caller's layout places them itself.
    std::array<long, 4> margins{};
};

constexpr UINT kTxPrintDialogTemplate = 0x7E02;

// The print dialog: the caller fills the choice it starts from; on IDOK m_choice is where
// the pages go. Headless a responder keyed by kTxPrintDialogTemplate fills it.
class CTxPrintDialog : public TxDynamic<CTxPrintDialog, CDialogEx, "CTxPrintDialog"> {
public:
    CTxPrintDialog() : TxDynamic(kTxPrintDialogTemplate) {}
    explicit CTxPrintDialog(CWnd* owner) : TxDynamic(kTxPrintDialogTemplate, owner) {}

    TxPrinterChoice m_choice;
};

// The device for the choice from the back-end in use; null when it has none (headless) or
// cannot open the printer or the file.
std::unique_ptr<CTxPrintDevice> AfxCreatePrintDevice(const TxPrinterChoice& choice);
// A device that draws one page of the given metrics (printable size and pixels per inch)
// as a white picture of width x height pixels, for a preview; null when the back-end has
// none.
std::unique_ptr<CTxPrintDevice> AfxCreatePageImageDevice(int pageWidth, int pageHeight, int dpiX, int dpiY, int width,
                                                         int height);
// The back-end's makers of devices; null: none.
using TxPrintDeviceMaker = std::unique_ptr<CTxPrintDevice> (*)(const TxPrinterChoice&);
using TxPageImageMaker = std::unique_ptr<CTxPrintDevice> (*)(int, int, int, int, int, int);
void AfxSetPrintDeviceMaker(TxPrintDeviceMaker maker, TxPageImageMaker images = nullptr);

// The fixed-pitch font families the back-end can print with, in its order; empty headless.
using TxFixedFontLister = std::vector<std::wstring> (*)();
std::vector<std::wstring> AfxFixedPitchFonts();
void AfxSetFixedFontLister(TxFixedFontLister lister);
