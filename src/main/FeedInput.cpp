/*
 * Reads a descriptor in chunks of at most kChunk bytes and passes each chunk to the chunk
 * callback. A regular file is read once per turn of the event loop through a zero-interval timer.
 * Any other descriptor is read when its read notifier fires. At end of input or on a read error,
 * both wakers are stopped before the end callback runs, so that callback runs only once.
 */
#include "main/FeedInput.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

FeedInput::FeedInput(int fd, std::function<void(const QByteArray &)> chunk,
    std::function<void()> end, QObject *parent)
    : QObject(parent), m_fd(fd), m_chunk(std::move(chunk)), m_end(std::move(end))
{
    struct stat st = {};
    // A regular file is only polled by the timer. Pipes and terminals are read when the notifier
    // reports that data has arrived.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        connect(&m_next, &QTimer::timeout, this, &FeedInput::readOnce);
        m_next.start(0);
    } else {
        m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &FeedInput::readOnce);
    }
}

void FeedInput::readOnce()
{
    char buffer[kChunk];
    ssize_t n;
    do {
        // A read interrupted by a signal is retried, so an interruption never counts as the end of
        // input.
        n = ::read(m_fd, buffer, sizeof buffer);
    } while (n < 0 && errno == EINTR);
    if (n > 0) {
        m_chunk(QByteArray(buffer, n));
        return;
    }
    if (n < 0 && errno == EAGAIN)
        return; // woken for nothing; the next arrival wakes it again
    if (n < 0)
        m_error = QString::fromLocal8Bit(std::strerror(errno));
    // A read of zero bytes (end of input) and any error other than EAGAIN both arrive here.
    // Stopping the timer and disabling the notifier keeps readOnce from running after m_end.
    m_next.stop();
    if (m_notifier)
        m_notifier->setEnabled(false);
    m_end();
}
