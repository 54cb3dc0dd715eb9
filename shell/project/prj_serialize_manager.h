// Loads and saves a project file. The manager owns the fourteen sections, in the fixed
// order in which a file lists them, the merged key registry and the kept unrecognised
// lines. A load reads the header, splits the rest into item lines, hands every line to the
// section that registered its key and then lets the sections pass their values to the
// engine; nothing reaches the engine from a file that is refused. A save collects the
// values, builds the whole text and only then replaces the project file.
#pragma once
#include "project/prj_command_map.h"
#include "project/prj_serializer.h"

#include <array>
#include <memory>
#include <string>

class CTxFile;

// Sections in the order of a written file.
constexpr int kPrjSectionCount = 14;
constexpr int kPrjSectionFiles = 0;
constexpr int kPrjSectionWorkJig = 1;
constexpr int kPrjSectionAxis = 2;
constexpr int kPrjSectionSetting = 4;
constexpr int kPrjSectionTurn = 12;
constexpr int kPrjSectionWorkProperties = 13;
constexpr int kPrjSectionDrawOption = 3;
constexpr int kPrjSectionSheet = 5;
constexpr int kPrjSectionStatus = 6;
constexpr int kPrjSectionToolColor = 7;
constexpr int kPrjSectionView = 8;
constexpr int kPrjSectionOptim = 9;
constexpr int kPrjSectionDxf = 10;
constexpr int kPrjSectionModelCompare = 11;

// Results of a load or save besides 0 (success): kShellFailed and the kPrjErr codes of
// foundation/shell_status.h.

// Message ids: the file cannot be opened or read; it is no project file of a supported
// version; it cannot be written. Each message is followed by a line feed and the path.
constexpr unsigned kPrjMsgCannotRead = 20625;
constexpr unsigned kPrjMsgNotProject = 20626;
constexpr unsigned kPrjMsgCannotWrite = 20627;
std::wstring PrjMessageText(unsigned id);

class CTxPrjSerializeManager {
public:
    CTxPrjSerializeManager();
    virtual ~CTxPrjSerializeManager();
    CTxPrjSerializeManager(const CTxPrjSerializeManager&) = delete;
    CTxPrjSerializeManager& operator=(const CTxPrjSerializeManager&) = delete;

    // 0 on success. With reset set no file is read: the engine sees the begin and the end
    // of a load of an empty project.
    long Load(const std::wstring& path, bool reset);
    // Writes the project; the previous file stays as it was unless the whole save succeeded.
    long Save(const std::wstring& path, int type, int minor, bool relativePaths, const wchar_t* comment);
    // The text a save to path would write, lines ended by '\n'.
    long SaveToText(const std::wstring& path, int type, int minor, bool relativePaths, const wchar_t* comment, std::wstring* text);

    // One item line of a load: its non-empty fields and the line as read. 0, or -1 when
    // the line cannot belong where it stands.
    long DispatchLine(const TxPrjValues& fields, const std::wstring& rawLine);

    CTxPrjSerializer* GetSection(int index) const;
    // The process sheet's items are the custom sheet's while the program runs with the
    // customer report variant (the settings file's choice, fixed at start-up).
    static void SetCustomSheet(bool on);
    const std::wstring& GetErrorText() const { return m_strErrorText; }
    int32_t GetLoadedType() const { return m_nLoadedType; }

protected:
    virtual long BeginLoad(int type, int minor, bool callEngine);
    virtual long EndLoad(bool callEngine);
    virtual long BeginSave(int type, int minor, bool callEngine, bool relativePaths);
    virtual long EndSave(bool callEngine);
    virtual void EnableSections();
    // A new section of the index, or null when it cannot be made.
    virtual std::unique_ptr<CTxPrjSerializer> CreateSection(int index);
    // The engine's preparation and end of a project load and its preparation of a save.
    virtual long EngineInitLoad();
    virtual long EngineTermLoad(const std::wstring& path);
    virtual long EngineInitSave();

    std::array<bool, kPrjSectionCount> m_bSectionEnabled{};

private:
    long ReadItemLines(CTxFile& file);
    long Prepare(bool relativePaths);
    long BuildSections(bool relativePaths);
    void PrepareSaveItems();
    void PrepareSaveInstance(int32_t id);
    long StoreItem(int32_t section, int32_t id, const TxPrjValues& values, bool isSubItem);
    long ExchangeAll();
    void WriteItems(CTxPrjLineSink& out);
    void RecordError(long code);
    void SetMessage(unsigned id);

    CTxPrjCommandMap m_commandMap;
    std::array<std::unique_ptr<CTxPrjSerializer>, kPrjSectionCount> m_sections;
    CTxPrjCommandKeeper m_keeper;
    int32_t m_nType = -1;
    int32_t m_nMinor = -1;
    int32_t m_nLoadedType = -1;
    bool m_bLoading = false;
    std::wstring m_strPath;
    std::wstring m_strLastItemLine;
    std::wstring m_strErrorText;
    long m_nFailedLine = 0; // the line the parser refused in ReadItemLines, 0 for none
    int32_t m_nLevel = 0;
    int32_t m_nMinLevel = 1;
    int32_t m_nMaxLevel = 3;
};

// The manager of the application's current project.
class CTxProjectHolder {
public:
    // -1 for a null path. Otherwise a new manager loads the file (it is kept also when the
    // load fails); a file of the oldest form is then copied beside itself as ".bak".
    long Load(const wchar_t* path);
    // False when the file cannot be opened or has no first line.
    static bool ReadFileType(const wchar_t* path, int* type);
    // A new manager resets the engine's project state as the load of an empty project.
    long Reset();
    std::wstring GetErrorText() const;
    CTxPrjSerializeManager* GetManager() const { return m_manager.get(); }
    // The held manager, made when there is none (a save before any load).
    CTxPrjSerializeManager& Manager();
    void Release() { m_manager.reset(); }

private:
    std::unique_ptr<CTxPrjSerializeManager> m_manager;
};
