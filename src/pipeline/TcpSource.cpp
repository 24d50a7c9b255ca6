/*
 * Passes raw bytes from a telephone exchange to a chunk handler over TCP, either by connecting out
 * with m_socket or by listening with m_server and keeping one accepted peer in m_client. start()
 * parses the configured address, resolves the allowed peer for listening mode and begins, while
 * stop() drains and closes everything. Failed connections and failed listens go through
 * retryLater(), whose single-shot timer calls connectToExchange() or listen() again only while
 * m_running holds. Most paths that drop a socket call readFrom() first so buffered bytes still
 * reach the handler, and setState() publishes status text only when it changes.
 */
#include "pipeline/TcpSource.h"

#include "data/ParamStore.h"
#include "data/UserInterface.h"

#include <QHostInfo>

namespace {

constexpr int kDefaultRetrySeconds = 10;
constexpr int kStatusPanel = 1;

Result<TcpSource::Address> unreadable(const QString &text)
{
    return Result<TcpSource::Address>::failure(
        QStringLiteral("TCP Santral Adresi anlaşılamadı: \"%1\" (SUNUCU:PORT, :PORT ya da "
                       ":PORT SUNUCU yazınız)")
            .arg(text));
}

// Accepts only a decimal number that fits in 16 bits: "8080" gives 8080, while "70000" or "x"
// fail. "0" passes only when zeroAllowed, and *port is left untouched on failure.
bool readPort(const QString &text, bool zeroAllowed, quint16 *port)
{
    bool ok = false;
    const uint value = text.toUInt(&ok);
    if (!ok || value > 65535 || (value == 0 && !zeroAllowed))
        return false;
    *port = quint16(value);
    return true;
}

} // namespace

const QString TcpSource::kSection = QStringLiteral("TCP");
const QString TcpSource::kAddressKey = QStringLiteral("TCP Santral Adresi");

Result<TcpSource::Address> TcpSource::parseAddress(const QString &text)
{
    const QString value = text.trimmed();
    Address address;
    // A leading colon selects listen mode: ":5000" listens on 5000 for any peer, ":5000 host" also
    // records the one peer accepted, and three or more words fail.
    if (value.startsWith(QLatin1Char(':'))) {
        address.listen = true;
        const QStringList words = value.mid(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Port 0 lets the system choose, which only a test has use for.
        if (words.isEmpty() || words.size() > 2 || !readPort(words[0], true, &address.port))
            return unreadable(text);
        if (words.size() == 2)
            address.host = words[1];
        return address;
    }
    // The last colon splits host from port, so a bracketed IPv6 host keeps its inner colons:
    // "[::1]:9000" splits before 9000 and the brackets are then removed, leaving host "::1". With
    // no colon, lastIndexOf gives -1 and the check below rejects the text.
    qsizetype colon = value.lastIndexOf(QLatin1Char(':'));
    QString host = value.left(colon);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    // This rejects a missing colon, a host left empty such as "[]:80", a host containing a space,
    // and port 0, which is allowed only when listening.
    if (colon <= 0 || host.isEmpty() || host.contains(QLatin1Char(' '))
        || !readPort(value.mid(colon + 1), false, &address.port))
        return unreadable(text);
    address.host = host;
    return address;
}

TcpSource::TcpSource(ParamStore &params, UserInterface &ui, QObject *parent)
    : QObject(parent), m_params(params), m_ui(ui)
{
    // Single-shot, so each failure schedules exactly one new attempt, and each later failure
    // starts the timer again.
    m_retryTimer.setSingleShot(true);
    m_retryTimer.setInterval(kDefaultRetrySeconds * 1000);
    // A timeout after stop() does nothing; otherwise it retries in whichever mode the current
    // address chose.
    connect(&m_retryTimer, &QTimer::timeout, this, [this] {
        if (!m_running)
            return;
        if (m_address.listen)
            listen();
        else
            connectToExchange();
    });
    connect(&m_socket, &QTcpSocket::readyRead, this, [this] { readFrom(&m_socket); });
    connect(&m_socket, &QTcpSocket::stateChanged, this, &TcpSource::onSocketState);
    connect(&m_server, &QTcpServer::newConnection, this, &TcpSource::onNewConnection);
}

TcpSource::~TcpSource()
{
    // This is cleared first so that the abort below, which moves m_socket to UnconnectedState,
    // does not drain the socket or schedule a retry through onSocketState().
    m_running = false;
    // Gone before the members, so its last signals find nothing half destroyed.
    if (m_client) {
        m_client->disconnect(this);
        delete m_client;
    }
    m_socket.abort();
}

Status TcpSource::start()
{
    // Resetting any earlier run lets start() be called again after the settings change.
    stop();
    const Result<Address> address =
        parseAddress(m_params.ReadParam(kSection, kAddressKey, QString()));
    bool ok = false;
    const QString retryKey = QStringLiteral("Yeniden Bağlanma Süresi (sn)");
    const int seconds = m_params.ReadParam(kSection, retryKey,
                                           QString::number(kDefaultRetrySeconds))
                            .trimmed()
                            .toInt(&ok);
    // Only a positive whole number replaces the interval. Otherwise the interval already set
    // stays, which may be the default, an earlier setting or one given through setRetryInterval().
    if (ok && seconds > 0)
        m_retryTimer.setInterval(seconds * 1000);
    // m_running is still false from stop(), so the retry timer never acts on an unreadable
    // address.
    if (!address) {
        setState(address.error());
        return Status::failure(address.error());
    }
    m_address = *address;
    m_running = true;
    m_allowedPeers.clear();
    // The peer name is resolved once, here, with a lookup that blocks. If it yields nothing,
    // peerAllowed() refuses every peer until the next start().
    if (m_address.listen && !m_address.host.isEmpty()) {
        QHostAddress literal;
        if (literal.setAddress(m_address.host))
            m_allowedPeers << literal;
        else
            m_allowedPeers = QHostInfo::fromName(m_address.host).addresses();
        if (m_allowedPeers.isEmpty())
            m_ui.statusMessage(kStatusPanel,
                               QStringLiteral("Santral adresi bulunamadı: ") + m_address.host);
    }
    if (m_address.listen)
        listen();
    else
        connectToExchange();
    return {};
}

void TcpSource::stop()
{
    // m_running goes false before the aborts so the resulting state changes start no retries. The
    // client is drained, then disconnected from this so its disconnected signal never reaches
    // onClientGone(), and only then aborted.
    m_running = false;
    m_retryTimer.stop();
    if (m_client) {
        readFrom(m_client);
        m_client->disconnect(this);
        m_client->abort();
        m_client->deleteLater();
    }
    m_server.close();
    m_socket.abort();
    setState(QStringLiteral("Santral TCP bağlantısı kapalı."));
}

bool TcpSource::isConnected() const
{
    if (m_address.listen)
        return m_client && m_client->state() == QAbstractSocket::ConnectedState;
    return m_socket.state() == QAbstractSocket::ConnectedState;
}

QString TcpSource::where() const
{
    // Reports the port actually bound while listening, so ":0" shows the port the system chose;
    // before binding it shows the configured port.
    if (m_address.listen)
        return QStringLiteral(":%1").arg(listeningPort() ? listeningPort() : m_address.port);
    return QStringLiteral("%1:%2").arg(m_address.host).arg(m_address.port);
}

void TcpSource::connectToExchange()
{
    // Skips the call while an attempt is already under way or open. The socket opens read-only
    // because the source only receives.
    if (m_socket.state() != QAbstractSocket::UnconnectedState)
        return;
    setState(QStringLiteral("Santrala bağlanılıyor (%1)").arg(where()));
    m_socket.connectToHost(m_address.host, m_address.port, QIODevice::ReadOnly);
}

void TcpSource::onSocketState(QAbstractSocket::SocketState state)
{
    // A successful connection cancels any pending retry. Intermediate states such as lookup or
    // connecting are ignored, and so is a drop that happens after stop().
    if (state == QAbstractSocket::ConnectedState) {
        m_retryTimer.stop();
        setState(QStringLiteral("Santral TCP bağlantısı açıldı (%1)").arg(where()));
        return;
    }
    if (state != QAbstractSocket::UnconnectedState || !m_running)
        return;
    // What arrived before the drop still belongs to the exchange's lines.
    readFrom(&m_socket);
    retryLater(m_socket.errorString());
}

void TcpSource::listen()
{
    // Binds on every interface, and peerAllowed() applies the peer restriction per connection. A
    // server that is already listening counts as success, so a timer retry cannot fail on its own
    // bound port.
    if (m_server.isListening() || m_server.listen(QHostAddress::Any, m_address.port)) {
        setState(QStringLiteral("Santralin bağlanması bekleniyor (%1)").arg(where()));
        return;
    }
    retryLater(m_server.errorString());
}

void TcpSource::onNewConnection()
{
    // Drains every pending connection. When several are accepted in one call, each takeOver()
    // replaces the previous one, so the last is kept.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        if (!m_running || !peerAllowed(socket->peerAddress())) {
            m_ui.statusMessage(kStatusPanel,
                               QStringLiteral("TCP bağlantısı reddedildi: ")
                                   + socket->peerAddress().toString());
            socket->abort();
            socket->deleteLater();
            continue;
        }
        takeOver(socket);
    }
}

void TcpSource::takeOver(QTcpSocket *socket)
{
    // An exchange that connects again has given up its old connection; reading both would
    // mix their lines.
    if (m_client) {
        QTcpSocket *old = m_client;
        readFrom(old);
        old->disconnect(this);
        old->abort();
        old->deleteLater();
    }
    m_client = socket;
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] { onClientGone(socket); });
    setState(QStringLiteral("Santral TCP bağlantısı açıldı (%1:%2)")
                 .arg(socket->peerAddress().toString())
                 .arg(socket->peerPort()));
    // Bytes that arrived before the readyRead connection above would raise no new signal, so they
    // are read now.
    readFrom(socket);
}

void TcpSource::onClientGone(QTcpSocket *socket)
{
    readFrom(socket);
    socket->disconnect(this);
    socket->deleteLater();
    // A replaced socket that disconnects later is still drained and deleted, but it leaves
    // m_client and the state text alone. In listen mode no retry is scheduled, because the server
    // keeps listening for the exchange to return.
    if (m_client == socket) {
        m_client.clear();
        setState(QStringLiteral("Santral TCP bağlantısı koptu; santralin yeniden bağlanması "
                                "bekleniyor (%1)")
                     .arg(where()));
    }
}

bool TcpSource::peerAllowed(const QHostAddress &peer) const
{
    if (m_address.host.isEmpty())
        return true;
    for (const QHostAddress &allowed : m_allowedPeers) {
        // Tolerant conversion lets an IPv4-mapped IPv6 peer match an IPv4 entry.
        if (peer.isEqual(allowed, QHostAddress::TolerantConversion))
            return true;
    }
    return false;
}

void TcpSource::readFrom(QTcpSocket *socket)
{
    if (!socket)
        return;
    // readAll() consumes the bytes even when no handler is set, so in that case they are dropped.
    const QByteArray chunk = socket->readAll();
    if (!chunk.isEmpty() && m_handler)
        m_handler(chunk);
}

void TcpSource::retryLater(const QString &why)
{
    // The message shows whole seconds only: a 1500 ms interval reads as 1.
    const int seconds = m_retryTimer.interval() / 1000;
    setState(QStringLiteral("Santral TCP bağlantısı açık değil! (%1: %2; %3 sn sonra "
                            "yeniden denenecek)")
                 .arg(where(), why)
                 .arg(seconds));
    m_retryTimer.start();
}

void TcpSource::setState(const QString &text)
{
    // Identical text is skipped, so repeated retries with the same error emit stateChanged only
    // once.
    if (text == m_stateText)
        return;
    m_stateText = text;
    emit stateChanged();
}
