// The shape dialog of a stock or jig: the kinds as a row of buttons, the chosen kind's
// values (or its shape file) beside them, and the library's entries of the chosen kind,
// taken by a double click. OK hands the chosen shape back in the block; what was added
// to or deleted from the library is kept whether the dialog ends with OK or Cancel.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "coldetail/preview_dialog.h"
#include "gui_types.h"
#include "form_dialog.h"
#include "workdlg/select_shape.h"
#include "workdlg/wrkjig_lib.h"

class CSetWrkJigShape : public TxDynamic<CSetWrkJigShape, CTxPreviewDialog, "CSetWrkJigShape"> {
public:
    static constexpr UINT IDD = 411;
    static constexpr UINT kKindLabel = 1451, kFile = 1470, kValueLabel = 1480, kValue = 1490, kLibraryLabel = 1953,
                          kLibrary = 1954, kAddToLibrary = 1530,
                          kDeleteFromLibrary = 1549, kPreview = 1479, kPartName = 1957;
    static constexpr long kPreviewKind = 16;

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    CSetWrkJigShape() : TxDynamic(IDD, nullptr, kPreview, [this](long) { UpdatePreview(); }, false) {}
    ~CSetWrkJigShape() override;
    static constexpr int kAssemblyPart = 3;
    // Kind 0 a stock, 1 a jig, 3 a part of an assembly (named in the dialog); the block holds the shape on entry and after IDOK. The
    // library is the file at libraryPath (none when empty).
    INT_PTR RunModal(int kind, bool lathe, tagGUIPackParams* block, std::wstring libraryPath = {});

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnButton(UINT id) override;
    void FormClicked(UINT id) override;
    void FormTyped(UINT id, const std::wstring& text) override;
    // The shape file's browse button: the program's shape file dialog for the kind's files
    // (with the STEP tessellation where the kind is STEP), else the plain file dialog.
    void OnBrowse(UINT id) override;

    // The chosen shape built by the engine in the preview and fitted; false (and OK refused
    // until a later build succeeds) when the engine cannot build it.
    bool UpdatePreview();
    bool PreviewFailed() const { return m_bPreviewFailed; }
    long Preview() const { return m_preview.PreviewId(); }
    // The chosen shape's box as the preview built it.
    bool PreviewBox(txpos& min, txpos& max) const;

    CSelectShape& Chooser() { return m_chooser; }
    CWrkJigLIB* Library() { return m_pLibrary.get(); }
    // The library entries the list shows, sorted by number: their indexes in the library.
    const std::vector<size_t>& LibraryRows() const { return m_libraryRows; }
    // The chooser takes the shape of the list's row (a double click on it).
    void TakeLibraryRow(int row);
    // The chosen shape into the library under the number and name the user gives it (the
    // lowest free number offered); refused with a message when the shape is not complete
    // or could not be built.
    void AddToLibrary();
    // The row's entry out of the library, when the user agrees.
    void DeleteLibraryRow(int row);

    // The program's shape file dialog: the file of the file kind chosen from the path
    // given, empty when the user cancelled; for a STEP file it also gives the tessellation
    // the user set (0, 0: none). Set by the application while it runs.
    struct ShapeFileChoice {
        std::wstring path;
        double deflection = 0, angle = 0;
    };
    using ShapeFileChooser = std::function<ShapeFileChoice(CWnd* parent, int fileKind, const std::wstring& path)>;
    static void SetFileChooser(ShapeFileChooser chooser);
    // Builds a shape read from a file into the preview's slot (the program runs it behind a
    // progress dialog): the engine's result. Without one the dialog builds it at once.
    using FileShapeBuilder = std::function<long(CWnd* parent, long preview, long slot, const tagGUIPackParams& block)>;
    static void SetFileShapeBuilder(FileShapeBuilder builder);

    int m_nKind = 0;
    bool m_bLathe = false;
    tagGUIPackParams* m_pBlock = nullptr;
    std::wstring m_strLibraryPath;
    // Shows the engine's collected errors; none shown without it.
    std::function<void()> m_showErrors;

private:
    // The chosen kind's button checked, its values and file shown, the others' edits off,
    // and the library's entries of that kind listed.
    void ShowKind();
    void OpenLibrary();
    void FillLibraryList();
    // The library written and closed; its file then holds what the user added or deleted.
    void CloseLibrary();
    bool ShapeComplete();
    LRESULT OnCellInfo(WPARAM wParam, LPARAM lParam);
    LRESULT OnDoubleClick(WPARAM wParam, LPARAM lParam);

    CSelectShape m_chooser;
    std::unique_ptr<CWrkJigLIB> m_pLibrary;
    std::vector<size_t> m_libraryRows;
    bool m_bPreviewFailed = false;
};
