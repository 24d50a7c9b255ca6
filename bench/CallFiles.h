#pragma once

#include "data/NewDatabase.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <map>

constexpr int kExtensions = 50;

// The calls of the table a benchmark reads: SANTRAL_BENCH_CALLS, else a million.
inline int benchCalls()
{
    const int wanted = qEnvironmentVariableIntValue("SANTRAL_BENCH_CALLS");
    return wanted > 0 ? wanted : 1000000;
}

// One database per row count, made once for the whole run.
class CallFiles
{
public:
    QString path(int calls)
    {
        auto it = m_paths.find(calls);
        if (it != m_paths.end())
            return it->second;
        const QString file = m_dir.filePath(QStringLiteral("calls%1.db").arg(calls));
        ConnectionSettings settings;
        settings.filePath = file;
        if (Status s = createNewDatabase(settings); !s)
            qFatal("%s", qPrintable(s.error()));
        fill(file, calls);
        m_paths.emplace(calls, file);
        return file;
    }
    QString outPath() const { return m_dir.filePath(QStringLiteral("out.txt")); }

private:
    static void fill(const QString &file, int calls)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "fill");
        db.setDatabaseName(file);
        if (!db.open())
            qFatal("%s", qPrintable(db.lastError().text()));
        {
            db.transaction();
            QSqlQuery q(db);
            q.prepare("INSERT INTO SANTRAL (TARIH,SAAT,ICHAT,ARANANNO,SURE,KONTUR,FIYAT) "
                      "VALUES (?,?,?,?,?,?,?)");
            for (int i = 0; i < calls; ++i) {
                q.addBindValue(QStringLiteral("2024-03-%1").arg(1 + i % 28, 2, 10, QChar('0')));
                q.addBindValue(QStringLiteral("%1:%2:00")
                                   .arg(i / 60 % 24, 2, 10, QChar('0'))
                                   .arg(i % 60, 2, 10, QChar('0')));
                q.addBindValue(QString::number(100 + i % kExtensions));
                q.addBindValue(QStringLiteral("0212%1").arg(i, 7, 10, QChar('0')));
                q.addBindValue(QStringLiteral("00:01:30"));
                q.addBindValue(i % 9);
                q.addBindValue(0.25 * (i % 8));
                if (!q.exec())
                    qFatal("%s", qPrintable(q.lastError().text()));
            }
            db.commit();
        }
        db.close();
        db = {};
        QSqlDatabase::removeDatabase("fill");
    }

    QTemporaryDir m_dir;
    std::map<int, QString> m_paths;
};
