// The program's command line as the system gave it: bytes, with "--" ending the options.
//
// Qt takes its own options (-style, -reverse, -platform, ...) wherever they stand, so only the
// words before the first "--" are shown to it; every word after "--" is the program's own,
// however it looks. Of the words before "--", those Qt does not take are the program's too.
#pragma once

#include "files/FileName.h"

#include <vector>

class TCommandLine {
public:
    TCommandLine(int argc, char** argv);

    // For the application object, which may remove its options from them; they must live as
    // long as it does.
    int& QtArgc() { return qtArgc_; }
    char** QtArgv() { return qtArgv_.data(); }

    // The program's arguments once the application object has taken its own: those Qt left
    // before "--", then those after it.
    std::vector<TFileName> ProgramArguments() const;

private:
    std::vector<char*> qtArgv_;
    int qtArgc_ = 0;
    std::vector<TFileName> afterOptions_;
};

// The program's own arguments, kept for the window that opens the first one.
void SetProgramArguments(std::vector<TFileName> arguments);
// Argument index (1-based, as the command line counts them); empty when there is none.
TFileName ProgramArgument(int index);
