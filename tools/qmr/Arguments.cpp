// qmr's option parsing on QCommandLineParser.
#include "Arguments.h"

#include <QCommandLineParser>

#include <algorithm>

namespace {

// Expects the dashes to be there: the first two characters are dropped unchecked, and the parser
// wants bare names.
QString OptionName(const std::string& option)  // "--count" -> "count"
{
    return QString::fromStdString(option.substr(2));
}

// The word the user typed for an option the parser did not know, dashes and all.
std::string TypedWord(const QStringList& words, const QString& name)
{
    // The parser reports the bare name, so the words are searched for the spelling to quote back.
    // For the unknown name "bogus", "-bogus" is quoted as "-bogus" and "--bogus=3" as "--bogus",
    // since the text from "=" on is cut before comparing.
    for (const QString& word : words) {
        const QString bare = word.section('=', 0, 0);
        if (bare == QStringLiteral("-") + name || bare == QStringLiteral("--") + name)
            return bare.toLatin1().toStdString();
    }
    return "--" + name.toLatin1().toStdString();
}

// Called after a failed parse. An unknown option is reported first, then a missing value. The
// words start with "qmr", so constLast() has an element even when the user typed nothing after the
// command.
std::string ParseError(const QCommandLineParser& parser, const QStringList& words,
                       const std::vector<std::string>& valueOptions)
{
    if (!parser.unknownOptionNames().isEmpty())
        return "unknown option " + TypedWord(words, parser.unknownOptionNames().constFirst());
    // The parser's other refusals: a value option last, without its value, or a flag given one.
    for (const std::string& option : valueOptions)
        if (words.constLast() == QString::fromStdString(option))
            return option + " needs a value";
    return parser.errorText().toStdString();
}

}  // namespace

// Flags are stored as spelled in Parse's flagOptions, dashes included, so ask for "--numbered",
// not "numbered".
bool Arguments::Has(const std::string& flag) const
{
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

// An absent option gives nullopt, while one typed as "--view=" gives an empty string, which
// callers must judge themselves.
std::optional<std::string> Arguments::Value(const std::string& name) const
{
    for (const auto& [option, value] : values)
        if (option == name)
            return value;
    return std::nullopt;
}

Arguments Parse(int argc, char** argv, int first, const std::vector<std::string>& valueOptions,
                const std::vector<std::string>& flagOptions, size_t positionalCount)
{
    QCommandLineParser parser;
    // Makes "-count" mean the same as "--count"; by default Qt would read it as the short options
    // c, o, u, n and t.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}));
    for (const std::string& option : valueOptions)
        parser.addOption(QCommandLineOption(OptionName(option), QString(), QStringLiteral("value")));
    for (const std::string& option : flagOptions)
        parser.addOption(QCommandLineOption(OptionName(option)));

    // Latin-1 maps every byte to one character and back, so no name loses a byte on the way.
    QStringList words{QStringLiteral("qmr")};
    for (int i = first; i < argc; ++i)
        words << QString::fromLatin1(argv[i]);
    // parse() skips the first word as the program name, hence "qmr" in front. Unlike process(), it
    // neither prints nor exits, so main keeps control of the messages and the exit status.
    if (!parser.parse(words))
        throw UsageError{ParseError(parser, words, valueOptions)};

    // Tested before the positional count, so "qmr info --help" shows the help although IN is
    // missing.
    if (parser.isSet(QStringLiteral("help")))
        throw HelpRequested{};
    Arguments args;
    for (const std::string& option : flagOptions)
        if (parser.isSet(OptionName(option)))
            args.flags.push_back(option);
    // value() gives the last value when an option is repeated: "--count 3 --count 5" stores one
    // entry, "5".
    for (const std::string& option : valueOptions)
        if (parser.isSet(OptionName(option)))
            args.values.emplace_back(option, parser.value(OptionName(option)).toLatin1().toStdString());
    for (const QString& word : parser.positionalArguments())
        args.positional.push_back(word.toLatin1());
    if (args.positional.size() != positionalCount)
        throw UsageError{"wrong number of arguments"};
    return args;
}
