#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class QSocketNotifier;

// The input of `--feed`, read as it comes, on the event loop. A pipe or a terminal is a live
// stream (a collector piping an exchange's TCP output): each read hands on what has arrived,
// however little, and the loop runs between reads, so a stop is acted on between lines. A
// plain file is read a chunk at a time, one chunk per turn of the loop.
class FeedInput : public QObject
{
public:
    // Chunks of the size a serial port delivers at once.
    static constexpr qint64 kChunk = 2048;

    // fd stays the caller's; `end` runs once, at the end of the input or a failed read.
    FeedInput(int fd, std::function<void(const QByteArray &)> chunk, std::function<void()> end,
        QObject *parent = nullptr);

    // Why the input ended early; empty at its normal end.
    const QString &error() const { return m_error; }

private:
    void readOnce();

    int m_fd;
    std::function<void(const QByteArray &)> m_chunk;
    std::function<void()> m_end;
    QTimer m_next;
    QSocketNotifier *m_notifier = nullptr;
    QString m_error;
};
