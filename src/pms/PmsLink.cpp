/*
 * Runs the program's side of the hotel system link over one TCP socket. A single-shot reconnect
 * timer and a periodic tick drive it, socket signals feed incoming bytes through the record reader
 * to handle, and pump moves waiting outbox rows onto the wire. Postings (PS) stay in m_inFlight
 * until an answer comes or the answer time runs out. Other records sit in m_unflushed until the
 * socket has written everything, and are then marked delivered. Answers wait in m_unrecorded and
 * are committed together before anything new is sent.
 */
#include "pms/PmsLink.h"

#include "data/TVarneloDB.h"
#include "data/Transaction.h"
#include "data/UserInterface.h"

#include <QScopeGuard>

#include <optional>

namespace {

constexpr int kStatusPanel = 1;

// The records this end sends or accepts, told at every link start.
const char *const kLinkRecords[] = {
    "LR|RIPS|FLRNPTTAS#DDDUP#DATI|",
    "LR|RIRE|FLRNRSDATI|",
    "LR|RIGI|FLRNG#GNDATI|",
    "LR|RIGO|FLRNG#DATI|",
    "LR|RIGC|FLRNROG#GNDATI|",
    "LR|RIPA|FLRNP#ASDATI|",
};

} // namespace

PmsLink::PmsLink(TVarneloDB &db, Clock clock, UserInterface *ui, QObject *parent)
    : QObject(parent),
      m_db(db),
      m_clock(clock),
      m_ui(ui),
      m_outbox(db, clock),
      m_guests(db),
      m_postings(db, m_outbox, m_guests)
{
    // Single-shot: a failed connect raises errorOccurred, which calls drop, which starts it again,
    // so attempts are spaced by reconnectMs.
    m_reconnect.setSingleShot(true);
    connect(&m_reconnect, &QTimer::timeout, this, &PmsLink::connectNow);
    connect(&m_tick, &QTimer::timeout, this, &PmsLink::tick);
    connect(&m_socket, &QTcpSocket::connected, this, &PmsLink::onConnected);
    connect(&m_socket, &QTcpSocket::disconnected, this, &PmsLink::onDisconnected);
    connect(&m_socket, &QTcpSocket::readyRead, this, &PmsLink::onReadyRead);
    connect(&m_socket, &QTcpSocket::bytesWritten, this, &PmsLink::onBytesWritten);
    // While still connected, an error is left to the disconnected signal or to the silence check
    // in tick.
    connect(&m_socket, &QTcpSocket::errorOccurred, this, [this] {
        if (m_socket.state() != QAbstractSocket::ConnectedState)
            drop(m_socket.errorString());
    });
    setTiming(m_timing);
}

PmsLink::~PmsLink()
{
    // Disconnected first so that abort cannot reach drop, setState or the user interface during
    // destruction.
    m_socket.disconnect(this);
    m_socket.abort();
}

void PmsLink::setTiming(const Timing &timing)
{
    m_timing = timing;
    m_reconnect.setInterval(timing.reconnectMs);
    // The tick runs at the poll interval, at least four times per keep-alive period and no faster
    // than every 10 ms; with the defaults min(1000, 60000/4) gives 1000 ms.
    m_tick.setInterval(qMax(10, qMin(timing.pollMs, timing.keepAliveMs / 4)));
}

void PmsLink::start(const QString &host, quint16 port)
{
    m_host = host;
    m_port = port;
    m_tick.start();
    countWaiting();
    connectNow();
}

void PmsLink::stop()
{
    m_reconnect.stop();
    m_tick.stop();
    if (m_state == State::Up) {
        // LE is flushed and waited for up to a second, because abort discards unwritten bytes.
        send(stamped("LE"));
        m_socket.flush();
        m_socket.waitForBytesWritten(1000);
    }
    // The state goes to Off before abort, so drop ignores the resulting disconnect and no
    // reconnect is scheduled.
    setState(State::Off, QStringLiteral("PMS bağlantısı kapalı"));
    m_socket.abort();
    m_inFlight.clear();
    m_unflushed.clear();
}

QString PmsLink::waitingText() const
{
    return m_waiting > 0 ? QStringLiteral("%1 kayıt PMS bekliyor").arg(m_waiting) : QString();
}

void PmsLink::connectNow()
{
    if (m_socket.state() != QAbstractSocket::UnconnectedState) {
        // m_dropping keeps the abort's disconnect from running drop, which would restart the timer
        // and replace the state text.
        m_dropping = true;
        m_socket.abort();
        m_dropping = false;
    }
    // Bytes left over from the previous connection must not join the new stream.
    m_reader.reset();
    setState(State::Connecting,
        QStringLiteral("PMS'e bağlanılıyor: %1:%2").arg(m_host).arg(m_port));
    m_socket.connectToHost(m_host, m_port);
}

void PmsLink::onConnected()
{
    m_sinceReceived.start();
    m_sinceSent.start();
    setState(State::Starting, QStringLiteral("PMS bağlandı, bağlantı başlangıcı bekleniyor"));
}

void PmsLink::onDisconnected()
{
    drop(QStringLiteral("PMS bağlantıyı kapattı"));
}

void PmsLink::drop(const QString &why)
{
    // Re-entry through the abort below, and any drop after stop, ends here.
    if (m_dropping || m_state == State::Off)
        return;
    // These records are still BEKLIYOR in the outbox and go again after the next link start;
    // m_unrecorded is kept, so answers already received are still recorded.
    m_inFlight.clear();
    m_unflushed.clear();
    // A resync that was cut short is discarded rather than applied half-done.
    m_resyncing = false;
    m_resync.clear();
    m_dropping = true;
    m_socket.abort();
    m_dropping = false;
    setState(State::Connecting,
        QStringLiteral("PMS bağlantısı yok (%1), %2 sn sonra yeniden denenecek")
            .arg(why)
            .arg(m_timing.reconnectMs / 1000.0));
    if (!m_reconnect.isActive())
        m_reconnect.start();
}

void PmsLink::setState(State state, const QString &text)
{
    // The panel and stateChanged only fire on a real change, so a repeated text does not flood the
    // user interface.
    const bool changed = state != m_state || text != m_stateText;
    m_state = state;
    m_stateText = text;
    if (changed) {
        status(text);
        emit stateChanged();
    }
}

void PmsLink::status(const QString &text)
{
    if (m_ui)
        m_ui->statusMessage(kStatusPanel, text);
}

PmsRecord PmsLink::stamped(const char *type) const
{
    PmsRecord r{QString::fromLatin1(type)};
    r.stamp(m_clock());
    return r;
}

void PmsLink::send(const PmsRecord &record)
{
    send(record.text());
}

void PmsLink::send(const QString &text)
{
    m_socket.write(PmsRecord::kStx + text.toUtf8() + PmsRecord::kEtx);
    m_sinceSent.start();
}

void PmsLink::onReadyRead()
{
    m_sinceReceived.start();
    // The reader keeps partial frames between reads, so one read may yield none, one or several
    // records.
    const QList<PmsRecord> records = m_reader.feed(m_socket.readAll());
    for (const PmsRecord &r : records) {
        handle(r);
        // A record such as LE may have dropped the link; the rest of this read belongs to the
        // closed connection.
        if (m_socket.state() != QAbstractSocket::ConnectedState)
            return;
    }
    // Answers just received are recorded, and the window they freed is used, without waiting for
    // the tick.
    if (!records.isEmpty())
        pump();
}

void PmsLink::handle(const PmsRecord &record)
{
    const QString &type = record.type;
    if (type == QLatin1String("LS"))
        linkStart();
    else if (type == QLatin1String("LE"))
        drop(QStringLiteral("PMS bağlantıyı bitirdi"));
    else if (type == QLatin1String("PA"))
        answer(record);
    else if (type == QLatin1String("DS")) {
        m_resyncing = true;
        m_resync.clear();
    } else if (type == QLatin1String("DE")) {
        if (!m_resyncing)
            return;
        m_resyncing = false;
        const Status s = m_guests.replace(m_resync);
        m_resync.clear();
        // On failure the table keeps its old stays, and the next pump asks for the whole picture
        // again.
        if (!s) {
            m_needResync = true;
            status(QStringLiteral("PMS konaklayanlar yazılamadı: ") + s.error());
        } else {
            emit resynced();
        }
    } else if (type == QLatin1String("GI") || type == QLatin1String("GO")
        || type == QLatin1String("GC")) {
        guestRecord(record);
    }
    // LA keeps the link alive by coming at all; other records are not ours.
}

void PmsLink::linkStart()
{
    PmsRecord done = stamped("LD");
    done.add(QStringLiteral("V#"), QStringLiteral("1.0")).add(QStringLiteral("IF"), QStringLiteral("PB"));
    send(done);
    for (const char *r : kLinkRecords)
        send(QString::fromLatin1(r));
    send(stamped("LA"));
    // Postings sent before this link start count as unanswered, so pump sends them again with
    // their numbers.
    m_inFlight.clear();
    setState(State::Up, QStringLiteral("PMS bağlı: %1:%2").arg(m_host).arg(m_port));
    // Whatever happened while the link was down is learnt again.
    send(stamped("DR"));
    m_needResync = false;
}

void PmsLink::guestRecord(const PmsRecord &record)
{
    const PmsGuests::Guest g{record.value(QStringLiteral("RN")), record.value(QStringLiteral("G#")),
        record.value(QStringLiteral("GN"))};
    // During a resync only check-ins are collected; GO and GC are applied at once, and replace
    // then overwrites the table.
    if (record.type == QLatin1String("GI") && m_resyncing) {
        m_resync.append(g);
        return;
    }
    Status s;
    // A write here would join the other work's transaction, so the record is refused and a resync
    // makes up for it.
    if (m_db.transactionDepth() > 0)
        s = Status::failure(QStringLiteral("veritabanı başka bir işte"));
    else if (record.type == QLatin1String("GI"))
        s = m_guests.checkIn(g);
    else if (record.type == QLatin1String("GO"))
        s = m_guests.checkOut(g.room, g.stay);
    else
        s = m_guests.change(g, record.value(QStringLiteral("RO")));
    if (!s) {
        // The picture is no longer sure: the next chance brings it whole.
        m_needResync = true;
        status(QStringLiteral("PMS konaklayan kaydı yazılamadı: ") + s.error());
    }
}

void PmsLink::answer(const PmsRecord &record)
{
    bool ok = false;
    const qint64 no = record.value(QStringLiteral("P#")).toLongLong(&ok);
    if (!ok)
        return;
    const QString status = record.value(QStringLiteral("AS"));
    // Any answer ends the wait, so the record no longer holds a place in the window.
    m_inFlight.remove(no);
    // Until flushAnswers commits these answers, pump skips their numbers.
    if (status == QLatin1String("OK") || PmsOutbox::isRefusal(status))
        m_unrecorded.insert(no, status);
    // RY, or any other answer: it goes again with the next pump.
}

bool PmsLink::flushAnswers()
{
    if (m_unrecorded.isEmpty())
        return true;
    // The answers of one read are one transaction: a posting link keeps up with the hotel
    // system without a disk flush per answer. Until it is committed none counts as recorded.
    Transaction tx(m_db);
    Status s = tx.begun() ? Status() : Status::failure(tx.error(), tx.kind());
    for (auto it = m_unrecorded.cbegin(); s && it != m_unrecorded.cend(); ++it)
        s = m_outbox.answered(it.key(), it.value());
    if (s)
        s = tx.commit();
    // On failure every held answer stays for the next pump; the update only matches rows in the
    // expected state, so a second write changes nothing more.
    if (!s) {
        status(QStringLiteral("PMS cevabı yazılamadı, tekrar denenecek: ") + s.error());
        return false;
    }
    m_unrecorded.clear();
    return true;
}

void PmsLink::onBytesWritten()
{
    if (m_socket.bytesToWrite() > 0 || m_unflushed.isEmpty())
        return;
    if (m_db.transactionDepth() > 0)
        return; // the next tick records them
    while (!m_unflushed.isEmpty()) {
        // At the first failure, the records not yet marked stay in m_unflushed for a later call.
        if (Status s = m_outbox.delivered(m_unflushed.first()); !s)
            return;
        m_unflushed.removeFirst();
    }
    countWaiting();
}

void PmsLink::countWaiting()
{
    const Result<int> n = m_outbox.waitingCount();
    // m_waiting starts at -1, so the first successful count, even 0, is announced; a failed count
    // keeps the old figure.
    if (!n || *n == m_waiting)
        return;
    const bool wasWaiting = m_waiting > 0;
    m_waiting = *n;
    if (m_waiting > 0)
        status(waitingText());
    else if (wasWaiting)
        status(QStringLiteral("PMS kuyruğu boş"));
    emit waitingChanged(m_waiting);
}

void PmsLink::tick()
{
    if (m_state == State::Starting || m_state == State::Up) {
        // With the default 60000 ms, the link is dropped after 180 s without any incoming byte.
        if (m_sinceReceived.elapsed() >= 3 * qint64(m_timing.keepAliveMs)) {
            drop(QStringLiteral("PMS'ten %1 sn kayıt gelmedi").arg(3 * m_timing.keepAliveMs / 1000.0));
            return;
        }
        if (m_state == State::Up && m_sinceSent.elapsed() >= m_timing.keepAliveMs)
            send(stamped("LA"));
    }
    // Catches a bytesWritten that arrived while a transaction was open.
    if (!m_unflushed.isEmpty() && m_socket.bytesToWrite() == 0)
        onBytesWritten();
    for (auto it = m_inFlight.begin(); it != m_inFlight.end();) {
        // A timed-out posting is still waiting in the outbox, so the pump below picks it again.
        if (it.value().elapsed() >= m_timing.answerTimeoutMs)
            it = m_inFlight.erase(it); // unanswered: goes again now
        else
            ++it;
    }
    pump();
}

void PmsLink::pump()
{
    if (m_pumping || m_state == State::Off || m_db.transactionDepth() > 0)
        return;
    m_pumping = true;
    const auto done = qScopeGuard([this] { m_pumping = false; });
    // Held answers are recorded before any send; while they cannot be recorded, nothing goes out.
    if (!flushAnswers())
        return;
    countWaiting();
    if (m_state != State::Up)
        return;
    if (m_needResync) {
        m_needResync = false;
        send(stamped("DR"));
    }
    // Only postings hold the window: with a window of 32 and 30 in flight, there is room for 2.
    const int room = m_timing.window - int(m_inFlight.size());
    if (room <= 0 || m_waiting <= 0)
        return;
    // Rows already out are still waiting in the table and get skipped, so as many extra rows are
    // fetched: with 30 in flight and 5 unflushed, 2 + 35 = 37.
    const Result<QList<PmsOutbox::Entry>> rows
        = m_outbox.waiting(room + int(m_inFlight.size() + m_unflushed.size()));
    if (!rows)
        return;
    int sent = 0;
    // The tries of one round are counted in one transaction; a count lost to a crash only
    // understates the tries of a record that goes again anyway.
    std::optional<Transaction> tx;
    for (const PmsOutbox::Entry &e : *rows) {
        if (sent >= room)
            break;
        if (m_inFlight.contains(e.no) || m_unrecorded.contains(e.no) || m_unflushed.contains(e.no))
            continue;
        // The transaction opens only when something is sent.
        if (!tx)
            tx.emplace(m_db);
        send(e.record);
        if (Status s = m_outbox.sent(e.no); !s)
            status(QStringLiteral("PMS kaydının gönderildiği yazılamadı: ") + s.error());
        if (e.type == QLatin1String("PS")) {
            QElapsedTimer t;
            t.start();
            m_inFlight.insert(e.no, t);
        } else {
            m_unflushed.append(e.no);
        }
        ++sent;
    }
    if (tx && tx->begun())
        tx->commit();
}
