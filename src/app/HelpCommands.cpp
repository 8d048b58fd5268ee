// Application shell: the Help menu.
#include "app/TForm1.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

// The page beside the executable opens in the desktop's browser; a missing page is the
// browser's to report.
void TForm1::HelpContentsClick(QObject*)
{
    const QString folder = QFileInfo(Application::ExeName()).absolutePath();
    Prompts().OpenUrl(QUrl::fromLocalFile(folder + QStringLiteral("/help/index.html")));
}

void TForm1::HelpAboutClick(QObject*)
{
    Prompts().InformationDialog(this, Application::Title() + QStringLiteral(" Ver 0.40"),
                                Application::Title(), QStringLiteral("OK"));
}
