// The lanmo tool: runs the document component without a display.
#include "tools/lanmo_cli.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("lanmo %s\n", LANMO_VERSION);
        return 0;
    }
    // Help and usage errors need no application at all.
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)
        return lanmo::RunLanmoTool(argc, argv, stdout, stderr);
    // Only the tool's own one line goes to stderr, not the platform's notes.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    // The script command drives a real page view: a widget application.
    QApplication app(qtArgc, argv);
    return lanmo::RunLanmoTool(argc, argv, stdout, stderr);
}
