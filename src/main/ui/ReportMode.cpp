/*
 * Runs one report definition with no window. It checks the output format, makes the application
 * object that format needs and starts the data module on the chosen home folder and database.
 * ScheduledReport then writes the file, with PDF pages laid out by ReportPdf under the stored
 * print settings. The exit code is 2 for an unknown format, 1 for a start or run failure and 0 on
 * success.
 */
#include "main/ui/ReportMode.h"

#include "data/ConsoleUserInterface.h"
#include "data/HomeFolder.h"
#include "data/TFSDM.h"
#include "main/CommandLine.h"
#include "main/ProgramInfo.h"
#include "reports/PrintSettings.h"
#include "reports/ScheduledReport.h"
#include "reports/ui/ReportPdf.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

#include <memory>

namespace {

// Prints the failure to standard error after the program's name and gives exit code 1.
int fail(const QString &text)
{
    QTextStream(stderr) << "santral: " << text << Qt::endl;
    return 1;
}

} // namespace

int runReport(const CommandLine &cl, int &argc, char **argv)
{
    const std::optional<ScheduledReport::Format> format
        = ScheduledReport::formatOf(cl.reportFormat, cl.reportOutput);
    if (!format) {
        QTextStream(stderr) << "santral: --format txt, xlsx, xml ya da pdf olmalıdır: "
                            << cl.reportFormat << Qt::endl;
        return 2;
    }

    // Pages need fonts, which only a GUI application has; a timer job has no display.
    std::unique_ptr<QCoreApplication> app;
    if (*format == ScheduledReport::Format::Pdf) {
        // A platform the caller has already named is kept; only an unset one becomes offscreen.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(ProgramInfo::ApplicationTitle);

    ConsoleUserInterface ui;
    HomeFolder home(HomeFolder::resolve(cl.home));
    // The home folder is made if it is missing, before the data module opens anything in it.
    QDir().mkpath(home.path());
    TFSDM sdm(home, &ui, cl.databaseArgs);
    if (Status s = sdm.start(); !s)
        return fail(s.error());

    const PrintSettings printSettings = PrintSettings::read(sdm.params());
    auto writePdf
        = [&printSettings](const QString &path, const QStringList &lines, const QString &title) {
              return ReportPdf::write(path, lines, title, printSettings);
          };
    if (Status s
        = ScheduledReport::run(sdm, cl.reportDefinition, cl.reportOutput, *format, writePdf);
        !s)
        return fail(s.error());
    return 0;
}
