// Two small sections of a project: the turning section view with the turned stock's
// comparison tolerances, and the section output and measurement collation properties, all
// of them the engine's settings.
#pragma once
#include "project/prj_serializer.h"

#include <string>

class CTxPrjSrTurn : public CTxPrjSerializer {
public:
    TX_PROJECT_SECTION_OVERRIDES();

private:
    int32_t m_viewSection = 0;
    int32_t m_viewSectionType = 0;
    double m_viewSectionBegin = 0.0;
    double m_viewSectionEnd = 0.0;
    double m_innerTolerance = 0.0;
    double m_outerTolerance = 0.0;
};

class CTxPrjSrWrkPrp : public CTxPrjSerializer {
public:
    TX_PROJECT_SECTION_OVERRIDES();

private:
    int RegisterText(const wchar_t* key, int32_t id, std::wstring& text);

    std::wstring m_leader;
    std::wstring m_separator;
    std::wstring m_continuer;
    std::wstring m_terminator;
    std::wstring m_sectionFile;
    int32_t m_sectionOut = 0;
    std::wstring m_measureDelimiters;
    int32_t m_measureItems[3] = {}; // item numbers of the x, y and z values
    double m_measureOuterTolerance = 0.0;
    double m_measureInnerTolerance = 0.0;
};
