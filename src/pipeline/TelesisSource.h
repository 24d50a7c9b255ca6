#pragma once

#include "data/Clock.h"
#include "data/Result.h"
#include "data/TVarneloDB.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include <functional>

class HomeFolder;
class LinePass;
class LiveDisplay;
class ParamStore;
class UserInterface;

// The Telesis exchange software's call table (section "Telesis"), read over a second
// connection `DBTelesis`: every period the rows without read mark `KNO` are marked and shown
// as 90-character lines, then the line pass examines them.
//
// "MDB Connection String " holds one of:
//   a path to an SQLite file (relative paths resolve in the home folder), or
//   "DATABASE HOST[:PORT] LOGIN PASSWORD" for PostgreSQL ("-" as password takes it from
//   PGPASSWORD or ~/.pgpass).
// Anything else, the old Jet connection string included, counts as not configured.
class TelesisSource : public QObject
{
    Q_OBJECT

public:
    TelesisSource(ParamStore &params, UserInterface &ui, const HomeFolder &home,
                  LiveDisplay &display, LinePass &pass, Clock clock, QObject *parent = nullptr);
    ~TelesisSource() override;

    static QString defaultConnectionString();
    static Result<ConnectionSettings> parseConnectionString(const QString &text,
                                                            const HomeFolder &home);
    // Six columns of exactly 15 characters: date, time, extension, number, duration, pulses.
    static QString displayLine(const QDateTime &now, const QVariantList &values);

    // The timer, the start message, the connection and the read-mark column. A connection
    // that fails is announced; the timer stays on and each tick tries again.
    void start();
    void stop();
    bool isRunning() const { return m_timer.isActive(); }
    int periodSeconds() const { return m_timer.interval() / 1000; }

    // One timer tick: the rows read, marked by their row keys and shown; their number.
    Result<int> tick();

    bool isConnected() const { return m_ready; }
    QString stateText() const;
    bool stateGreen() const { return isRunning() && m_ready; }

    // Runs between the read and the mark, on the Telesis connection; tests write rows there
    // as the exchange software would.
    void setAfterRead(std::function<void(QSqlDatabase &)> hook) { m_afterRead = std::move(hook); }

signals:
    void stateChanged();

private:
    struct ReadRow
    {
        QVariant key;
        QVariantList values;
    };

    Status connectDatabase();
    Status prepareTable();
    Result<QList<ReadRow>> readAndMark();
    Status markRows(QSqlDatabase &db, const QList<ReadRow> &rows);
    void setReady(bool ready, const QString &problem = {});
    void status(const QString &text);

    ParamStore &m_params;
    UserInterface &m_ui;
    const HomeFolder &m_home;
    LiveDisplay &m_display;
    LinePass &m_pass;
    Clock m_clock;
    TVarneloDB m_db;
    QTimer m_timer;
    std::function<void(QSqlDatabase &)> m_afterRead;

    // Checked against the table's real columns and quoted for the connection's engine.
    QString m_table;
    QStringList m_fields; // extension, dialled number, duration, pulses
    QString m_readMark;
    bool m_ready = false;
    QString m_problem;
};
