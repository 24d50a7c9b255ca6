/*
 * Plays the hotel-system end of a local TCP link. `start` loads the script and applies its opening
 * guest records, then listens. `accept` takes one peer, sends LS and starts the keep-alive. `read`
 * turns bytes into records for `handle`, which answers resyncs and postings. Once the peer's LA
 * arrives, `runScript` sends the remaining script lines, pausing at each "bekle" line. The guest
 * table `m_guests` is shared by `apply`, the resync answer and the posting check, so all of them
 * see the same guests.
 */
#include "PmsSimulator.h"

#include <QDateTime>
#include <QFile>

#include <cstdio>

Status PmsSimulator::start(quint16 port, const QString &scriptPath)
{
    if (!scriptPath.isEmpty()) {
        QFile f(scriptPath);
        if (!f.open(QIODevice::ReadOnly))
            return Status::failure(QStringLiteral("cannot read %1: %2").arg(scriptPath, f.errorString()));
        // Lines are trimmed, and blank lines and lines starting with '#' are dropped, so
        // `m_script` indexes only meaningful lines.
        for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
            const QString l = line.trimmed();
            if (!l.isEmpty() && !l.startsWith(QLatin1Char('#')))
                m_script << l;
        }
    }
    // The records before the first pause are the guests the hotel already has: known before
    // any program connects, and told again once the link has started.
    for (const QString &line : std::as_const(m_script)) {
        if (line.startsWith(QLatin1String("bekle ")))
            break;
        if (const std::optional<PmsRecord> r = PmsRecord::parse(line))
            apply(*r);
    }
    // Port 0 lets the system choose a free port, which is why the printed line reads
    // `serverPort()` and not the argument.
    if (!m_server.listen(QHostAddress::LocalHost, port))
        return Status::failure(QStringLiteral("cannot listen on 127.0.0.1:%1: %2")
                                   .arg(port)
                                   .arg(m_server.errorString()));
    connect(&m_server, &QTcpServer::newConnection, this, &PmsSimulator::accept);
    m_scriptTimer.setSingleShot(true);
    connect(&m_scriptTimer, &QTimer::timeout, this, &PmsSimulator::runScript);
    m_keepAlive.setInterval(60000);
    // Because `send` restarts this timer, LA goes out only after 60 seconds in which nothing else
    // was sent.
    connect(&m_keepAlive, &QTimer::timeout, this, [this] { send(PmsRecord(QStringLiteral("LA"))); });
    print(QStringLiteral("PMS PORT %1").arg(m_server.serverPort()));
    return {};
}

void PmsSimulator::print(const QString &line)
{
    // Flushing after every line lets a test reading the pipe see each line as soon as it happens.
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void PmsSimulator::accept()
{
    while (QTcpSocket *s = m_server.nextPendingConnection()) {
        // One program at a time, as a hotel system's interface port takes one.
        if (m_peer)
            m_peer->abort();
        m_peer = s;
        // This clears any partial record left by the previous peer so it cannot join the new
        // peer's bytes. Resetting `m_scriptAt` makes the script play again from its first line for
        // each connection.
        m_reader.reset();
        m_scriptAt = 0;
        connect(s, &QTcpSocket::readyRead, this, &PmsSimulator::read);
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        send(PmsRecord(QStringLiteral("LS")));
        m_keepAlive.start();
    }
}

void PmsSimulator::read()
{
    auto *s = qobject_cast<QTcpSocket *>(sender());
    // An aborted earlier socket may still deliver data, and that data is ignored.
    if (!s || s != m_peer)
        return;
    for (const PmsRecord &r : m_reader.feed(s->readAll())) {
        print(QStringLiteral("< ") + r.text());
        handle(r);
    }
}

void PmsSimulator::send(PmsRecord record)
{
    if (!m_peer)
        return;
    // Records are stamped with the current time unless they already carry DA. DS and DE, which
    // frame a resync, are never stamped.
    if (!record.has(QStringLiteral("DA")) && record.type != QLatin1String("DS")
        && record.type != QLatin1String("DE"))
        record.stamp(QDateTime::currentDateTime());
    m_peer->write(record.frame());
    m_keepAlive.start();
    print(QStringLiteral("> ") + record.text());
}

void PmsSimulator::handle(const PmsRecord &r)
{
    if (r.type == QLatin1String("LA")) {
        // The program's LA closes its part of the link start: the script may begin.
        if (m_scriptAt == 0 && !m_script.isEmpty() && !m_scriptTimer.isActive())
            m_scriptTimer.start(0);
    } else if (r.type == QLatin1String("DR")) {
        send(PmsRecord(QStringLiteral("DS")));
        for (const PmsRecord &g : std::as_const(m_guests))
            send(g);
        send(PmsRecord(QStringLiteral("DE")));
    } else if (r.type == QLatin1String("PS")) {
        const QString no = r.value(QStringLiteral("P#"));
        const QString room = r.value(QStringLiteral("RN"));
        QString answer = QStringLiteral("NG");
        // A repeated posting number is answered OK without checking the room again. A number
        // refused with NG is not remembered, so the same number can succeed later once a guest is
        // in the room. For example, P#12 for room 101 with a guest gives POSTED and OK, and
        // sending P#12 again gives REPEAT and OK.
        if (m_posted.contains(no)) {
            print(QStringLiteral("REPEAT P#") + no);
            answer = QStringLiteral("OK");
        } else {
            for (const PmsRecord &g : std::as_const(m_guests))
                if (g.value(QStringLiteral("RN")) == room)
                    answer = QStringLiteral("OK");
            if (answer == QLatin1String("OK")) {
                m_posted.insert(no);
                print(QStringLiteral("POSTED P#") + no);
            }
        }
        PmsRecord pa(QStringLiteral("PA"));
        pa.add(QStringLiteral("RN"), room).add(QStringLiteral("P#"), no).add(QStringLiteral("AS"), answer);
        send(pa);
    } else if (r.type == QLatin1String("LE")) {
        if (m_peer)
            m_peer->disconnectFromHost();
    }
}

void PmsSimulator::apply(const PmsRecord &r)
{
    const QString stay = r.value(QStringLiteral("G#"));
    // Only RN, G# and GN are kept. Because the table is keyed by G#, a second GI for the same stay
    // replaces the first one.
    if (r.type == QLatin1String("GI")) {
        PmsRecord g(QStringLiteral("GI"));
        g.add(QStringLiteral("RN"), r.value(QStringLiteral("RN")))
            .add(QStringLiteral("G#"), stay)
            .add(QStringLiteral("GN"), r.value(QStringLiteral("GN")));
        m_guests.insert(stay, g);
    } else if (r.type == QLatin1String("GO")) {
        m_guests.remove(stay);
    } else if (r.type == QLatin1String("GC") && m_guests.contains(stay)) {
        PmsRecord g(QStringLiteral("GI"));
        g.add(QStringLiteral("RN"), r.value(QStringLiteral("RN")))
            .add(QStringLiteral("G#"), stay)
            .add(QStringLiteral("GN"), r.value(QStringLiteral("GN")));
        m_guests.insert(stay, g);
    }
}

void PmsSimulator::runScript()
{
    while (m_scriptAt < m_script.size()) {
        const QString line = m_script.at(m_scriptAt++);
        if (line.startsWith(QLatin1String("bekle "))) {
            // For "bekle 500" the run resumes 500 ms later at the next line. A value that does not
            // parse gives 0, so the run resumes on the next event-loop turn.
            m_scriptTimer.start(line.mid(6).trimmed().toInt());
            return;
        }
        const std::optional<PmsRecord> r = PmsRecord::parse(line);
        if (!r) {
            print(QStringLiteral("# not a record: ") + line);
            continue;
        }
        // The record is applied before it is sent, so a resync or posting that arrives afterwards
        // already sees the change.
        apply(*r);
        send(*r);
    }
}
