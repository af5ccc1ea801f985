/*
 * Passes the command line to RunPelmaret and returns its result as the exit status.
 */
#include "app/MainWindow.h"

int main(int argc, char** argv) { return RunPelmaret(argc, argv); }
