// The program's own texts by string id (job status texts, start-up message boxes), entered
// in the layer's string table at start-up.
#include "app/app_strings.h"

#include <iterator>
#include <mutex>

#include "string_table.h"
#include "tx_progress.h"
#include "app/splash_wnd.h"

namespace {

constexpr TxStringEntry kStrings[] = {
    {IDS_MESSAGE_PANE_TITLE, L"Messages"},
    {IDS_JOB_LOAD_PROJECT, L"Loading the project"},
    {IDS_JOB_CONTINUOUS_RUN, L"Simulating"},
    {IDS_JOB_RESET, L"Resetting the simulation"},
    {IDS_JOB_MODEL_COMP, L"Comparing with the design model"},
    {IDS_JOB_THICKNESS, L"Checking the wall thickness"},
    {IDS_JOB_SAFE_MONITOR_REPLAY, L"Replaying up to the recorded block"},
    {IDS_JOB_REPORT, L"Building the report"},
    {IDS_JOB_STOCK_BUILD, L"Building the stock"},
    {IDS_JOB_STOCK_OUTPUT, L"Writing the stock"},
    {IDS_JOB_READ_FILE, L"Reading the file"},
    {IDS_RECORDER_FOLDER, L"The folder for the work recorder's files"},
    {IDS_TX_CANCEL, L"Cancel"},
    {IDS_SECONDS_LEFT, L"seconds left"},
    {IDS_BATCH_TOOLBAR, L"Batch"},
    {IDS_TOOLBAR_STANDARD, L"Standard"},
    {IDS_TOOLBAR_SIMULATION, L"Simulation"},
    {IDS_TOOLBAR_CUTTING, L"Stock and cutting"},
    {IDS_TOOL_FILE_CHANGED, L"The tool file was changed by another program:"},
    {IDS_MACHINE_CHANGED, L"The machine definition was changed by another program:"},
    {IDS_NC_PROGRAM_CHANGED, L"The NC program was changed by another program:"},
    {IDS_PROJECT_CHANGED, L"The project file was changed by another program:"},
    {IDS_LAST_STATE_NOT_WRITTEN, L"The last opened project could not be remembered in:"},
    {IDS_RELOAD_CHANGED_FILE, L"Load it again?"},
    {IDS_EDIT_MACHINE_ERROR, L"The machine definition has an error at this line. Open it in the text editor?"},
    {IDS_EDITOR_NOT_STARTED, L"The text editor could not be started:"},
    {IDS_SAVE_CHANGED_STOCK, L"The stock was changed. Save it? "},
    {IDS_SAVE_CHANGED_TOOLS, L"The tool data were changed. Save them?"},
    {IDS_SAVE_CHANGED_INDEX_HEADS, L"The index-head data were changed. Save them?"},
    {IDS_SAVE_CHANGED_VM, L"The machine model was changed. Save it?"},
    {IDS_SAVE_CHANGED_NC, L"The NC program was changed. Save it? "},
    {IDS_VM_OLDER_FORMAT, L"The machine model file has an older format."},
    {IDS_VM_SAVE_CURRENT_FORMAT, L"Save it in the current format?"},
    {IDS_LOW_COLOUR_DEPTH, L"The display shows too few colours."},
    {IDS_NO_EDITION, L"No edition was chosen: start the program with an edition switch such as -qor_%_."},
    {IDS_NO_INSTANCE_SLOT, L"This edition is already running as often as it may."},
    {IDS_ENGINE_START_FAILED, L"The simulation engine could not be started."},
    {IDS_FRAME_NOT_CREATED, L"The main window could not be created."},
    {IDS_SPLASH_STARTING, L"Starting..."},
    {IDS_SPLASH_ENGINE_PARAMS, L"Handing the start-up settings to the simulation engine..."},
    {IDS_SPLASH_SETTINGS, L"Reading your settings..."},
    {IDS_SPLASH_BINDINGS, L"Setting up the keys and the mouse of the views..."},
    {IDS_SPLASH_ENGINE, L"Starting the simulation engine..."},
    {IDS_SPLASH_WINDOW, L"Opening the window and the last project..."},
    {IDS_RESET_REQUIRED, L"Reset the simulation before you run it."},
    {IDS_WEB_PAGE_NOT_SET, L"No address is set for this web page: give it in the settings file "
                           L"(Common: ProductUpdateUrl or SupportFormUrl)."},
    {IDS_WEB_PAGE_NOT_WEB, L"The settings file's address for this page is not an http or https address."},
    {IDS_WEB_PAGE_NOT_OPENED, L"The web browser could not be started for this page."},
    {IDS_VM_MOVED_BY_HAND, L"The machine model's axes were moved by hand.\n\nYes: put them back where the simulation left them, then run.\n"
                           L"No: run from where they stand now.\nCancel: do not run."},
    {IDS_DENSITY_BELOW_STANDARD, L"This work's stock is coarser than the standard density: the cut will look rough.\n"
                                 L"Use the standard density for it? "},
    {IDS_DENSITY_ABOVE_STANDARD, L"This work's stock is finer than the standard density: the run will be slow and use much memory.\n"
                                 L"Use the standard density for it? "},
    {IDS_CAPTION_QUESTION, L"Question"},
    {IDS_CAPTION_INFORMATION, L"Information"},
};

} // namespace

void TxshellAddStrings()
{
    static std::once_flag once;
    std::call_once(once, [] { AfxAddStrings(kStrings); });
}

std::wstring TxshellString(UINT id)
{
    TxshellAddStrings();
    std::wstring text;
    AfxLoadString(id, text);
    return text;
}
