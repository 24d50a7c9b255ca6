#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// One record of the hotel system's interface: a two-letter type and two-letter fields with
// their values, framed on the wire as STX, "TY|F1value|F2value|", ETX.
struct PmsRecord
{
    static constexpr char kStx = 0x02;
    static constexpr char kEtx = 0x03;

    QString type;
    QList<std::pair<QString, QString>> fields;

    PmsRecord() = default;
    explicit PmsRecord(QString recordType) : type(std::move(recordType)) {}

    // A value may not carry the separator or the framing bytes: they are left out.
    PmsRecord &add(const QString &id, const QString &value);
    // The moment as DA (YYMMDD) and TI (HHMMSS).
    PmsRecord &stamp(const QDateTime &at);
    // The first value of the field; a null text when the record has none.
    QString value(const QString &id) const;
    bool has(const QString &id) const;

    QString text() const;
    QByteArray frame() const;
    // The record of a text between STX and ETX; nullopt when it has no two-letter type.
    // Pieces too short to hold a field id are ignored, as unknown fields are.
    static std::optional<PmsRecord> parse(const QString &text);

    bool operator==(const PmsRecord &other) const = default;
};

// Cuts the bytes of a connection, as they come in pieces of any size, into records. Bytes
// outside STX..ETX are noise and dropped; an STX inside a record starts a new one, as the
// one before can no longer be whole; a record that grows past the limit is dropped.
class PmsRecordReader
{
public:
    static constexpr int kMaxRecord = 8192;

    QList<PmsRecord> feed(const QByteArray &bytes);
    // Bytes dropped as noise since the start.
    qint64 dropped() const { return m_dropped; }
    void reset();

private:
    QByteArray m_record;
    bool m_inRecord = false;
    qint64 m_dropped = 0;
};
