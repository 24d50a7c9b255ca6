#include "data/Clock.h"
#include "main/CommandLine.h"
#include "main/Modes.h"
#include "main/ProgramInfo.h"
#include "main/ui/DesktopMode.h"
#include "main/ui/ReportMode.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <memory>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Whether the window system can be opened, tried by making the platform in a child process
// first: when it cannot, Qt ends the program on the spot with a core dump, before we could
// say anything or run without windows.
bool windowSystemOpens(int argc, char **argv)
{
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
        return true; // no way to try first: the platform itself decides, as before
    if (child == 0) {
        prctl(PR_SET_DUMPABLE, 0); // the failure being tried for leaves no core file
        // The parent says what is wrong in its own words.
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &) {
            if (type == QtFatalMsg)
                _exit(1);
        });
        QGuiApplication probe(argc, argv);
        _exit(0);
    }
    // A display that never answers (a remote host gone) counts as one that cannot be opened.
    constexpr int kWaitMs = 20000;
    constexpr int kStepMs = 20;
    int status = 0;
    for (int waited = 0; waited < kWaitMs; waited += kStepMs) {
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (done < 0 && errno != EINTR)
            return true;
        usleep(kStepMs * 1000);
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return false;
}

// The display that was tried, as the person set it, for the message.
QString displayName()
{
    const auto setting = [](const char *name) {
        return QStringLiteral("%1=\"%2\"").arg(QLatin1String(name), qEnvironmentVariable(name));
    };
    const QString display = qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
                                ? setting("DISPLAY")
                                : setting("WAYLAND_DISPLAY");
    return qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
               ? display
               : setting("QT_QPA_PLATFORM") + QStringLiteral(", ") + display;
}

} // namespace

int main(int argc, char **argv)
{
    nameLocalTimeZone(); // before any thread reads the environment
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine cl = CommandLine::parse(arguments);

    // Only the desktop program needs a display.
    std::unique_ptr<QCoreApplication> app;
    const bool wantsWindows = cl.error.isEmpty()
                              && (cl.mode == CommandLine::Mode::Desktop
                                  || cl.mode == CommandLine::Mode::Demo);
    const bool windows = wantsWindows && displayAvailable() && windowSystemOpens(argc, argv);
    if (cl.mode == CommandLine::Mode::Desktop && wantsWindows && !windows) {
        QTextStream(stderr) << "santral: Ekran açılamadı (" << displayName()
                            << "); program pencerelerini gösteremiyor. Ekranı olan bir oturumda "
                               "başlatın ya da yakalama hizmeti olarak pencere olmadan "
                               "çalıştırın: santral --headless [VERİTABANI]"
                            << Qt::endl;
        return 1;
    }
    if (cl.mode == CommandLine::Mode::Demo && wantsWindows && !windows)
        // The demo runs as the capture service where no window can be shown.
        QTextStream(stderr) << "santral: Ekran açılamadı (" << displayName()
                            << "); deneme pencere olmadan, yakalama hizmeti olarak çalışıyor."
                            << Qt::endl;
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
    case CommandLine::Mode::Reprice:
        return runReprice(cl);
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
