// The option record's defaults and its DPI scaling.
#include "settings/option_record.h"

#include "view.h"

namespace {

constexpr double kUnsetFactor = 1e-10;
// The screen's pixels per logical inch: the platform layer draws at the standard density.
constexpr double kScreenPixelsPerInch = 96.0;
constexpr double kStandardPixelsPerInch = 96.0;

TxOptionRecord g_options;

// The record as it stands before any settings file is read.
TxOptionRecord defaultRecord()
{
    TxOptionRecord o;
    o.ncPrintColumns = 1;
    o.ncPrintSpaces = L"20:20:20:20:8:1";
    o.ncPrintFontSize = 10;
    o.ncPrintPaperSize = 9;   // A4
    o.ncPrintOrientation = 1; // portrait
    o.decimals = 4;
    o.workJigLibraryMachine = 1;
    o.screenShotFileName = L"Image";
    o.screenShotWidth = 100;
    o.screenShotHeight = 100;
    o.screenShotSwitches = 0x1;
    o.screenShotBackground = 0xFFFFFF;
    o.defaultViewShowFlags = 99;
    o.toolpathDxfRapid = 1;
    o.fileWatcher = 1;
    o.gatherOsVersion = 0; // the system version goes to support only when the user says so
    return o;
}

} // namespace

TxOptionRecord& Options() { return g_options; }

void OptionsSetDefaults() { g_options = defaultRecord(); }

void OptionsSetDefaultTexts()
{
    const long consent = g_options.gatherOsVersion;
    g_options = defaultRecord();
    g_options.gatherOsVersion = consent;
}

long ScaleByDpi(long value)
{
    TxOptionRecord& o = g_options;
    if (o.dpiX < kUnsetFactor || o.dpiY < kUnsetFactor)
        o.dpiX = o.dpiY = kScreenPixelsPerInch / kStandardPixelsPerInch;
    return static_cast<long>(static_cast<double>(value) * o.dpiX);
}

namespace {
// the editor views read the program's own record
[[maybe_unused]] const bool g_defaultsSet = (OptionsSetDefaults(), TxNcEditorSettings::Share(&g_options.ncEditor), true);
}
