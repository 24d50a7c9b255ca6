#pragma once

#include "data/NewDatabase.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

constexpr int kExtensions = 50;

// The calls of the table a benchmark reads: SANTRAL_BENCH_CALLS, else a million.
inline int benchCalls()
{
    const int wanted = qEnvironmentVariableIntValue("SANTRAL_BENCH_CALLS");
    return wanted > 0 ? wanted : 1000000;
}

// The columns of the n-th call of a table: March 2024, fifty extensions, a number of its own.
struct CallRow
{
    explicit CallRow(int i)
    {
        std::snprintf(date, sizeof date, "2024-03-%02d", 1 + i % 28);
        std::snprintf(time, sizeof time, "%02d:%02d:00", i / 60 % 24, i % 60);
        std::snprintf(extension, sizeof extension, "%d", 100 + i % kExtensions);
        // Numbers in no order of the rows (a step prime to 10^7 visits each once), as the
        // numbers people dial follow no order of the calls.
        std::snprintf(number, sizeof number, "0212%07lld", (7919LL * i) % 10000000);
        pulses = i % 9;
        price = 0.25 * (i % 8);
    }
    char date[16];
    char time[16];
    char extension[16];
    char number[24];
    const char *duration = "00:01:30";
    int pulses;
    double price;
};

// One SQLite file per row count, made once with SQLite's bulk path (one transaction, one
// prepared insert) and kept in the build between runs: ten million calls take minutes to
// write, and every figure reads the same file.
class CallFiles
{
public:
    QString path(int calls)
    {
        const QString file = QDir(folder()).filePath(QStringLiteral("calls%1.db").arg(calls));
        if (QFile::exists(file))
            return file;
        QDir().mkpath(folder());
        // Made beside its name and renamed when whole, so a run stopped halfway leaves none.
        const QString part = file + QStringLiteral(".part");
        QFile::remove(part);
        ConnectionSettings settings;
        settings.filePath = part;
        if (Status s = createNewDatabase(settings); !s)
            qFatal("%s", qPrintable(s.error()));
        fill(part, calls);
        if (!QFile::rename(part, file))
            qFatal("%s could not be renamed", qPrintable(part));
        return file;
    }
    QString outPath() const { return m_dir.filePath(QStringLiteral("out.txt")); }

    // SANTRAL_BENCH_DATA, else the folder "bench-data" of the build.
    static QString folder()
    {
        const QString set = qEnvironmentVariable("SANTRAL_BENCH_DATA");
        return set.isEmpty() ? QStringLiteral(SANTRAL_BENCH_BUILD "/bench-data") : set;
    }

private:
    static void fill(const QString &file, int calls)
    {
        sqlite3 *db = nullptr;
        const QByteArray path = file.toLocal8Bit();
        if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            qFatal("%s", sqlite3_errmsg(db));
        sqlite3_exec(db, "PRAGMA cache_size=-262144; BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db,
                "INSERT INTO SANTRAL (TARIH,SAAT,ICHAT,ARANANNO,SURE,KONTUR,FIYAT) "
                "VALUES (?,?,?,?,?,?,?)",
                -1, &stmt, nullptr)
            != SQLITE_OK)
            qFatal("%s", sqlite3_errmsg(db));
        for (int i = 0; i < calls; ++i) {
            const CallRow row(i);
            sqlite3_bind_text(stmt, 1, row.date, -1, SQLITE_STATIC);
            sqlite3_bind_text(stmt, 2, row.time, -1, SQLITE_STATIC);
            sqlite3_bind_text(stmt, 3, row.extension, -1, SQLITE_STATIC);
            sqlite3_bind_text(stmt, 4, row.number, -1, SQLITE_STATIC);
            sqlite3_bind_text(stmt, 5, row.duration, -1, SQLITE_STATIC);
            sqlite3_bind_int(stmt, 6, row.pulses);
            sqlite3_bind_double(stmt, 7, row.price);
            if (sqlite3_step(stmt) != SQLITE_DONE)
                qFatal("%s", sqlite3_errmsg(db));
            sqlite3_reset(stmt);
        }
        sqlite3_finalize(stmt);
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            qFatal("%s", sqlite3_errmsg(db));
        sqlite3_close(db);
    }

    QTemporaryDir m_dir;
};
