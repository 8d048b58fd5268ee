// qmr's command line after the command word: positional arguments and --options, parsed by
// QCommandLineParser. Words keep their bytes (file names need not be UTF-8); "--" ends the
// options, so a file named "--x.b" can be given after it.
#pragma once

#include "files/FileName.h"

#include <optional>
#include <string>
#include <vector>

struct UsageError {
    std::string reason;
};
struct HelpRequested {};

struct Arguments {
    std::vector<TFileName> positional;
    std::vector<std::pair<std::string, std::string>> values;  // options that take a value
    std::vector<std::string> flags;                            // options without one

    bool Has(const std::string& flag) const;
    std::optional<std::string> Value(const std::string& name) const;
};

// Parses argv[first...] with the given --options; throws HelpRequested for --help or -h, and
// UsageError for an unknown option, a missing value or a positional count other than
// positionalCount.
Arguments Parse(int argc, char** argv, int first, const std::vector<std::string>& valueOptions,
                const std::vector<std::string>& flagOptions, size_t positionalCount);
