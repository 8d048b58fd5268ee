// Splitting the command line between Qt and the program, at "--".
#include "app/CommandLine.h"

#include <cstring>

namespace {

std::vector<TFileName> programArguments;

}  // namespace

TCommandLine::TCommandLine(int argc, char** argv)
{
    int i = 0;
    // Testing i == 0 first keeps the program name for Qt even when it is itself "--".
    for (; i < argc && (i == 0 || std::strcmp(argv[i], "--") != 0); ++i)
        qtArgv_.push_back(argv[i]);
    // Counted before the null terminator is added, as argc must not include it.
    qtArgc_ = static_cast<int>(qtArgv_.size());
    qtArgv_.push_back(nullptr);
    // Steps over "--"; without one, i is already argc and nothing is added. For "prog a -- -b",
    // qtArgc_ is 2 and only "-b" lands here.
    for (++i; i < argc; ++i)
        afterOptions_.emplace_back(argv[i]);
}

std::vector<TFileName> TCommandLine::ProgramArguments() const
{
    std::vector<TFileName> arguments;
    // Qt lowers qtArgc_ as it removes its options, so the count, not the vector's size, bounds
    // this.
    for (int i = 1; i < qtArgc_; ++i)
        arguments.emplace_back(qtArgv_[static_cast<size_t>(i)]);
    arguments.insert(arguments.end(), afterOptions_.begin(), afterOptions_.end());
    return arguments;
}

void SetProgramArguments(std::vector<TFileName> arguments)
{
    programArguments = std::move(arguments);
}

TFileName ProgramArgument(int index)
{
    if (index < 1 || static_cast<size_t>(index) > programArguments.size())
        return {};
    return programArguments[static_cast<size_t>(index) - 1];
}
