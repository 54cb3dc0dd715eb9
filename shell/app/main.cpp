// txshell entry point: the application object does the work and gives the exit status.
#include "app/txshell_app.h"

int main(int argc, char** argv) { return TxshellMain(argc, argv); }
