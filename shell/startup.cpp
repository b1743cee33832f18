/*
 * Starts the editor: it applies the skin, fills MainWindowOptions from the running program,
 * creates the main window around a Tamsel control and runs the event loop.
 */
#include "shell/startup.h"

#include "component/interface/tamsel.h"
#include "shell/main_window.h"
#include "shell/skin.h"

#include <QApplication>
#include <QStandardPaths>

namespace lanmo {

int RunEditor(QApplication& app)
{
    ApplySkin(app);

    MainWindowOptions options;
    options.paths = ShellPaths::ForRunningProgram();
    // mid(1) drops the program name and keeps only the user's arguments.
    options.arguments = app.arguments().mid(1);
    options.dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    options.programPath = QCoreApplication::applicationFilePath();
    options.refreshAssociationCaches = true;

    MainWindow window(std::make_unique<Tamsel>(), options);
    QObject::connect(&window, &MainWindow::exitRequested, &app, &QCoreApplication::quit);
    // When Create fails the event loop never starts and the exit code is 1.
    if (!window.Create())
        return 1;
    return app.exec();
}

} // namespace lanmo
