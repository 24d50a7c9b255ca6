#include "main/Modes.h"

#include "data/ConsoleUserInterface.h"
#include "data/DatabaseChoice.h"
#include "data/HomeFolder.h"
#include "data/NewDatabase.h"
#include "data/TFSDM.h"
#include "main/DemoFeed.h"
#include "main/DemoHome.h"
#include "main/FeedInput.h"
#include "main/SignalWatcher.h"
#include "pipeline/CallSources.h"
#include "pipeline/Repricing.h"
#include "pipeline/TFDM.h"
#include "pms/PmsLink.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <utility>

#include <unistd.h>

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

int runReprice(const CommandLine &cl)
{
    ConsoleUserInterface ui;
    HomeFolder home(HomeFolder::resolve(cl.home));
    QDir().mkpath(home.path());
    TFSDM sdm(home, &ui, cl.databaseArgs);
    if (Status s = sdm.start(); !s) {
        printError(s.error());
        return 1;
    }
    const Result<Repricing::Outcome> done = Repricing(sdm).run(cl.repriceFrom, cl.repriceTo);
    if (!done) {
        printError(done.error());
        return 1;
    }
    QTextStream(stdout) << Repricing::summary(*done) << Qt::endl;
    return done->cancelled ? 1 : 0;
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
    // Alerts with a syslog level first, which journald takes for the entry's priority.
    QObject::connect(&dm.alarms(), &AlarmStep::raised, [](const RaisedAlarm &a) {
        const int level = a.priority <= 1 ? 2 : a.priority == 2 ? 4 : 5;
        QTextStream(stderr) << '<' << level << ">ALARM " << a.rule << " öncelik " << a.priority
                            << ": " << a.text << Qt::endl;
    });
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

// A rejected-lines file fed again: its lines are stored as calls once more, and the file is
// set aside first, so that lines refused again start a new one.
static int refeedRejected(TFDM &dm, const QString &path, const QByteArray &text)
{
    if (QFile::exists(path)) {
        const QString aside = path + QStringLiteral(".")
                              + QDateTime::currentDateTime().toString(QStringLiteral(
                                  "yyyyMMdd-HHmmss"));
        if (!QFile::rename(path, aside)) {
            printError(QStringLiteral("Dosya kenara alınamadı: %1").arg(path));
            return 1;
        }
    }
    dm.lineStore().refeed(LineSpool::rejectedLines(text));
    return 0;
}

// Lines whose database was out of reach are stored as soon as it answers again; the feed
// ends when none waits. A stop (SIGINT, SIGTERM) ends it at once, leaving the waiting lines
// in the spool for the next start, and then it fails, as it does when another program holds
// the workstation: lines examined but not stored must not look like a finished feed.
static int finishFeed(LineStore &store, int code, bool inputEnded)
{
    if (!store.refusal().isEmpty()) {
        printError(store.refusal());
        return 1;
    }
    if (store.waiting() > 0) {
        printError(QStringLiteral("%1; bekleyen satırlar dosyasında kalıyor, bir sonraki "
                                  "başlangıçta yazılacak: %2")
                       .arg(store.waitingText(),
                            store.spool() ? store.spool()->path() : QString()));
        return 1;
    }
    if (code == 0 && !inputEnded)
        printError(QStringLiteral("Besleme durduruldu; okunan satırların hepsi veritabanında."));
    return code;
}

// The records the feed made for the hotel system go out before the program ends, as far as
// the link allows within "PMS" / "Bekleme (sn)"; what is left waits in its table for the next
// run, so the feed has not failed.
static void waitForPms(TFDM &dm)
{
    PmsLink *pms = dm.pms();
    if (!pms)
        return;
    pms->pump();
    if (pms->waiting() > 0) {
        QEventLoop loop;
        QObject::connect(pms, &PmsLink::waitingChanged, &loop, [&loop](int count) {
            if (count == 0)
                loop.quit();
        });
        QTimer::singleShot(dm.pmsSettings().feedWaitSeconds * 1000, &loop, &QEventLoop::quit);
        QTextStream(stderr) << "santral: " << pms->waitingText()
                            << "; gönderilmeleri bekleniyor." << Qt::endl;
        loop.exec();
    }
    if (pms->waiting() > 0)
        printError(QStringLiteral("%1; bağlantı kurulunca gönderilecek.").arg(pms->waitingText()));
    pms->stop();
}

static int feed(TFDM &dm, const QString &path)
{
    QFile file;
    int fd = STDIN_FILENO;
    if (path != QLatin1String("-")) {
        file.setFileName(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            printError(QStringLiteral("Dosya okunamadı: %1 (%2)").arg(path, file.errorString()));
            return 1;
        }
        fd = file.handle();
    }
    LineStore &store = dm.lineStore();
    const auto endWhenStored = [&store] {
        if (store.waiting() == 0) {
            QCoreApplication::exit(0);
            return;
        }
        QTextStream(stderr) << "santral: " << store.waitingText()
                            << "; hepsi yazılınca çıkılacak." << Qt::endl;
        QObject::connect(&store, &LineStore::waitingChanged, qApp, [](int count) {
            if (count == 0)
                QCoreApplication::exit(0);
        });
    };
    QObject::connect(&store, &LineStore::refused, qApp, [] { QCoreApplication::exit(1); });

    // A rejected-lines file is known by its first line, which the first reads of a stream
    // may bring in pieces; such a file is gathered whole and its lines stored again.
    const QByteArray header = LineSpool::rejectedHeader();
    QByteArray head;
    bool decided = false;
    bool rejected = false;
    bool inputEnded = false;
    const auto onChunk = [&](const QByteArray &chunk) {
        if (decided && !rejected) {
            dm.linePass().ComPortRxFlag(chunk);
            return;
        }
        head += chunk;
        if (decided || (head.size() < header.size() && header.startsWith(head)))
            return;
        decided = true;
        rejected = head.startsWith(header);
        if (!rejected)
            dm.linePass().ComPortRxFlag(std::exchange(head, QByteArray()));
    };
    const auto onEnd = [&] {
        inputEnded = true;
        if (rejected) {
            file.close();
            if (int code = refeedRejected(dm, path, head); code != 0) {
                QCoreApplication::exit(code);
                return;
            }
        } else if (!head.isEmpty()) {
            dm.linePass().ComPortRxFlag(head);
        }
        endWhenStored();
    };
    FeedInput input(fd, onChunk, onEnd);
    const int code = store.refusal().isEmpty() ? QCoreApplication::exec() : 1;
    if (!input.error().isEmpty()) {
        printError(QStringLiteral("Dosya okunamadı: %1 (%2)").arg(path, input.error()));
        return 1;
    }
    if (code == 0 && inputEnded)
        waitForPms(dm);
    return finishFeed(store, code, inputEnded);
}

static int capture(TFSDM &sdm, TFDM &dm, UserInterface &ui)
{
    CallSources sources(sdm, dm, ui);
    // The port label of the main window: each change of the source's state on its own line.
    QObject::connect(&sources, &CallSources::stateChanged, [&sources] {
        QTextStream(stderr) << "Kaynak: " << sources.stateText() << Qt::endl;
    });
    sources.start();
    const int code = QCoreApplication::exec();
    sources.stop();
    return code;
}

bool displayAvailable()
{
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        return true; // offscreen, vnc …: the user chose one
    // An empty DISPLAY names no display at all.
    return !qEnvironmentVariableIsEmpty("DISPLAY")
           || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

int runDemo(const CommandLine &cl, bool windows,
            const std::function<int(const CommandLine &)> &desktop)
{
    HomeFolder home(HomeFolder::resolve(cl.home));
    QDir().mkpath(home.path());
    const QString simulator = DemoFeed::findSimulator();
    if (simulator.isEmpty()) {
        printError(QStringLiteral("santral-sim bulunamadı (santral ile aynı klasörde olmalı)."));
        return 1;
    }
    DemoFeed exchange(home.ensureFolder(QStringLiteral("SANTRAL")));
    if (Status s = exchange.startPair(); !s) {
        printError(s.error());
        return 1;
    }
    const Result<QString> database = DemoHome::prepare(home, simulator, exchange.programEnd());
    if (!database) {
        printError(database.error());
        return 1;
    }
    if (Status s = exchange.startSimulator(simulator); !s) {
        printError(s.error());
        return 1;
    }
    QTextStream(stderr) << "santral: deneme veritabanı " << *database << ", santral-sim "
                        << exchange.exchangeEnd() << " ucuna yazıyor." << Qt::endl;
    CommandLine run = cl;
    run.home = home.path();
    run.databaseArgs = QStringList{*database};
    if (windows) {
        // A stop from outside ends the program, and the simulator and socat with it, without
        // the closing password that a person closing the window is asked for.
        SignalWatcher watcher;
        QObject::connect(&watcher, &SignalWatcher::terminationRequested, qApp,
                         [] { QCoreApplication::exit(0); });
        run.mode = CommandLine::Mode::Desktop;
        return desktop(run);
    }
    run.mode = CommandLine::Mode::Headless;
    return runHeadless(run);
}
