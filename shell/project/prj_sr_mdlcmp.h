// The model comparison section of a project: the design model, the gouge and uncut
// tolerances with their colours, the fit position and the compared range, exchanged with
// the tile stock's model comparison. Other editions compare otherwise: there the section
// keeps what a file held, so that a save writes it back.
#pragma once
#include "project/prj_sr_forms.h"

#include <string>

class CTxPrjSrMdlcmpQor : public CTxPrjSrForms {
public:
    static constexpr int kLevels = 3;

    TX_PROJECT_SECTION_OVERRIDES();
    void OnItemRead(int32_t id, long result) override;

private:
    void TakeDesign(const std::wstring& engineDesign);
    void SetDesignToEngine(const tagGUIPackParams& engine);
    void SetLevelsToEngine(tagGUIPackParams& engine);
    void RegisterLevels(const wchar_t* tolerance, const wchar_t* colour, int32_t firstId, double (&tolerances)[kLevels],
                        int32_t (&colours)[kLevels][3]);

    std::wstring m_designFile;
    double m_gougeTolerances[kLevels] = {};
    double m_uncutTolerances[kLevels] = {};
    int32_t m_gougeColours[kLevels][3] = {}; // 0 to 255 per component
    int32_t m_uncutColours[kLevels][3] = {};
    int32_t m_fitType = 0;
    double m_fit[3] = {};
    double m_machineFit[3] = {};
    int32_t m_divideCount = 0;
    uint8_t m_range = 0;
    double m_rangeMin[3] = {};
    double m_rangeMax[3] = {};
    double m_rotation[3] = {};
    uint8_t m_machineFitRead = 0; // the engine took the machine fit position, not the fit position
    std::wstring m_unreadDesign;      // the file's design, which the engine could not read
    std::wstring m_designBeforeUnread; // the engine's design when it refused that one
};
