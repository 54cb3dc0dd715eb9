// The dialogs of a channel's D, H and P offset entries: the number, the value (D, H) or
// the nose direction and eight values (P). Save stores the entry, after asking when the
// number belongs to another entry, tells the owner (UM_ITEM_STORED) and stays open for the
// next entry unless continuous input is off or the number is fixed.
#pragma once
#include <array>

#include "form_dialog.h"
#include "toolparts/tool_services.h"

// What tells the three kinds apart.
struct TxOffsetKind {
    UINT templateId;
    long listType;     // of the engine's list calls
    uint32_t readMask; // the number and the values
    uint32_t storeMask;
    const wchar_t* titlePrefix;
    uint32_t storedKind; // lParam of UM_ITEM_STORED
};

class CToolOffset : public TxDynamic<CToolOffset, CTxFormDialog, "CToolOffset"> {
public:
    static constexpr UINT kNumber = 1022, kValue = 1810, kPosition = 1760, kFirstP = 1821, kSave = 1771,
                          kClose = 1772, kContinuous = 2310;
    static constexpr int kPValues = 8;

    CToolOffset(const TxOffsetKind& kind, long channel, bool numberEditable, CWnd* parent,
                const TxToolServices& services = TxNoToolServices());

    // Reads the channel's entry of the number into the dialog; false when there is none.
    bool LoadEntry(long number);
    // 0 after storing the entry, -1 when it was refused or not stored.
    int Save();
    // The highest number the dialog takes.
    long MaxNumber() const;

    BOOL OnInitDialog() override;
    void OnButton(UINT id) override;
    // The Enter key: saves, and closes after a save only while continuous input is off.
    void OnOK() override;
    void FormClicked(UINT id) override;
    void DoDataExchange(TxFormExchange& dx) override;
    bool FormButtonShown(UINT) override { return false; }

    CWnd* m_pNotifyWnd;
    long m_nNumber = 0;
    double m_dValue = 0.0;
    int m_nPosition = 0;
    std::array<double, kPValues> m_dValues{};

private:
    bool IsP() const { return m_kind.listType == kListP; }
    void RestoreTitle();
    static constexpr long kListP = 6;

    const TxOffsetKind& m_kind;
    const TxToolServices& m_services;
    long m_nChannel;
    bool m_bNumberEditable;
    std::wstring m_strNumber;
};

extern const TxOffsetKind kOffsetD, kOffsetH, kOffsetP;

// The dialog of each kind, as its launchers make it.
template <const TxOffsetKind& Kind> class CToolOffsetOf : public CToolOffset {
public:
    CToolOffsetOf(long channel, bool numberEditable, CWnd* parent, const TxToolServices& services = TxNoToolServices())
        : CToolOffset(Kind, channel, numberEditable, parent, services)
    {
    }
};
using CToolOffsetD = CToolOffsetOf<kOffsetD>;
using CToolOffsetH = CToolOffsetOf<kOffsetH>;
using CToolOffsetP = CToolOffsetOf<kOffsetP>;
