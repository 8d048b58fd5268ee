// Start-up: the application object, the main window, the message loop.
#include "app/InterfaceFont.h"
#include "app/TForm1.h"
#include "app/TForm2.h"
#include "app/ToolIcons.h"
#include "app/CommandLine.h"
#include "dialogs/DesktopIndependence.h"
#include "dialogs/QtLanguage.h"
#include "dialogs/QtPrompts.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>

namespace {

// An exception escaping an event handler is shown, and the program carries on.
class TApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            ShowException(e.what());
        } catch (...) {
            ShowException("unknown exception");
        }
        return false;
    }

    static void ShowException(const char* what)
    {
        QMessageBox::critical(QApplication::activeWindow(), Application::Title(),
                              QString::fromLocal8Bit(what));
    }
};

}  // namespace

// Usage: quelmora [QT-OPTION...] [FILE]   or   quelmora [QT-OPTION...] -- FILE
// Qt's options (-style, -reverse, ...) are taken before "--" wherever they stand, so a file
// whose name looks like one of them is named after "--" (or as ./-reverse).
int main(int argc, char* argv[])
{
    TCommandLine commandLine(argc, argv);
    KeepDesktopToolkitsOut();
    TApplication app(commandLine.QtArgc(), commandLine.QtArgv());
    SetProgramArguments(commandLine.ProgramArguments());
    QtPrompts prompts;  // a person answers the prompts
    SetPromptSeam(&prompts);
    TQtLanguage japanese;  // the standard dialogs and message box buttons speak the interface's language
    try {
        // The display name stays unset, so captions reach the window manager as written.
        Application::SetTitle(QStringLiteral("Quelmora"));
        QApplication::setWindowIcon(ProgramIcon());
        QApplication::setFont(InterfaceFont());  // message boxes, file dialogs and tool tips too
        TForm1 form1;
        form1.FormCreate(&form1);
        TForm2 form2(&form1);  // the Options command makes its own instance each time
        form1.show();
        app.exec();
    } catch (const std::exception& e) {
        TApplication::ShowException(e.what());
    } catch (...) {
        TApplication::ShowException("unknown exception");
    }
    return 0;
}
