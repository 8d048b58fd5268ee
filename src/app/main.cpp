// Start-up: the application object, the main window, the message loop.
#include "app/TForm1.h"
#include "app/TForm2.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Application::SetTitle(QStringLiteral("Quelmora"));
    TForm1 form1;
    form1.FormCreate(&form1);
    TForm2 form2(&form1);  // the Options command makes its own instance each time
    form1.show();
    return app.exec();
}
