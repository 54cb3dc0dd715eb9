// CEnvFile: the per-user settings file (an XML document with root "config", sections
// and keys), named after the engine's major version and carried over from the newest
// older release's file when missing. Reading never changes the file; each settings group
// is written as a whole through SaveGroup, every key it writes standing once at the end of
// its section. The same object reads and writes the key and mouse profiles under another
// root element and path.
// The groups read so far: the "System" section (the second-instance switch), the general
// switches of "Common" (the environment flag word) and the engine option block, which the
// load hands to the engine's temporary environment settings.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/key_mouse_bind.h"
#include "foundation/shortcut_keys.h"
#include "gui_types.h"
#include "win_types.h"

class CTxXML;

// Writes the keys of one group into the loaded document: each key is removed first and,
// unless its value is null, written again at the end of its section.
class CEnvGroupWriter {
public:
    CEnvGroupWriter(CTxXML& xml, const std::wstring& editionSection) : m_xml(xml), m_editionSection(editionSection) {}

    void PutString(const wchar_t* section, const wchar_t* key, const wchar_t* value);
    void PutInt(const wchar_t* section, const wchar_t* key, long value);
    // The same in the running edition's section; nothing when there is no edition.
    void PutEditionString(const wchar_t* key, const wchar_t* value);

private:
    CTxXML& m_xml;
    const std::wstring& m_editionSection;
};

class CEnvFile {
public:
    // Bits of the system flag word.
    static constexpr long kSystemRunTwo = 0x1;

    // Where the running application keeps its settings: its per-user folder (empty: no
    // file) and its edition bit.
    struct Home {
        std::wstring userDataDir;
        DWORD edition = 0;
    };
    // The application object installs how to find its home when it is made; before that
    // the default-constructed file has none.
    using HomeFinder = Home (*)();
    static void SetHomeFinder(HomeFinder finder);

    // The application's settings file: its per-user folder and edition, the engine's
    // version.
    CEnvFile();
    // userDataDir ends with '/' (empty: no file at all); edition is the application's
    // edition bit.
    CEnvFile(std::wstring userDataDir, DWORD edition, long majorVersion);
    virtual ~CEnvFile() = default;

    // The number in the file name for an engine major version.
    static long FileNumber(long majorVersion);
    // "txshell" + the number padded with blanks to four characters + ".xml".
    static std::wstring FileName(long majorVersion);
    // The section holding the running edition's settings; empty without an edition.
    static std::wstring EditionSectionFor(DWORD edition);
    // True when the path names an existing file (not a folder).
    static bool FileExists(const std::wstring& path);

    // Makes sure the settings file exists, copying the newest older release's file from
    // the same folder when it does not; another path (SetPath) gets no copy. Failures are
    // silent: a missing file reads empty.
    virtual void PrepareFile();
    // Reads the groups this program knows, the option record's keys among them. False
    // (defaults kept) when the file cannot be parsed.
    bool Load(long language);
    // Writes one group: 1 when the file was read and the group written, 0 (file untouched)
    // when it cannot be parsed.
    int SaveGroup(const std::function<void(CEnvGroupWriter&)>& writeKeys);
    // What the engine takes only once it runs: the messages' settings ("MessAttr" keys) and
    // the cut colours. Nothing when the file cannot be read.
    void ApplyToStartedEngine();

    // The cut colours: the engine's defaults, each replaced by a "CutColor001" to
    // "CutColor120" key of three ':'-separated numbers red, green, blue. Empty when the
    // engine gives no defaults.
    void ReadCutColors(class CTxGuiXML& xml);
    const std::vector<COLORREF>& CutColors() const { return m_cutColors; }
    void SetCutColors(std::vector<COLORREF> colors) { m_cutColors = std::move(colors); }
    // The colours read to the engine: 1, or 0 with none read.
    int ApplyCutColors() const;
    // The colours to the file as "r:g:b": every one with writeAll, else only those that
    // differ from the engine's defaults. The old keys go first; 0 when the file cannot be
    // read, or without defaults to compare with (the old keys are gone then too).
    int SaveCutColors(const std::vector<COLORREF>& colors, bool writeAll);

    // How things look, each saved by what changes it: 1, or 0 when the file cannot be read
    // or the engine has nothing to give (the file then keeps its keys, except the trial
    // cut-colour-by-feed keys, which are removed first).
    // The screenshot settings of the option record; the folder and file name under the
    // language's keys.
    int SaveScreenShotSettings(long language);
    // The views' background into the edition's section (nothing without an edition).
    int SaveBackgroundColors(long mode, const int16_t* simple, const int16_t* gradient1, const int16_t* gradient2);
    // Where the work and jig library lies: "WrkJigLIBMch" only in file mode (as 0),
    // "WrkJigLIBPath" only when a location is set.
    int SaveWorkJigLibrary();
    // The engine's mark and point sizes.
    int SaveViewShowSize();
    // The file's mark and point sizes to the started engine (12 and 2 for a size that is
    // missing or not above 0).
    static void ReadViewShowSize(class CTxGuiXML& xml);
    // How the engine draws the machine model.
    int SaveMachineViewSettings();
    // The DXF overlay's standard colour ("r:g:b", none while white), line width and the
    // placement at the drawing's centre of gravity, as the engine holds them.
    int SaveDxfSettings();
    // The tool path's DXF output of the option record.
    int SaveToolpathDxfSettings();
    // The engine's cut-colour-by-feed table as its three texts (block: scratch).
    int SaveCutColorTrial(tagGUIPackParams& block);
    // The engine's user views in use, into the edition's section; the others' keys removed.
    int SaveUserViews();
    // The text-input formats: Load fills the manager given here (none: not read); the
    // save writes its lists. 0 without a manager or when the file cannot be read.
    void SetTextInputManager(class CTextInputManager* manager) { m_textInput = manager; }
    int SaveTextInputFormats();

    // Another file (a key and mouse profile) and its root element; an empty root keeps
    // "config".
    void SetPath(std::wstring path) { m_path = std::move(path); }
    void SetRootName(std::wstring rootName) { m_rootName = std::move(rootName); }

    const std::wstring& Path() const { return m_path; }
    const std::wstring& EditionSection() const { return m_editionSection; }
    long SystemFlags() const { return m_systemFlags; }
    // The general switches as the application's environment flag word; its defaults
    // (per-edition data folders on) when the file cannot be read.
    DWORD EnvFlags() const { return m_envFlags; }
    static constexpr DWORD kDefaultEnvFlags = 0x2;
    // The add-in folder ("AddInsPath") and the library named for each of the twelve add-in
    // kinds, in bit order (keys "AddInLoadNCU" to "AddInSaveDXFU"); the folder lies in
    // section "Common", the names in the edition's section.
    static constexpr int kAddInKinds = 12;
    const std::wstring& AddInFolder() const { return m_addInFolder; }
    // The add-in folder the file holds now (it may differ from the one read at start);
    // empty when the file cannot be read.
    std::wstring StoredAddInFolder();
    const std::wstring& AddInName(int kind) const { return m_addInNames[kind]; }
    // The add-in folder and, when it is not empty, the add-in of each kind (nameOfKind with
    // the kind's slot 0-11; an empty name removes the kind's key). An empty folder removes
    // only "AddInsPath" and keeps the names. The save's result (1 written).
    int SaveAddInSettings(const std::wstring& folder, const std::function<std::wstring(int)>& nameOfKind);
    static const wchar_t* AddInKey(int kind);
    // The section of the add-in names: the edition's, "Common" without an edition.
    const wchar_t* AddInSection() const;
    long ViewBindingsAreDefaults() const { return m_viewBindingsAreDefaults; }
    // Whether a pick tool highlights what lies under the mouse ("EnableHover").
    bool HoverPick() const { return m_hoverPick; }

    // The key and mouse bindings of the 3D views ("VCustomDefault" and the "K", "M" and "MOP"
    // keys of "Common"): the key rows with their codes, the drag operations and their
    // parameters. The click table is never stored.
    const TxBindTables& ViewBindings() const { return m_viewBindings; }
    void SetViewBindings(const TxBindTables& tables) { m_viewBindings = tables; }
    void ReadViewBindings(class CTxGuiXML& xml);
    // Writes every binding key anew and "VCustomDefault" 1 when the tables equal the
    // defaults, else 0.
    void WriteViewBindings(CEnvGroupWriter& writer) const;
    // The bindings into the process-wide tables: the defaults when the file says so (or
    // could not be read), else the stored ones with operations out of range dropped. The
    // click table always goes back to its defaults. 1.
    int ApplyViewBindings() const;
    // The bindings to the file this object names (the settings file, or a "KeyMouse"
    // export), with the shortcut keys when asked: 1 when it could be read and was written.
    int SaveKeyMouseBindings(bool withShortcuts = false);
    // The bindings and the shortcut keys from that file, whatever "VCustomDefault" says: 1
    // when it was read.
    int LoadKeyMouseBindings();

    // The shortcut keys of the run commands ("SCCustomDefault" and the "SC" keys of
    // "Common"): the table is read only when the file says they are not the defaults.
    const TxShortcutKeyMap& ShortcutKeys() const { return m_shortcutKeys; }
    long ShortcutKeysAreDefaults() const { return m_shortcutKeysAreDefaults; }
    void SetShortcutKeys(TxShortcutKeyMap keys, bool areDefaults)
    {
        m_shortcutKeys = std::move(keys);
        m_shortcutKeysAreDefaults = areDefaults ? 1 : 0;
    }
    void ReadShortcutKeys(class CTxGuiXML& xml);
    void WriteShortcutKeys(CEnvGroupWriter& writer) const;
    int SaveShortcutKeys();
    // Only the shortcut keys read from the file (nothing else of it): false when it cannot
    // be read, the program's own shortcuts then stand.
    bool LoadShortcutKeys();
    // The table's accelerator entries appended: 0 (nothing appended) when it is empty.
    int GetShortcutAccelerators(std::vector<TxAccelEntry>& entries) const;
    // The shortcuts the window starts with: the stored ones, or the program's own.
    std::vector<TxAccelEntry> ShortcutAccelerators() const;
    // The external text editor ("TextEditor" of "Common"): a program name or path; empty
    // when none is set.
    const std::wstring& TextEditor() const { return m_textEditor; }
    // "HideVersion" of "Common": the frame's title leaves the release year out.
    bool HideVersion() const { return m_hideVersion; }
    // Where the NC find dialog was left on the screen ("NcEditorFindLeft", "NcEditorFindTop"
    // of "Common"); -1, -1 when the file keeps no place.
    int FindDialogLeft() const { return m_findDialogPlace[0]; }
    int FindDialogTop() const { return m_findDialogPlace[1]; }
    static void PutFindDialogPlace(CEnvGroupWriter& writer, int left, int top);
    // The engine's column order and decimals of the process report (process true) or of the
    // cutting history, into the edition's section; the load hands them back to the engine.
    static void PutReportOrder(CEnvGroupWriter& writer, bool process);
    // The hole report's coordinate choice ("HoleReportCoord" of "Common").
    static void PutHoleReportCoord(CEnvGroupWriter& writer, long choice);
    // The hole comparison's tolerance as shown ("HoleCompTolerance" of "Common").
    static void PutHoleCompTolerance(CEnvGroupWriter& writer, const std::wstring& tolerance);
    // The engine option block of the last load (zeroed before it was filled).
    const tagGUIPackParams& EngineOptions() const { return *m_engineOptions; }

private:
    // A new document under the root element name, loaded from the path.
    bool OpenDocument(CTxXML& xml);
    // The carry-over from the release before version 16: its two-digit name in the
    // folder named after the maker's former name.
    void CarryOverOldestRelease();
    void ReadGeneralSwitches(class CTxGuiXML& xml);
    void ReadFindDialogPlace(class CTxGuiXML& xml);
    // The report orders and the hole report's coordinate choice, handed to the engine.
    void ReadReportSettings(class CTxGuiXML& xml);
    // Fills the engine option block and hands it to the engine.
    void ReadEngineOptions(class CTxGuiXML& xml);
    // How the machine model is drawn: its option word and the colours of colliding and
    // over-stroked components (red unless the file says otherwise); null: the defaults.
    void ReadMachineModelDisplay(class CTxGuiXML* xml);
    // What the started engine takes besides the messages and cut colours: the DXF overlay's
    // settings, the cut-colour-by-feed table and the user views.
    void ReadDxfSettings(class CTxGuiXML& xml);
    void ReadCutColorTrial(class CTxGuiXML& xml);
    void ReadUserViews(class CTxGuiXML& xml);

    long m_majorVersion;
    std::wstring m_rootName;
    std::wstring m_folder;
    std::wstring m_path;
    std::wstring m_textEditor;
    std::wstring m_editionSection;
    // Set unless the file holds bindings of its own: the 3D views keep their built-in ones.
    long m_viewBindingsAreDefaults = 1;
    bool m_hoverPick = true;
    TxBindTables m_viewBindings = TxBindTables::Defaults();
    long m_shortcutKeysAreDefaults = 1;
    TxShortcutKeyMap m_shortcutKeys;
    long m_systemFlags = 0;
    DWORD m_envFlags = kDefaultEnvFlags;
    bool m_hideVersion = false;
    int m_findDialogPlace[2] = {-1, -1};
    std::wstring m_addInFolder;
    std::wstring m_addInNames[kAddInKinds];
    std::unique_ptr<tagGUIPackParams> m_engineOptions = std::make_unique<tagGUIPackParams>();
    std::vector<COLORREF> m_cutColors;
    class CTextInputManager* m_textInput = nullptr;
};
