#pragma once

#include "data/Clock.h"
#include "pms/PmsGuests.h"
#include "pms/PmsOutbox.h"
#include "pms/PmsPostings.h"
#include "pms/PmsRecord.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QTcpSocket>
#include <QTimer>

class TVarneloDB;
class UserInterface;

// The program's end of the hotel system link: connects, answers the link start, keeps the
// link alive, keeps PMSKONAK as the hotel system tells it, and sends what waits in the
// outbox until each record is answered.
//
// A posting goes out again, with its number, when the answer is RY, when none came within
// the answer time, and after every reconnect or restart while it is unanswered; OK is
// recorded before anything else, and a record that cannot be recorded yet is held and not
// sent again meanwhile. Nothing here runs inside another piece of work's transaction: while
// one is open (a message box shown in the middle of a call line's work) the queue waits.
class PmsLink : public QObject
{
    Q_OBJECT
public:
    struct Timing
    {
        int keepAliveMs = 60000; // LA after this much silence; down after three times it
        int answerTimeoutMs = 30000;
        int reconnectMs = 10000;
        int pollMs = 1000; // the queue is looked at this often, for other programs' records
        int window = 32; // postings out without an answer at most
    };
    enum class State { Off, Connecting, Starting, Up };

    PmsLink(TVarneloDB &db, Clock clock, UserInterface *ui, QObject *parent = nullptr);
    ~PmsLink() override;

    void setTiming(const Timing &timing);
    const Timing &timing() const { return m_timing; }

    void start(const QString &host, quint16 port);
    // Ends the link with LE when it is up.
    void stop();
    State state() const { return m_state; }
    bool isUp() const { return m_state == State::Up; }

    PmsOutbox &outbox() { return m_outbox; }
    PmsGuests &guests() { return m_guests; }
    PmsPostings &postings() { return m_postings; }

    // Records waiting for the hotel system at the last count.
    int waiting() const { return m_waiting; }
    // "N kayıt PMS bekliyor", empty when none waits.
    QString waitingText() const;
    QString stateText() const { return m_stateText; }

public slots:
    // Sends what waits, within the window; also records answers held back.
    void pump();

signals:
    void stateChanged();
    void waitingChanged(int count);
    // The hotel system's picture of the stays was taken in.
    void resynced();

private:
    void connectNow();
    void onConnected();
    void onDisconnected();
    void onReadyRead();
    void onBytesWritten();
    void tick();
    void handle(const PmsRecord &record);
    void linkStart();
    void guestRecord(const PmsRecord &record);
    void answer(const PmsRecord &record);
    void send(const PmsRecord &record);
    void send(const QString &text);
    bool flushAnswers();
    void countWaiting();
    void drop(const QString &why);
    void setState(State state, const QString &text);
    void status(const QString &text);
    PmsRecord stamped(const char *type) const;

    TVarneloDB &m_db;
    Clock m_clock;
    UserInterface *m_ui;
    PmsOutbox m_outbox;
    PmsGuests m_guests;
    PmsPostings m_postings;
    Timing m_timing;

    QTcpSocket m_socket;
    PmsRecordReader m_reader;
    QTimer m_reconnect;
    QTimer m_tick;
    QElapsedTimer m_sinceSent;
    QElapsedTimer m_sinceReceived;
    QString m_host;
    quint16 m_port = 0;
    State m_state = State::Off;
    QString m_stateText;

    // Postings out, by number, with when they went.
    QHash<qint64, QElapsedTimer> m_inFlight;
    // Answers received but not yet recorded.
    QHash<qint64, QString> m_unrecorded;
    // Records without an answer, done once the socket has handed them on.
    QList<qint64> m_unflushed;
    bool m_resyncing = false;
    bool m_needResync = false;
    QList<PmsGuests::Guest> m_resync;
    bool m_pumping = false;
    bool m_dropping = false;
    int m_waiting = -1;
};
