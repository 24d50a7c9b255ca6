#include "main/Modes.h"

#include "data/ConsoleUserInterface.h"
#include "data/DatabaseChoice.h"
#include "data/HomeFolder.h"
#include "data/NewDatabase.h"
#include "data/TFSDM.h"
#include "main/SignalWatcher.h"
#include "pipeline/PortSettingsStore.h"
#include "pipeline/SerialIntake.h"
#include "pipeline/TFDM.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

static void printError(const QString &text)
{
    QTextStream(stderr) << "santral: " << text << Qt::endl;
}

static int feed(TFDM &dm, const QString &path);
static int capture(TFSDM &sdm, TFDM &dm, UserInterface &ui);

int runNewDatabase(const CommandLine &cl)
{
    ConnectionSettings s;
    if (cl.databaseArgs.size() == 1) {
        s.engine = Dialect::Engine::Sqlite;
        s.filePath = QFileInfo(cl.databaseArgs[0]).absoluteFilePath();
    } else {
        s.engine = Dialect::Engine::Postgres;
        s.databaseName = cl.databaseArgs[0];
        splitHostPort(cl.databaseArgs[1], &s.host, &s.port);
        s.login = cl.databaseArgs[2];
        s.password = cl.databaseArgs[3] == QLatin1String("-") ? QString() : cl.databaseArgs[3];
    }
    if (Status st = createNewDatabase(s); !st) {
        printError(st.error());
        return 1;
    }
    QTextStream(stdout) << "Boş veritabanı yaratıldı: "
                        << (s.engine == Dialect::Engine::Sqlite ? s.filePath : s.databaseName)
                        << Qt::endl;
    return 0;
}

int runHeadless(const CommandLine &cl)
{
    // From the first moment, so a stop during start-up still closes the program cleanly.
    SignalWatcher watcher;
    QObject::connect(&watcher, &SignalWatcher::terminationRequested, qApp,
                     &QCoreApplication::quit);
    ConsoleUserInterface ui;
    HomeFolder home(HomeFolder::resolve(cl.home));
    QDir().mkpath(home.path());
    TFSDM sdm(home, &ui, cl.databaseArgs);
    if (Status s = sdm.start(); !s) {
        printError(s.error());
        return 1;
    }
    TFDM dm(sdm);
    QTextStream out(stdout);
    QObject::connect(&dm.display(), &LiveDisplay::lineAppended,
                     [&out](const QString &line) { out << line << Qt::endl; });
    if (Status s = dm.start(); !s) {
        printError(s.error());
        return 1;
    }
    if (!cl.feed.isEmpty())
        return feed(dm, cl.feed);
    return capture(sdm, dm, ui);
}

static int feed(TFDM &dm, const QString &path)
{
    QFile input;
    const bool ok = path == QLatin1String("-") ? input.open(stdin, QIODevice::ReadOnly)
                                               : (input.setFileName(path),
                                                  input.open(QIODevice::ReadOnly));
    if (!ok) {
        printError(QStringLiteral("Dosya okunamadı: %1 (%2)").arg(path, input.errorString()));
        return 1;
    }
    // Chunks of the size a serial port delivers at once.
    constexpr qint64 kChunk = 2048;
    while (true) {
        const QByteArray chunk = input.read(kChunk);
        if (chunk.isEmpty())
            break;
        dm.linePass().ComPortRxFlag(chunk);
    }
    return 0;
}

static int capture(TFSDM &sdm, TFDM &dm, UserInterface &ui)
{
    PortSettingsStore portStore(&sdm.params(), &ui);
    SerialIntake intake(&portStore, &ui);
    if (Status s = intake.LoadPortSettings(); s)
        dm.linePass().setLineEnd(portStore.LineEnd());
    intake.setChunkHandler([&dm](const QByteArray &chunk) { dm.linePass().ComPortRxFlag(chunk); });
    if (dm.linePass().readsPort())
        intake.open(); // a port that fails to open is retried by the intake itself
    const int code = QCoreApplication::exec();
    intake.SavePortSettings();
    intake.close();
    return code;
}
