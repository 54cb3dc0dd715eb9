// The stock page's settings of the stock model the engine runs, shown in the stock page's
// own form: with the grid stock the precision and the buffer size of the grid (a buffer size
// outside the engine's range is refused and replaced by the nearer limit), with the tile
// stock the density chosen on a slider and the tile size it gives. Each part fills and reads
// its controls of the host's form; the host decides which of the two it shows.
#pragma once
#include <string>
#include <vector>

#include "gui_types.h"
#include "form_dialog.h"

class CSetPrecBufsizeDlg {
public:
    static constexpr UINT IDD = 519;
    static constexpr UINT kPrecision = 1022, kBufferSize = 1023, kPrecisionLabel = 1439, kBufferLabel = 1440;

    explicit CSetPrecBufsizeDlg(CTxFormDialog& host) : m_host(host) {}
    // Either may be null: that text is kept. The precision in the set-up's number form, the
    // buffer size as a whole number.
    void SetPrecisionValues(const double* precision, const double* bufferSize);
    double Precision() const;
    double BufferSize() const;
    // A buffer size outside the range is reported with the range and replaced by the
    // nearer limit; false then.
    bool CheckBufferSize();
    void Show(bool shown);
    void Enable(bool enabled);

    double m_dBufMin = 10, m_dBufMax = 2000;

private:
    CTxFormDialog& m_host;
};

class CDensitySliderDlg {
public:
    static constexpr UINT IDD = 520;
    static constexpr UINT kSlider = 1492, kCoarseLabel = 1004, kFineLabel = 1005, kResult = 1006, kTileSize = 1007;

    struct Mark {
        int position;
        bool tick;
        std::wstring label;
    };

    explicit CDensitySliderDlg(CTxFormDialog& host) : m_host(host) {}
    // The engine's range of the item's density numbers, the marks within it, the slider at
    // the item's current number and the texts computed.
    void Init(int32_t itemId);
    // The slider moved there, the texts computed anew.
    void SetDensityPosition(int position);
    int Position() const;
    // The texts for the slider's density and the stock's box; left as they are when the
    // engine cannot tell.
    void UpdateDensityText();
    void SetModelBox(const txpos& min, const txpos& max);
    void Show(bool shown);
    void Enable(bool enabled);
    const std::vector<Mark>& Marks() const { return m_marks; }

    int32_t m_nId = 0;
    txpos m_ptMin{}, m_ptMax{};

private:
    CTxFormDialog& m_host;
    std::vector<Mark> m_marks;
};

// The density as the slider's result text shows it: one decimal above 1, two below,
// and between a tenth and 1 rounded up to the next half tenth.
std::wstring TxDensityShown(double value);
