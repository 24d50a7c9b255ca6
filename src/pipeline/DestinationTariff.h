#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QTime>

#include <optional>

// The destination tariff held in memory: prices by dialled prefix, the time bands that
// multiply them, the holidays and the hotel's mark-ups. Built once per change of its tables
// (TariffBook) and read by pricing without the database; every answer is a function of what
// was added.
class DestinationTariff
{
public:
    // One HEDEFTARIFE row.
    struct Row
    {
        QString prefix; // ONEK, as the public network sees the number
        QString name; // ADI
        QString callClass; // SINIF
        QString band; // BANT: the band set; empty is always x1
        int firstSeconds = 0; // ILKSURE
        double firstPrice = 0; // ILKUCRET
        int stepSeconds = 0; // ADIMSURE
        double stepPrice = 0; // ADIMUCRET
        double setUp = 0; // ACILIS
        double minimum = 0; // ENAZ
        QString currency; // DOVIZKODU; empty is the home currency
        QDate validFrom; // GECERLIBAS; null is open
        QDate validTo; // GECERLIBIT; null is open
    };

    enum class DayKind { Weekday, Saturday, Sunday, Holiday };

    // One TARIFEBANT row. A to-time of 00:00 is the end of the day; a to-time before the
    // from-time runs over midnight.
    struct BandPart
    {
        DayKind day = DayKind::Weekday;
        QTime from;
        QTime to;
        double multiplier = 1;
    };

    struct MarkUp
    {
        double percent = 0;
        double fixed = 0;
    };

    void addRow(const Row &row);
    void addBandPart(const QString &band, const BandPart &part);
    void addHoliday(const QDate &day) { m_holidays.insert(day, true); }
    // An empty class or group stands for every one; the most particular row applies.
    void setMarkUp(const QString &callClass, const QString &group, const MarkUp &markUp);
    void setExtensionGroup(const QString &extension, const QString &group);

    // The row of the longest prefix of the number valid on the day; null when none is.
    const Row *match(const QString &number, const QDate &day) const;
    DayKind dayKind(const QDate &day) const;
    // The multiplier of the band set at that moment: 1 where no band part covers it.
    double multiplier(const QString &band, const QDateTime &at) const;
    // The next moment after `at` where the band set's multiplier may change.
    QDateTime nextChange(const QString &band, const QDateTime &at) const;
    std::optional<MarkUp> markUp(const QString &callClass, const QString &group) const;
    QString extensionGroup(const QString &extension) const;

    int size() const { return m_rowCount; }

    // "HAFTAICI", "CUMARTESI", "PAZAR", "TATIL" as the TARIFEBANT rows keep them.
    static std::optional<DayKind> dayKindOf(const QString &text);
    static QString dayKindText(DayKind kind);

private:
    QHash<QString, QList<Row>> m_byPrefix;
    int m_longest = 0;
    int m_rowCount = 0;
    QHash<QString, QList<BandPart>> m_bands;
    QHash<QDate, bool> m_holidays;
    QHash<QString, MarkUp> m_markUps; // "class\tgroup"
    QHash<QString, QString> m_groups;
};
