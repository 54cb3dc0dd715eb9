// The shape of a holder as the holder editor edits it. A single holder is up to five
// dimensions whose fields the kind decides; a combined holder is an ordered stack of the
// channel's other holders, kept by the engine's combined-holder editor. Both parts live in
// the holder editor's form and are driven by it through the same operations.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine_status_codes.h"
#include "form_dialog.h"
#include "toolparts/tool_profile_table.h"
#include "toolparts/tool_services.h"

struct TXLISTCELLINFO;
struct tagGUIPackParams;

class CToolHolderParamBase {
public:
    virtual ~CToolHolderParamBase() = default;
    // Takes the editor's form and shows the part's fields.
    virtual bool CreateParam(long channel, int32_t kind, CTxFormDialog& form);
    virtual void InitDefault() = 0;
    // The values of the engine's current holder.
    virtual void LoadCurrent(long number) = 0;
    // The values of a tool library entry (its block and outline); false when the part takes
    // none from a library.
    virtual bool LoadLibrary(const tagGUIPackParams&, const double*) { return false; }
    // Stores the values into the engine's current holder: 0, else the engine's result.
    virtual int SaveCurrent() = 0;
    // Stores the holder as that entry of the holder library with the name: 0, or the
    // engine's failure (a kind the library keeps no entry of).
    virtual long SaveLibrary(long, const std::wstring&) { return kEngFailed; }
    // The engine's preview holder made from the fields.
    virtual void UpdatePreview() = 0;
    // Whether the engine accepts the values (its error list says why not).
    virtual bool CheckParam(long number) = 0;
    // The form's events that belong to the part: whether it took them.
    virtual bool OnButton(UINT) { return false; }
    virtual bool OnCellInfo(UINT, TXLISTCELLINFO&) { return false; }
    virtual bool OnRowClicked(UINT, int) { return false; }
    // The part's profile table (its list's events go to it); null for none.
    virtual TxProfileTable* Profile() { return nullptr; }
    // Whether a changed field belongs to the part (the preview follows it).
    virtual bool IsValueField(UINT) const { return false; }

protected:
    long m_nChannel = 0;
    int32_t m_nKind = 0;
    CTxFormDialog* m_pForm = nullptr;
};

// The holder kinds whose shape is a few dimensions, and the user holder whose shape is an
// outline of up to 40 points, typed in or read from a DXF drawing.
class CToolHolderParam : public CToolHolderParamBase {
public:
    static constexpr UINT kFirstLabel = 1012, kFirstValue = 1761;
    static constexpr int kValues = 5;
    static constexpr size_t kOutlineRows = 40;
    static constexpr long kMostDxfElements = 42;

    explicit CToolHolderParam(const TxToolServices& services = TxNoToolServices()) : m_services(services) {}
    bool CreateParam(long channel, int32_t kind, CTxFormDialog& form) override;
    void InitDefault() override;
    void LoadCurrent(long number) override;
    bool LoadLibrary(const tagGUIPackParams& block, const double* outline) override;
    int SaveCurrent() override;
    long SaveLibrary(long id, const std::wstring& name) override;
    void UpdatePreview() override;
    bool CheckParam(long number) override;
    bool IsValueField(UINT id) const override;
    bool OnButton(UINT id) override;
    TxProfileTable* Profile() override { return IsUserHolder() ? &m_outline : nullptr; }

    std::array<double, kValues> m_dParam{};
    TxProfileTable m_outline{kOutlineRows};

private:
    void ExchangeValues(bool fromFields);
    bool IsUserHolder() const;
    // The outline's triples for the engine; null for the other kinds.
    double* Outline();

    const TxToolServices& m_services;
    std::vector<double> m_triples;
};

// A holder made of other holders of the channel: the candidates, the pieces in their order,
// the stack's length and largest diameter.
class CToolHolderCombParam : public CToolHolderParamBase {
public:
    static constexpr UINT kCandidates = 1776, kPieces = 1838, kAdd = 1524, kRemove = 1549, kUp = 1062, kDown = 1063,
                          kTotalLength = 1026, kLargestDiameter = 1027;
    static constexpr long kMostPieces = 8;

    ~CToolHolderCombParam() override;
    bool CreateParam(long channel, int32_t kind, CTxFormDialog& form) override;
    void InitDefault() override {}
    void LoadCurrent(long number) override;
    int SaveCurrent() override;
    void UpdatePreview() override;
    bool CheckParam(long number) override;
    bool OnButton(UINT id) override;
    bool OnCellInfo(UINT list, TXLISTCELLINFO& cell) override;
    bool OnRowClicked(UINT list, int row) override;

private:
    void PiecesChanged();
    void Move(int by);
    std::vector<std::wstring> m_kindNames;
};

// The part for the kind: the combined one for a combined holder, else the single one.
std::unique_ptr<CToolHolderParamBase> TxMakeHolderParam(int32_t kind, const TxToolServices& services);
