// qmr: the editor's listing and drawing code driven from the command line, on a hidden main
// window, so every result comes from the same code paths as the editor's own commands.
#include "Arguments.h"
#include "StandardStreams.h"

#include "app/TForm1.h"
#include "listing/ListingCheck.h"
#include "listing/ListingFile.h"
#include "listing/ObjFile.h"
#include "listing/Read.h"
#include "files/FileAccess.h"
#include "dialogs/PrintableText.h"
#include "dialogs/SaveMessages.h"
#include "files/PrivateFolder.h"
#include "view/FitView.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <unistd.h>

namespace {

// Looks up the command word in a table, prepares Qt to run without a display, and calls one
// function that parses its own arguments and returns the exit status. Commands that need the
// editor build a Session, which drives the hidden form and turns its message boxes into stderr
// lines and a failure flag. Options are parsed and checked before an input is read, so a usage
// error, thrown up to main, leaves files untouched. File access goes through the StandardStreams
// object that main creates before the command runs.
constexpr int ExitOk = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

// Messages name files and quote words from outside, which must not steer the terminal; the
// lines a message is made of stay lines.
QByteArray ForTerminal(const QString& text)
{
    QByteArrayList lines;
    // The split comes first so that PrintableText never sees a line break. Empty parts are kept:
    // "a\n\nb" comes back as three lines.
    for (const QString& line : text.split('\n')) {
        const QByteArray bytes = line.toUtf8();
        lines.append(PrintableText(bytes, bytes.size()));
    }
    return lines.join('\n');
}

const char* const UsageText =
    "usage: qmr convert IN OUT [--numbered]\n"
    "       qmr append BASE ADD OUT [--numbered]\n"
    "       qmr info IN\n"
    "       qmr check IN\n"
    "       qmr scan IN [--count N]\n"
    "       qmr render IN OUT.png [--width W] [--height H] [--view front|side|top]\n"
    "                  [--pitch RAD] [--yaw RAD] [--perspective] [--zoom Z] [--frame HALF]\n"
    "                  [--select-all] [--fit]\n"
    "       qmr --help\n"
    "\n"
    "  convert  load IN as Open does and save it to OUT as Save does; --numbered writes the\n"
    "           line-numbered listing, otherwise the plain one\n"
    "           IN or OUT ending in \".obj\" is read or written as Wavefront OBJ instead;\n"
    "           an OBJ coordinate beyond -1024 to 1024, which a listing cannot hold, is refused\n"
    "  append   load BASE, append ADD as the Append button does, save to OUT\n"
    "  info     print the vertex and face counts of IN after loading\n"
    "  check    explain how the editor reads the listing IN, line by line: its counts,\n"
    "           values that are not numbers or come from the wrong block, faces dropped or\n"
    "           collapsed, vertices removed, text left unread, and whether Save writes it back\n"
    "           unchanged; exit status 0 when it reads cleanly, 1 with findings\n"
    "  scan     print the first N values (default 64) the listing scanner reads from IN:\n"
    "           the value, then \"error\" and \"group\" when those flags are set\n"
    "  render   draw IN as the editor's view does (default 602 x 346, front view, parallel\n"
    "           projection, zoom 1, frame half edge 160) and write an RGB PNG; --fit sizes the\n"
    "           frame to the model and zooms to fill the picture with both\n"
    "\n"
    "  A file given as \"-\" is standard input (IN, BASE, ADD) or standard output (OUT, also\n"
    "  as /dev/stdout); it is always a listing, or the PNG of render. Standard input is read\n"
    "  whole, up to 64 MiB. Options may stand anywhere; after \"--\" every word is a file name,\n"
    "  so \"qmr info -- --x.b\" reads the file \"--x.b\". Names are used byte for byte.\n"
    "\n"
    "Message boxes are printed to stderr as \"CAPTION: TEXT\".\n"
    "Exit status: 0 done, 1 a load or save failed, 2 usage error.\n";

// Message boxes go to stderr and are answered OK; nothing else is ever asked.
class BatchPrompts : public PromptSeam {
public:
    // Both file dialogs answer false without showing anything. File names reach the form through
    // Session, which sets them on the dialog objects before it calls the form.
    bool RunOpenDialog(TOpenDialog&, QWidget*) override { return false; }
    bool RunSaveDialog(TSaveDialog&, QWidget*) override { return false; }
    int MessageBox(QWidget*, const QString& text, const QString& caption, int) override
    {
        Print(caption, text);
        return IDOK;
    }
    void InformationDialog(QWidget*, const QString& text, const QString& caption, const QString&) override
    {
        Print(caption, text);
    }
    int ShowModal(QDialog&) override { return 0; }
    void OpenUrl(const QUrl&) override {}
    void Beep() override {}

    // Set once and never cleared. After one error, each later Load or Save of the same Session
    // returns false too, even if that step itself went well.
    bool failed = false;

private:
    // The caption alone decides: one ending in " ERROR", such as "LOAD ERROR", marks the session
    // failed, while any other is printed and changes nothing.
    void Print(const QString& caption, const QString& text)
    {
        // A notice (a backup left behind) is told; only an error fails the command.
        failed = failed || caption.endsWith(QStringLiteral(" ERROR"));
        std::fprintf(stderr, "%s: %s\n", ForTerminal(caption).constData(), ForTerminal(text).constData());
    }
};

int IntegerOption(const Arguments& args, const std::string& name, int fallback, int low, int high)
{
    const auto text = args.Value(name);
    if (!text)
        return fallback;
    int value = 0;
    const auto result = std::from_chars(text->data(), text->data() + text->size(), value);
    // from_chars stops at the first character it cannot use, so the end pointer must be checked as
    // well: "12x" parses as 12 but is refused. An empty value, a leading space or plus sign, and a
    // number too large for int are refused too.
    if (result.ec != std::errc() || result.ptr != text->data() + text->size() || value < low || value > high)
        throw UsageError{name + " wants a whole number from " + std::to_string(low) + " to " +
                         std::to_string(high)};
    return value;
}

// An absent option gives nullopt rather than a default, so the caller can leave the form's own
// value alone.
std::optional<float> RealOption(const Arguments& args, const std::string& name, double low, double high)
{
    const auto text = args.Value(name);
    if (!text)
        return std::nullopt;
    double value = 0;
    const auto result = std::from_chars(text->data(), text->data() + text->size(), value);
    // from_chars accepts "nan" and "inf". NaN compares false with both bounds and would slip
    // through the range test, hence the isfinite check. For --zoom the refusal reads "--zoom wants
    // a number from 0.1 to 40".
    if (result.ec != std::errc() || result.ptr != text->data() + text->size() || !std::isfinite(value) ||
        value < low || value > high)
    {
        char range[64];
        std::snprintf(range, sizeof range, " wants a number from %g to %g", low, high);
        throw UsageError{name + range};
    }
    return static_cast<float>(value);
}

class Session {
public:
    // The prompts are installed once both members exist and removed in the destructor body, before
    // prompts_ is destroyed, so the global seam never points at a dead object. The form is
    // declared first and therefore destroyed last, after the seam is gone.
    Session() { SetPromptSeam(&prompts_); }
    ~Session() { SetPromptSeam(nullptr); }

    // Open (or Append, with append) as the editor does; false after a load error.
    bool Load(const TFileName& path, bool append = false)
    {
        form.OpenDialog1.FileName = path;
        // The sender argument selects the mode: ToolButton17 appends to what the form holds, null
        // opens. The outcome is read from the flag that the message boxes set.
        form.LoadFile(append ? form.ToolButton17 : nullptr);
        return !prompts_.failed;
    }
    // Save as the editor does once the document has a name; false after a save error.
    bool Save(const TFileName& path, bool numbered)
    {
        form.SaveDialog1.FileName = path;
        // The filter index carries the listing format, 2 for numbered and 1 for plain. It and the
        // name must be in place before the click handler runs, since that call passes neither.
        form.SaveDialog1.FilterIndex = numbered ? 2 : 1;
        form.FHasFileName = true;
        form.FileSaveClick(nullptr);
        return !prompts_.failed;
    }

    TForm1 form;

private:
    BatchPrompts prompts_;
};

// Only the ending counts, in any letter case: "A.OBJ" matches. "-" does not, which is why piped
// data is always taken as a listing.
bool IsObj(const TFileName& path) { return path.toLower().endsWith(".obj"); }

void PrintError(const QString& error) { std::fprintf(stderr, "%s\n", ForTerminal(error).constData()); }

int Convert(int argc, char** argv)
{
    // Parsing starts at argv[2], after the command word. The last argument demands exactly two
    // positionals, so indexing 0 and 1 below needs no check of its own.
    const Arguments args = Parse(argc, argv, 2, {}, {"--numbered"}, 2);
    const TFileName& in = args.positional[0];
    const TFileName& out = args.positional[1];
    if (IsObj(out) && args.Has("--numbered"))
        throw UsageError{"--numbered is for listings, not OBJ files"};
    Session session;
    QString error;
    // The two loaders report differently: ImportObjFile fills error, while Load has already
    // printed its message box and leaves error empty. The isEmpty test keeps a blank line off
    // stderr in the second case.
    if (IsObj(in) ? !ImportObjFile(session.form, in, error) : !session.Load(in)) {
        if (!error.isEmpty())
            PrintError(error);
        return ExitFailed;
    }
    if (IsObj(out)) {
        if (!ExportObjFile(session.form, out, error)) {
            PrintError(error);
            return ExitFailed;
        }
        return ExitOk;
    }
    return session.Save(out, args.Has("--numbered")) ? ExitOk : ExitFailed;
}

int Append(int argc, char** argv)
{
    const Arguments args = Parse(argc, argv, 2, {}, {"--numbered"}, 3);
    Session session;
    // The order matters and each step runs only if the one before succeeded: BASE fills the form,
    // ADD is appended to it, then the result is saved. A failed load therefore never writes OUT.
    if (!session.Load(args.positional[0]) || !session.Load(args.positional[1], true) ||
        !session.Save(args.positional[2], args.Has("--numbered")))
        return ExitFailed;
    return ExitOk;
}

int Info(int argc, char** argv)
{
    const Arguments args = Parse(argc, argv, 2, {}, {}, 1);
    Session session;
    if (!session.Load(args.positional[0]))
        return ExitFailed;
    std::printf("vertices %d\nfaces %d\n", session.form.FVertexCount, session.form.FFaceCount);
    return ExitOk;
}

int Check(int argc, char** argv)
{
    const Arguments args = Parse(argc, argv, 2, {}, {}, 1);
    // One read: the explanation and the load it explains see the same bytes.
    QByteArray bytes;
    // The read happens before a Session exists, so no message box can report a failure; the line
    // is printed here in the same "CAPTION: TEXT" form.
    if (!ReadListingFile(args.positional[0], bytes)) {
        std::fprintf(stderr, "LOAD ERROR: %s\n", QStringLiteral("読み込み失敗").toUtf8().constData());
        return ExitFailed;
    }
    Session session;
    session.form.OpenDialog1.FileName = args.positional[0];
    const ListingCheckReport report = ExplainListing(session.form, bytes);
    for (const QString& line : report.lines)
        std::printf("%s\n", line.toUtf8().constData());
    // Leftover backups are listed for information only. They do not add to findings, so they leave
    // the exit status as it is.
    for (const TFileName& backup : Files().LeftBackups(args.positional[0]))
        std::printf("backup left by a save cut off: %s\n", PrintableText(backup, backup.size()).constData());
    return report.findings == 0 ? ExitOk : ExitFailed;
}

int Scan(int argc, char** argv)
{
    const Arguments args = Parse(argc, argv, 2, {"--count"}, {}, 1);
    const int count = IntegerOption(args, "--count", 64, 0, 100'000'000);
    QByteArray bytes;
    if (!ReadListingFile(args.positional[0], bytes)) {
        std::fprintf(stderr, "LOAD ERROR: %s\n", QStringLiteral("読み込み失敗").toUtf8().constData());
        return ExitFailed;
    }
    // The text the loader scans: the file up to its first NUL byte.
    const QByteArray text = ListingText(bytes);
    Read scanner;
    // The view points into text, a named local that stays alive for the whole loop.
    scanner.SetText(std::string_view(text.constData(), static_cast<size_t>(text.size())));
    for (int i = 0; i < count; ++i) {
        const float value = scanner.Next(false);
        // The flags are read after Next has returned, so they belong to the value on the same
        // line. Nine significant digits are enough to restore a float exactly: 0.1f prints as
        // 0.100000001.
        std::printf("%.9g%s%s\n", static_cast<double>(value), scanner.FError ? " error" : "",
                    scanner.FGroupEnd ? " group" : "");
    }
    return ExitOk;
}

int Render(int argc, char** argv)
{
    const Arguments args =
        Parse(argc, argv, 2, {"--width", "--height", "--view", "--pitch", "--yaw", "--zoom", "--frame"},
              {"--perspective", "--select-all", "--fit"}, 2);
    const int width = IntegerOption(args, "--width", 602, 1, 8192);
    const int height = IntegerOption(args, "--height", 346, 1, 8192);
    const std::string view = args.Value("--view").value_or("front");
    if (view != "front" && view != "side" && view != "top")
        throw UsageError{"--view wants front, side or top"};
    const auto pitch = RealOption(args, "--pitch", -1e6, 1e6);
    const auto yaw = RealOption(args, "--yaw", -1e6, 1e6);
    const auto zoom = RealOption(args, "--zoom", 0.1, 40.0);
    const int frame = IntegerOption(args, "--frame", 160, 0, 176);  // 160: the editor's own start value

    Session session;
    TForm1& form = session.form;
    if (!session.Load(args.positional[0]))
        return ExitFailed;
    // The window is never shown, so no layout changes this size again.
    form.PaintBox1->resize(width, height);
    // The view is chosen before the angles, so an explicit --pitch or --yaw replaces whatever the
    // button's handler set. Giving only one of them keeps the view's value for the other.
    if (view == "front")
        form.ToolButton3Click(form.ToolButton3);
    else if (view == "side")
        form.ToolButton7Click(form.ToolButton7);
    else
        form.ToolButton8Click(form.ToolButton8);
    if (pitch)
        form.FPitch = *pitch;
    if (yaw)
        form.FYaw = *yaw;
    if (args.Has("--perspective"))
        form.FParallel = false;
    if (zoom)
        form.FScale = *zoom;
    form.FFrameHalf = frame;
    if (args.Has("--select-all"))
        form.SelectAll1Click(form.SelectAll1);
    // Runs after --zoom and --frame are applied, so with --fit the fitted frame and zoom are the
    // ones drawn.
    if (args.Has("--fit"))
        FitViewToModel(form);
    // Must follow all the settings above and precede Screen(), whose picture is what gets saved.
    form.Redraw();
    // The PNG is written as listings are: atomically, never onto a special file, "-" to stdout.
    const QImage image = form.PaintBox1->Screen().convertToFormat(QImage::Format_RGB888);
    QByteArray png;
    QBuffer buffer(&png);
    // The picture is encoded in memory first, so a failed encoding never reaches the output file.
    const bool encoded = buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG");
    if (!encoded || !Files().WriteWhole(args.positional[1], [&png] { return png; })) {
        // After a failed encoding WriteWhole was not called, and LastSaveNote would not be about
        // this picture; an empty note is used instead.
        const SaveNote note = encoded ? Files().LastSaveNote() : SaveNote();
        std::fprintf(stderr, "SAVE ERROR: %s\n", ForTerminal(SaveErrorText(note)).constData());
        return ExitFailed;
    }
    // The PNG is already written at this point, so a note about a backup is printed but the
    // command still succeeds. Output to standard output has an empty note.
    if (const QString left = SavedWithNoteText(Files().LastSaveNote()); !left.isEmpty())
        std::fprintf(stderr, "%s: %s\n", ForTerminal(BackupLeftCaption()).constData(), ForTerminal(left).constData());
    return ExitOk;
}

// Qt's own warnings would mix with the message boxes on stderr; only real trouble is shown.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "qmr: %s\n", ForTerminal(message).constData());
}

// Without a session's runtime folder (under sudo or cron), Qt wants one anyway: qmr makes its
// own in the temporary folder, which anyone may write, so one that someone else made or linked
// there is refused rather than used or repaired.
bool PrepareHeadlessPlatform()
{
    // A platform chosen by the user is kept; "offscreen" is only the fallback. Both variables have
    // to be set before QApplication is constructed, because Qt reads them while starting.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return true;
    // The effective user id keeps users apart in the shared folder: with id 1000 and /tmp the name
    // is "/tmp/qmr-runtime-1000".
    const TFileName runtime = FileNameFromQt(QDir::tempPath()) + "/qmr-runtime-" + QByteArray::number(geteuid());
    if (!OpenPrivateFolder(runtime).IsOpen()) {
        std::fprintf(stderr, "qmr: %s is not a folder of this user's alone (mode 0700); remove it or set XDG_RUNTIME_DIR\n",
                     PrintableText(runtime, runtime.size()).constData());
        return false;
    }
    qputenv("XDG_RUNTIME_DIR", runtime);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    // Answered before any Qt setup, so help works even where the platform cannot be prepared. A
    // --help after a command word arrives as HelpRequested from Parse instead.
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(UsageText, stdout);
        return ExitOk;
    }
    const std::map<std::string, int (*)(int, char**)> commands = {
        {"convert", Convert}, {"append", Append}, {"info", Info}, {"check", Check}, {"scan", Scan}, {"render", Render}};
    // Without a command word argv[1] is null and must not be turned into a string key, so the
    // lookup is skipped and end() stands for both "no command" and "unknown command".
    const auto command = argc >= 2 ? commands.find(argv[1]) : commands.end();
    if (command == commands.end()) {
        std::fprintf(stderr, "qmr: %s\n%s", argc >= 2 ? "unknown command" : "no command", UsageText);
        return ExitUsage;
    }

    if (!PrepareHeadlessPlatform())
        return ExitFailed;
    // Installed before QApplication so that messages from Qt's startup are filtered as well.
    qInstallMessageHandler(QuietMessages);
    // Qt sees only the program name, so file names that look like Qt options stay ours.
    int qtArgc = 1;
    // QApplication keeps references to these two, so they are declared before app and outlive it.
    char* qtArgv[] = {argv[0], nullptr};
    QApplication app(qtArgc, qtArgv);
    // Has to come after QApplication, whose constructor sets the locale from the environment on
    // Unix and would undo an earlier call.
    std::setlocale(LC_NUMERIC, "C");  // printf's "%.9g" always with "."
    Application::SetTitle(QStringLiteral("Quelmora"));
    // Lives in main, outside the command, so it outlasts the Session and the form that a command
    // creates.
    StandardStreams streams;
    try {
        return command->second(argc, argv);
    } catch (const HelpRequested&) {
        std::fputs(UsageText, stdout);
        return ExitOk;
    } catch (const UsageError& error) {
        // The reason may quote a word from the command line, so it is made printable first. Usage
        // goes to stderr here but to stdout for requested help, which keeps an error out of a
        // pipe.
        const QByteArray reason = PrintableText(error.reason, qsizetype(error.reason.size()));
        std::fprintf(stderr, "qmr: %s\n%s", reason.constData(), UsageText);
        return ExitUsage;
    }
}
