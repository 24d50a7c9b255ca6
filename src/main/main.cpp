#include "main/CommandLine.h"
#include "main/Modes.h"
#include "main/ProgramInfo.h"
#include "main/ui/DesktopMode.h"
#include "main/ui/ReportMode.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>

#include <memory>

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine cl = CommandLine::parse(arguments);

    // Only the desktop program needs a display.
    std::unique_ptr<QCoreApplication> app;
    // The demo runs as the capture service where no window can be shown.
    const bool windows = cl.error.isEmpty()
                         && (cl.mode == CommandLine::Mode::Desktop
                             || (cl.mode == CommandLine::Mode::Demo && displayAvailable()));
    if (windows)
        app = std::make_unique<QApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(ProgramInfo::ApplicationTitle);
    QCoreApplication::setApplicationVersion(QStringLiteral(SANTRAL_VERSION));

    if (!cl.error.isEmpty()) {
        QTextStream(stderr) << "santral: " << cl.error << "\n\n" << CommandLine::usage();
        return 2;
    }
    switch (cl.mode) {
    case CommandLine::Mode::Help:
        QTextStream(stdout) << CommandLine::usage();
        return 0;
    case CommandLine::Mode::Version:
        QTextStream(stdout) << "santral " << SANTRAL_VERSION << Qt::endl;
        return 0;
    case CommandLine::Mode::NewDatabase:
        return runNewDatabase(cl);
    case CommandLine::Mode::Headless:
        return runHeadless(cl);
    case CommandLine::Mode::Report:
        app.reset(); // the report makes the application it needs
        return runReport(cl, argc, argv);
    case CommandLine::Mode::Demo:
        return runDemo(cl, windows, runDesktop);
    case CommandLine::Mode::Desktop:
        break;
    }
    return runDesktop(cl);
}
