// The shape of a milling tool as the milling editor edits it. The kind decides the part: a
// user-defined tool is an outline of points with one value, a face mill is a tip and a shank
// with a few values, every other kind is up to seven dimensions whose fields its row of the
// kind table gives. Each part keeps its controls in the editor's form and is driven by the
// editor through the same operations.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "form_dialog.h"
#include "toolparts/tool_params_dlg.h"
#include "toolparts/tool_profile_table.h"
#include "toolparts/tool_services.h"

struct tagGUIPackParams;

class CToolMillParamBase {
public:
    virtual ~CToolMillParamBase() = default;
    // Takes the editor's form and shows the part's fields; false for a kind it has no row of.
    virtual bool CreateParam(long channel, int32_t kind, bool numberLocked, bool libraryMode, CTxFormDialog& form);
    // A new tool's values.
    virtual void InitDefault() = 0;
    // The values of the channel's tool of that number (or text); the previous values stay
    // when the engine cannot make it current.
    virtual void LoadCurrent(long number, const wchar_t* text) = 0;
    // The values of the tool library's milling entry.
    virtual void LoadLibrary(long id) = 0;
    // Stores the fields into the engine's current tool: 0, else the engine's result.
    virtual int SaveCurrent() = 0;
    // The entry (kind, name, option B filled by the editor) stored in the tool library under
    // its number (ints[1]): 0, else the engine's failure; -1 for no entry.
    virtual int SaveLibrary(tagGUIPackParams* entry) = 0;
    // The fields handed to the engine's preview tool, and the preview tool built (its errors
    // shown when the engine refuses it).
    virtual void UpdatePreview() = 0;
    // The tool's length without its holder.
    virtual void GetToolLength(double* length) = 0;
    // Values that follow others of the same tool (a drill's edge length and point angle).
    virtual void UpdateDependent() {}
    // The cutting diameter and the corner radius the feed model takes.
    virtual void GetCutterSize(double* diameter, double* second) = 0;
    // The form's events that belong to the part: whether it took them.
    virtual bool OnButton(UINT) { return false; }
    virtual bool OnClicked(UINT) { return false; }
    virtual void OnFocused(UINT) {}
    // Whether a changed field belongs to the part (the preview follows it).
    virtual bool IsValueField(UINT) const { return false; }
    // The value fields whose lists offer their parameter's presets; empty for none.
    virtual std::span<TxPresetField> Presets() { return {}; }
    // The lists of the parameter's fields fill again at their next drop-down: 0.
    int ResetPresetList(long parameter);
    // The part's profile table (its list's events go to it); null for none.
    virtual TxProfileTable* Profile() { return nullptr; }

protected:
    long m_nChannel = 0;
    int32_t m_nKind = 0;
    bool m_bNumberLocked = false;
    bool m_bLibraryMode = false;
    CTxFormDialog* m_pForm = nullptr;
};

// The kinds whose shape is up to seven dimensions.
class CToolMillParam : public CToolMillParamBase {
public:
    static constexpr UINT kFirstLabel = 1012, kFirstValue = 1761;
    static constexpr int kValues = 7;

    bool CreateParam(long channel, int32_t kind, bool numberLocked, bool libraryMode, CTxFormDialog& form) override;
    void InitDefault() override;
    void LoadCurrent(long number, const wchar_t* text) override;
    void LoadLibrary(long id) override;
    int SaveCurrent() override;
    int SaveLibrary(tagGUIPackParams* entry) override;
    void UpdatePreview() override;
    void GetToolLength(double* length) override;
    void UpdateDependent() override;
    void GetCutterSize(double* diameter, double* second) override;
    void OnFocused(UINT id) override;
    bool IsValueField(UINT id) const override;
    std::span<TxPresetField> Presets() override { return m_presets; }

    std::array<double, kValues> m_dParam{};
    std::array<bool, kValues> m_bParamShown{};
    // The parameter of the value field that had the focus last (-1 none).
    long m_nFocusParam = -1;

private:
    void ExchangeValues(bool fromFields);
    std::array<int16_t, kValues> m_parameters{};
    // each shown value's field with its parameter and whether its list was filled
    std::vector<TxPresetField> m_presets;
};

// A user-defined tool: an outline of up to 43 points, typed in or read from a DXF drawing,
// and one value.
class CToolMillParamUdef : public CToolMillParamBase {
public:
    // the dimension form's seventh field and its label hold the one value
    static constexpr UINT kValue = 1767, kValueLabel = 1018;
    static constexpr size_t kProfileRows = 43;
    static constexpr long kMostDxfElements = 45;

    explicit CToolMillParamUdef(const TxToolServices& services = TxNoToolServices()) : m_services(services) {}
    bool CreateParam(long channel, int32_t kind, bool numberLocked, bool libraryMode, CTxFormDialog& form) override;
    void InitDefault() override;
    void LoadCurrent(long number, const wchar_t* text) override;
    void LoadLibrary(long id) override;
    int SaveCurrent() override;
    int SaveLibrary(tagGUIPackParams* entry) override;
    void UpdatePreview() override;
    void GetToolLength(double* length) override;
    void GetCutterSize(double*, double*) override {}
    bool OnButton(UINT id) override;
    bool IsValueField(UINT id) const override { return id == kValue; }
    std::span<TxPresetField> Presets() override { return {&m_preset, 1}; }
    TxProfileTable* Profile() override { return &m_aPoints; }

    double m_dParam = 0.0;
    TxProfileTable m_aPoints{kProfileRows};

private:
    void ExchangePoints(bool fromFields);
    tagGUIPackParams Block() const;

    const TxToolServices& m_services;
    std::vector<double> m_points;
    TxPresetField m_preset{kValue, 3};
};

// A face mill: its tip and shank primitives, each a kind with its sizes, and its own values
// (the shank's height above the tip, the tip's distance from the axis, the largest ramping
// angle when it is checked), with two tip values kept as the tip dialog gives them.
class CToolMillParamUdefEx : public CToolMillParamBase {
public:
    static constexpr UINT kTip = 2604, kShank = 2605, kShankZ = 2640, kTipX = 2641, kRamp = 2642, kCheckRamp = 2644,
                          kShankZLabel = 2650, kTipXLabel = 2651, kRampLabel = 2652;

    explicit CToolMillParamUdefEx(CWnd* parent, const TxToolServices& services = TxNoToolServices())
        : m_pParent(parent), m_services(services)
    {
    }
    bool CreateParam(long channel, int32_t kind, bool numberLocked, bool libraryMode, CTxFormDialog& form) override;
    void InitDefault() override;
    void LoadCurrent(long number, const wchar_t* text) override;
    // The tool library keeps no face mill: nothing is loaded, and storing stores nothing.
    void LoadLibrary(long) override {}
    int SaveCurrent() override;
    int SaveLibrary(tagGUIPackParams* entry) override;
    void UpdatePreview() override;
    void GetToolLength(double* length) override;
    void GetCutterSize(double*, double*) override {}
    bool OnButton(UINT id) override;
    bool OnClicked(UINT id) override;
    bool IsValueField(UINT id) const override { return id == kShankZ || id == kTipX; }

    int32_t m_nTipKind = 1, m_nShankKind = 6;
    std::vector<double> m_tip{10}, m_shank{20, 18, 15, 25};
    std::array<double, 3> m_values{5, 15, 0};
    double m_dTipFillet = 0, m_dTipAngle = 0;
    bool m_bCheckRamp = false;

private:
    tagGUIPackParams Block() const;
    void ShowValues();
    void ReadValues();
    void EditPart(bool tip);

    CWnd* m_pParent;
    const TxToolServices& m_services;
};

// The part for the kind: the outline for a user-defined tool, the primitives for a face
// mill, else the dimensions.
std::unique_ptr<CToolMillParamBase> TxMakeMillParam(int32_t kind, CWnd* parent, const TxToolServices& services);
