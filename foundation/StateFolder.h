// The program's folder for state that outlives a run: $XDG_STATE_HOME/pelmaret
// when XDG_STATE_HOME is an absolute path, else ~/.local/state/pelmaret.
#pragma once

#include <string>

// Empty when neither XDG_STATE_HOME nor HOME says where it is.
std::string StateFolder();
