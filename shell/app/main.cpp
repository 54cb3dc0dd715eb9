// txshell entry point. The simulation jobs behind these switches are wired in as the
// engine gains them; today the program only explains how it is called.
#include <cstdio>

namespace {

const char kUsage[] =
    "usage: txshell [switches] [file ...]\n"
    "  -batchmode            run without a window and exit when done\n"
    "  -batch <file>         run a batch command file\n"
    "  -appname <name>       name used for settings and the single-instance lock\n"
    "  -mch <file>           machine-definition file\n"
    "  -tol <file>           tool file\n"
    "  -ncf <file>           NC program\n"
    "  -prjf <file>          project file\n"
    "  -testf <file>         regression-test list\n"
    "  -asciistl | -binarystl  form of exported STL files\n";

} // namespace

int main()
{
    std::fputs(kUsage, stdout);
    return 0;
}
