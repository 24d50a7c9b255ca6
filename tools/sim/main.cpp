// santral-sim: prints the lines a telephone exchange would send, for trying the program
// without one. See README.md for the columns.

#include "CallLineGenerator.h"
#include "PmsSimulator.h"
#include "SimLayout.h"
#include "SimOptions.h"
#include "SimOutput.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRandomGenerator>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A reader that goes away ends the run through a failed write, not a signal.
    std::signal(SIGPIPE, SIG_IGN);

    const Result<SimOptions> parsed = SimOptions::parse(app.arguments());
    if (!parsed) {
        std::fprintf(stderr, "santral-sim: %s\n%s", qPrintable(parsed.error()),
                     qPrintable(SimOptions::usage()));
        return 2;
    }
    const SimOptions &o = parsed.value();
    if (o.help) {
        std::fputs(qPrintable(SimOptions::usage()), stdout);
        return 0;
    }
    if (o.layout) {
        std::fputs(SimLayout::definitions().constData(), stdout);
        return 0;
    }

    if (o.pms) {
        PmsSimulator pms;
        if (Status s = pms.start(*o.pms, o.pmsScript); !s) {
            std::fprintf(stderr, "santral-sim: %s\n", qPrintable(s.error()));
            return 1;
        }
        return app.exec();
    }

    SimOutput out;
    if (Status s = out.open(o.to, o.baud); !s) {
        std::fprintf(stderr, "santral-sim: %s\n", qPrintable(s.error()));
        return 1;
    }

    // A seeded run starts from a fixed morning, so its lines are the same every time.
    const quint32 seed = o.seed.value_or(QRandomGenerator::system()->generate());
    const QDateTime start = o.seed ? QDateTime(QDate(2024, 3, 1), QTime(8, 0))
                                   : QDateTime(QDate::currentDate(), QTime(8, 0));
    CallLineGenerator lines(seed, start);

    using Clock = std::chrono::steady_clock;
    const Clock::time_point began = Clock::now();
    for (qint64 i = 0; o.count == 0 || i < o.count; ++i) {
        if (o.rate > 0)
            std::this_thread::sleep_until(
                began + std::chrono::duration_cast<Clock::duration>(
                            std::chrono::duration<double>(double(i) / o.rate)));
        if (Status s = out.write(lines.next() + o.lineEnd); !s) {
            std::fprintf(stderr, "santral-sim: %s\n", qPrintable(s.error()));
            return 1;
        }
    }
    return 0;
}
