// txshell entry point: the application object does the work and gives the exit status.
// Built with Qt the program can open a window; otherwise it is headless only.
#include "app/txshell_app.h"

#ifdef TX_HAVE_QT
#include "mfc/qt/qt_backend.h"

namespace {

std::unique_ptr<Backend> makeQtBackend(int argc, const char* const* argv, std::string* error)
{
    return TxQtBackend::Create(argc, argv, error);
}

} // namespace

int main(int argc, char** argv) { return TxshellMain(argc, argv, makeQtBackend); }
#else
int main(int argc, char** argv) { return TxshellMain(argc, argv); }
#endif
