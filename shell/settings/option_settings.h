// The option record's keys in the settings file: which key holds which field, how a
// stored value is taken back (a value outside its range is ignored, a text longer than
// its field is cut), and the groups the option pages save.
#pragma once
#include <cstdint>
#include <string>

class CTxGuiXML;
class CEnvGroupWriter;
struct TxOptionRecord;

// The groups of keys, each saved as a whole.
enum class TxOptionGroup {
    NcEditor,     // the NC editor's font, colours and options
    NcPrint,      // the NC print layout
    Tools,        // the tool switches and the work and jig library
    MachineModel, // the machine model's file options
    ScreenShot,   // the screenshot settings
    View,         // what a new view shows
    ToolpathDxf,  // the tool path's DXF output
    ViewSize,     // the 3D view's mark and point sizes, held by the engine
    TimeDisplay,  // the unit of the engine's times, held by the engine
    MachineModelDrawing, // how the machine model is drawn, held by the engine (read by CEnvFile)
    Background,   // the 3D views' background, held by the engine, in the edition's section
    General,      // read only: TxWriteGeneralSettings writes the general settings
};

// The suffix of the language-dependent keys: none, "EN" or "ZH".
const wchar_t* TxLanguageSuffix(long language);

// Fills the record from the document: every group's keys, the texts and switches of
// "Common" and the window's keys of "System"; what the document lacks stays.
void TxReadOptions(CTxGuiXML& xml, long language, const wchar_t* editionSection, TxOptionRecord& options);
// Writes one group's keys from the record.
void TxWriteOptionGroup(CEnvGroupWriter& writer, TxOptionGroup group, long language, const TxOptionRecord& options);
// The message line's extras of the message switches (0x4 tool number, 0x8 program name,
// 0x10 sequence name), each as 0 or 1.
void TxWriteMessageOptions(CEnvGroupWriter& writer, unsigned long options);
// The views' background: the mode, then the one colour's and the gradient's two colours'
// red, green and blue, into the edition's section (nothing without an edition).
void TxWriteBackground(CEnvGroupWriter& writer, long mode, const int16_t* simple, const int16_t* gradient1,
                       const int16_t* gradient2);
// The general switches (as the option word of the application holds them), the text editor
// (empty: the program's own viewer) and the NC program extensions.
void TxWriteGeneralSettings(CEnvGroupWriter& writer, unsigned long flags, const std::wstring& textEditor,
                            const std::wstring& ncExtensions);
