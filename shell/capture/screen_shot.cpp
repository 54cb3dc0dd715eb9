// Screenshots: the options read for one capture, the file name from its template, the
// bicubic scaling, and the save through the image encoders or the copy to the clipboard.
#include "capture/screen_shot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <system_error>

#include "settings/option_record.h"
#include "capture/screen_shot_ratio.h"
#include "app/txshell_app.h"
#include "image_encoders.h"
#include "plat_text.h"

namespace {

// Turns captured RGBA pixels into an image file or a clipboard picture. LoadOptions settles the
// folder, name template, format and percentages, SetCapture hands over the pixels, and SaveCapture
// then works out the output size, scales, and either copies or writes the result. The order
// matters because SaveCapture reads only what the two earlier calls left in the members. The free
// functions clean file names and do the scaling without touching that state.
constexpr int kQuality = 100;

bool exists(const std::wstring& path)
{
    std::error_code error;
    return std::filesystem::exists(platToUtf8(path), error);
}

// create_directories reports false for a folder that already exists, so success is judged by
// whether the folder is there afterwards.
bool makeFolder(const std::wstring& path)
{
    std::error_code error;
    std::filesystem::create_directories(platToUtf8(path), error);
    return std::filesystem::is_directory(platToUtf8(path), error);
}

// The user's pictures folder: XDG's, else ~/Pictures; empty without a home.
std::wstring picturesFolder()
{
    if (const char* pictures = std::getenv("XDG_PICTURES_DIR"); pictures && *pictures == '/')
        return platFromUtf8(pictures);
    const char* home = std::getenv("HOME");
    return home && *home == '/' ? platFromUtf8(home) + L"/Pictures" : std::wstring();
}

// An empty folder stays empty: a lone slash would name the root and hide the "no folder set" case
// that LoadOptions tests for.
std::wstring withSlash(std::wstring folder)
{
    if (!folder.empty() && folder.back() != L'/')
        folder += L'/';
    return folder;
}

// Keys' cubic convolution kernel (a = -0.5), the common "bicubic".
double cubic(double x)
{
    // The kernel is 1 at 0 and 0 at 1 and 2, so a sample that falls exactly on a source pixel
    // keeps that pixel's value. At 0.5 it gives 0.5625 and at 1.5 it gives -0.0625; two of each
    // add up to 1.
    x = std::fabs(x);
    if (x <= 1.0)
        return (1.5 * x - 2.5) * x * x + 1.0;
    if (x < 2.0)
        return ((-0.5 * x + 2.5) * x - 4.0) * x + 2.0;
    return 0.0;
}

} // namespace

// Control characters are dropped along with the listed marks, and nothing is put in their place:
// "a:b?" becomes "ab". A name made only of such characters comes back empty.
std::wstring TxCleanFileName(const std::wstring& name)
{
    std::wstring clean;
    for (const wchar_t c : name)
        if (c >= 0x20 && !std::wcschr(L"\\/:*?\"<>|", c))
            clean += c;
    return clean;
}

// Expects sizes above zero and at least width * height * 4 source bytes; SaveCapture checks both
// before calling. Each output pixel is a weighted mean of the source pixels around its centre,
// with row and column weights multiplied.
std::vector<uint8_t> TxScaleBicubic(const std::vector<uint8_t>& rgba, int width, int height, int toWidth, int toHeight)
{
    std::vector<uint8_t> out(static_cast<size_t>(toWidth) * static_cast<size_t>(toHeight) * 4);
    if (toWidth == width && toHeight == height) {
        out = rgba;
        return out;
    }
    const double sx = static_cast<double>(width) / toWidth, sy = static_cast<double>(height) / toHeight;
    // Shrinking widens the kernel so that every source pixel counts.
    const double kx = std::max(1.0, sx), ky = std::max(1.0, sy);
    // The kernel reaches two source pixels each way, times the widening. Shrinking 400 to 100
    // gives a scale of 4, a radius of 8 and a window of 16 source pixels.
    const int rx = static_cast<int>(std::ceil(2.0 * kx)), ry = static_cast<int>(std::ceil(2.0 * ky));
    for (int y = 0; y < toHeight; ++y) {
        // Maps pixel centres, not corners, so the picture does not shift. Halving the height puts
        // output row 0 at 0.5 * 2 - 0.5 = 0.5, midway between source rows 0 and 1.
        const double cy = (y + 0.5) * sy - 0.5;
        for (int x = 0; x < toWidth; ++x) {
            const double cx = (x + 0.5) * sx - 0.5;
            double sum[4] = {}, weights = 0.0;
            for (int j = static_cast<int>(std::floor(cy)) - ry + 1; j <= static_cast<int>(std::floor(cy)) + ry; ++j) {
                const double wy = cubic((j - cy) / ky);
                if (wy == 0.0)
                    continue;
                // Beyond the border the edge row is repeated, as the edge column is below, so the
                // window never reads outside the picture.
                const int row = std::clamp(j, 0, height - 1);
                for (int i = static_cast<int>(std::floor(cx)) - rx + 1; i <= static_cast<int>(std::floor(cx)) + rx; ++i) {
                    const double w = wy * cubic((i - cx) / kx);
                    if (w == 0.0)
                        continue;
                    const uint8_t* p = &rgba[(static_cast<size_t>(row) * width + std::clamp(i, 0, width - 1)) * 4];
                    for (int c = 0; c < 4; ++c)
                        sum[c] += w * p[c];
                    weights += w;
                }
            }
            uint8_t* q = &out[(static_cast<size_t>(y) * toWidth + x) * 4];
            // The weights of a widened or off-centre kernel need not add up to 1, hence the
            // division. The kernel's negative parts can push a sharp edge below 0 or above 255,
            // and without the clamp the byte would wrap.
            for (int c = 0; c < 4; ++c)
                q[c] = static_cast<uint8_t>(std::clamp(std::lround(sum[c] / weights), 0L, 255L));
        }
    }
    return out;
}

std::wstring CScreenShot::DefaultFolder(const std::wstring& userDataFolder)
{
    const std::wstring pictures = picturesFolder();
    if (!pictures.empty()) {
        const std::wstring folder = pictures + L"/Halvek Technology/TARVEX/";
        if (makeFolder(folder))
            return folder;
    }
    return withSlash(userDataFolder);
}

void CScreenShot::LoadOptions()
{
    const TxOptionRecord& o = Options();
    m_strFolder = withSlash(o.screenShotFolder);
    // A configured folder that is missing is created first; the default is used only when none is
    // set or it cannot be made.
    if (m_strFolder.empty() || (!exists(m_strFolder) && !makeFolder(m_strFolder))) {
        const auto* app = DynamicDownCast<CTxshellApp>(AfxGetApp());
        m_strFolder = DefaultFolder(app ? app->m_szUserDataDir : std::wstring());
    }
    m_strTemplate = o.screenShotFileName.empty() ? L"Image" : TxCleanFileName(o.screenShotFileName);
    m_nFormat = o.screenShotFormat;
    switch (m_nFormat) {
    case 1: m_strExtension = L".png", m_strMime = L"image/png"; break;
    case 2: m_strExtension = L".bmp", m_strMime = L"image/bmp"; break;
    default: m_strExtension = L".jpg", m_strMime = L"image/jpeg"; break;
    }
    // A percentage outside 1 to 200 falls back to 100 and is not pulled to the nearest limit: 250
    // gives 100.
    m_nWidthPercent = o.screenShotWidth >= 1 && o.screenShotWidth <= 200 ? o.screenShotWidth : 100;
    m_nHeightPercent = o.screenShotHeight >= 1 && o.screenShotHeight <= 200 ? o.screenShotHeight : 100;
    // Bit 0x2 sends the picture to the clipboard and bit 0x4 asks for the size; bit 0x1, the
    // proportion switch, is read by the size dialog.
    m_bClipboard = (o.screenShotSwitches & 0x2) != 0;
    m_bAskSize = (o.screenShotSwitches & 0x4) != 0;
}

// Walks the pattern token by token, copying the text between tokens. "Shot&[Date]_&[Foo]" gives
// "Shot", the eight date digits, "_" and "Foo]".
std::wstring CScreenShot::ExpandFileName(const std::wstring& pattern, const std::tm& when)
{
    wchar_t date[16], time[16];
    std::wcsftime(date, std::size(date), L"%Y%m%d", &when);
    std::wcsftime(time, std::size(time), L"%H%M%S", &when);
    // Removes opening marks that have no closing bracket. The search starts over after each
    // removal, so a mark formed by joining the two sides is removed too.
    auto literal = [](std::wstring text) {
        for (size_t at; (at = text.find(L"&[")) != std::wstring::npos;)
            text.erase(at, 2);
        return text;
    };
    std::wstring name;
    size_t from = 0;
    for (;;) {
        const size_t open = pattern.find(L"&[", from);
        const size_t close = open == std::wstring::npos ? open : pattern.find(L']', open + 2);
        if (close == std::wstring::npos)
            break;
        name += literal(pattern.substr(from, open - from));
        const std::wstring token = pattern.substr(open + 2, close - open - 2);
        if (token == L"Date")
            name += date;
        else if (token == L"Time")
            name += time;
        else
            name += token + L"]"; // an unknown token stays, without its opening mark
        from = close + 1;
    }
    return name + literal(pattern.substr(from));
}

void CScreenShot::SetCapture(int width, int height, std::vector<uint8_t> rgba)
{
    m_nCaptureWidth = width;
    m_nCaptureHeight = height;
    m_capture = std::move(rgba);
}

// Cancelling the size dialog, an output side of 0, too few pixels, and a failed copy or write all
// end in kNothing.
int CScreenShot::SaveCapture()
{
    if (m_bAskSize) {
        CScreenShotRatio ratio(m_nCaptureWidth, m_nCaptureHeight);
        if (ratio.DoModal() != IDOK)
            return kNothing;
        m_nOutputWidth = ratio.m_nOutputWidth;
        m_nOutputHeight = ratio.m_nOutputHeight;
    } else {
        // The division drops the fraction: 50 percent of 1025 is 512. One percent of a 50 pixel
        // side is 0, which the check below turns into kNothing.
        m_nOutputWidth = static_cast<int>(m_nWidthPercent * m_nCaptureWidth / 100);
        m_nOutputHeight = static_cast<int>(m_nHeightPercent * m_nCaptureHeight / 100);
    }
    if (m_nOutputWidth <= 0 || m_nOutputHeight <= 0 || m_capture.empty() ||
        m_capture.size() < static_cast<size_t>(m_nCaptureWidth) * static_cast<size_t>(m_nCaptureHeight) * 4)
        return kNothing;
    const std::vector<uint8_t> scaled =
        TxScaleBicubic(m_capture, m_nCaptureWidth, m_nCaptureHeight, m_nOutputWidth, m_nOutputHeight);
    // The clipboard replaces the file: no name is made and m_strSavedPath stays as it was.
    if (m_bClipboard)
        return AfxCopyImageToClipboard(m_nOutputWidth, m_nOutputHeight, scaled.data()) ? kSaved : kNothing;
    std::tm local{};
    const std::time_t when = m_when ? m_when : std::time(nullptr);
    localtime_r(&when, &local);
    const std::wstring name = ExpandFileName(m_strTemplate, local);
    std::wstring path = m_strFolder + name + m_strExtension;
    // An existing file is kept: if Image.jpg is there, Image_1.jpg is tried, then Image_2.jpg,
    // until a name is free.
    for (long n = 1; exists(path); ++n) {
        wchar_t suffix[24];
        std::swprintf(suffix, std::size(suffix), L"_%ld", n);
        path = m_strFolder + name + suffix + m_strExtension;
    }
    if (!AfxEncodeImageFile(m_strMime, path, m_nOutputWidth, m_nOutputHeight, scaled.data(), kQuality))
        return kNothing;
    // Set only after the encoder succeeds, so a failed save does not leave the path of a file that
    // was not written.
    m_strSavedPath = path;
    return kSaved;
}
