#include "main/Modes.h"

#include "data/ConsoleUserInterface.h"
#include "data/DatabaseChoice.h"
#include "data/HomeFolder.h"
#include "data/NewDatabase.h"
#include "data/TFSDM.h"
#include "main/SignalWatcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

static void printError(const QString &text)
{
    QTextStream(stderr) << "santral: " << text << Qt::endl;
}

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
    ConsoleUserInterface ui;
    HomeFolder home(HomeFolder::resolve(cl.home));
    QDir().mkpath(home.path());
    TFSDM sdm(home, &ui, cl.databaseArgs);
    if (Status s = sdm.start(); !s) {
        printError(s.error());
        return 1;
    }
    if (!cl.feed.isEmpty()) {
        printError(QStringLiteral("--feed: santral hattı işleme bu sürümde henüz yok."));
        return 2;
    }
    SignalWatcher watcher;
    QObject::connect(&watcher, &SignalWatcher::terminationRequested, qApp,
                     &QCoreApplication::quit);
    return QCoreApplication::exec();
}
