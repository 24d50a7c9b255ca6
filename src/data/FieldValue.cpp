/*
 * Converts values between the database, what users type and the program's field kinds. `convert`
 * turns any input into a column kind's value: null for blanks outside text columns, integers for
 * booleans, numbers read by the workstation's locale, and several date and time spellings. When it
 * cannot, it fails with a Turkish message. `fromDatabase` returns values the engine already gives
 * in the field's type, reads the stored date and time texts directly, and otherwise falls back to
 * `convert`. `typeOf` and `zero` map a Qt type to a column kind and give a kind's zero.
 */
#include "data/FieldValue.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

namespace FieldValue {

namespace {

// The number written by `count` digits from `from`; -1 when one of them is no digit.
int digitsAt(QStringView s, qsizetype from, int count)
{
    // The caller must make sure `s` holds `from + count` characters; no bounds are checked here.
    int n = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

// The spellings the program stores, read directly: every date and time of every row read
// passes here, and the general parser costs more than the rest of the read. Anything else
// goes to the general parser.
QDate storedDate(QStringView s)
{
    // The size test keeps every index that `digitsAt` reads in range. Characters after the tenth
    // are ignored, so a date-and-time text yields its date. An impossible month or day gives an
    // invalid QDate, which sends the caller on to the general parser.
    if (s.size() < 10 || s[4] != u'-' || s[7] != u'-')
        return {};
    const int y = digitsAt(s, 0, 4), m = digitsAt(s, 5, 2), d = digitsAt(s, 8, 2);
    return y < 0 || m < 0 || d < 0 ? QDate() : QDate(y, m, d);
}

QTime storedTime(QStringView s)
{
    // For "05:30:00", h=5, m=30 and sec=0. Text after the eighth character, such as fractions of a
    // second, is ignored.
    if (s.size() < 8 || s[2] != u':' || s[5] != u':')
        return {};
    const int h = digitsAt(s, 0, 2), m = digitsAt(s, 3, 2), sec = digitsAt(s, 6, 2);
    return h < 0 || m < 0 || sec < 0 ? QTime() : QTime(h, m, sec);
}

QDate dateOf(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString s = v.toString().trimmed();
    // Tries the stored form first, then the first ten characters as yyyy-MM-dd, and last the
    // dotted day-first spelling that users type.
    QDate d = storedDate(s);
    if (!d.isValid())
        d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        d = QDate::fromString(s, QStringLiteral("dd.MM.yyyy"));
    return d;
}

QTime timeOf(const QVariant &v)
{
    if (v.typeId() == QMetaType::QTime)
        return v.toTime();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().time();
    const QString s = v.toString().trimmed();
    QTime t = storedTime(s);
    if (!t.isValid())
        t = QTime::fromString(s.left(8), QStringLiteral("HH:mm:ss"));
    if (!t.isValid())
        t = QTime::fromString(s, QStringLiteral("HH:mm"));
    return t;
}

QDateTime dateTimeOf(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    const QString s = v.toString().trimmed();
    QDateTime dt;
    // The length of at least 19 guarantees that `mid(11)` holds the eight characters `storedTime`
    // reads.
    if (s.size() >= 19 && s[10] == u' ') {
        const QDate d = storedDate(s);
        const QTime t = storedTime(QStringView(s).mid(11));
        if (d.isValid() && t.isValid())
            dt = QDateTime(d, t);
    }
    if (!dt.isValid())
        dt = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime::fromString(s, Qt::ISODate);
    // A text that holds only a date becomes that day's midnight.
    if (!dt.isValid() && dateOf(v).isValid())
        dt = dateOf(v).startOfDay();
    return dt;
}

Result<QVariant> invalid(const QVariant &v, const QString &kind)
{
    return Result<QVariant>::failure(QStringLiteral("'%1' geçerli bir %2 değil")
                                         .arg(v.toString(), kind));
}

} // namespace

Result<QVariant> convert(const QVariant &value, ColumnType type)
{
    if (value.isNull())
        return QVariant();
    // A blank or all-space text in a non-text column becomes null, while Text and Memo keep empty
    // strings.
    if (type != ColumnType::Text && type != ColumnType::Memo
        && value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
        return QVariant();
    bool ok = true;
    switch (type) {
    case ColumnType::Identity:
    case ColumnType::Integer:
    case ColumnType::BigInt:
    case ColumnType::Bool: {
        // Booleans are stored as the integers 0 and 1, like the other integer kinds.
        if (value.typeId() == QMetaType::Bool)
            return QVariant(qlonglong(value.toBool() ? 1 : 0));
        qlonglong n = value.toLongLong(&ok);
        // If plain parsing fails, the workstation's locale is tried next, so a text written with
        // that locale's group separators can still read as a number.
        if (!ok && value.typeId() == QMetaType::QString)
            n = QLocale::system().toLongLong(value.toString().trimmed(), &ok);
        if (!ok)
            return invalid(value, QStringLiteral("tamsayı"));
        return QVariant(n);
    }
    case ColumnType::Float: {
        double d = 0;
        if (value.typeId() == QMetaType::QString) {
            // The workstation's decimal separator first, then the point of SQL texts.
            const QString s = value.toString().trimmed();
            // With a comma as the decimal separator, "1,5" reads as 1.5 here, and "1.5" only
            // reaches 1.5 through the C locale below.
            d = QLocale::system().toDouble(s, &ok);
            if (!ok)
                d = QLocale::c().toDouble(s, &ok);
        } else {
            d = value.toDouble(&ok);
        }
        if (!ok)
            return invalid(value, QStringLiteral("sayı"));
        return QVariant(d);
    }
    case ColumnType::Text:
    case ColumnType::Memo: return QVariant(value.toString());
    case ColumnType::Date: {
        const QDate d = dateOf(value);
        return d.isValid() ? Result<QVariant>(QVariant(d)) : invalid(value, "tarih");
    }
    case ColumnType::Time: {
        const QTime t = timeOf(value);
        return t.isValid() ? Result<QVariant>(QVariant(t)) : invalid(value, "saat");
    }
    case ColumnType::DateTime: {
        const QDateTime dt = dateTimeOf(value);
        return dt.isValid() ? Result<QVariant>(QVariant(dt)) : invalid(value, "tarih");
    }
    case ColumnType::Blob: return QVariant(value.toByteArray());
    }
    // Reached only for a kind the switch does not list; the value passes unchanged.
    return value;
}

QVariant fromDatabase(const QVariant &value, ColumnType type)
{
    // Values the engine already gives in the field's own type pass as they are: every
    // cell of every row read comes here.
    if (value.isNull())
        return {};
    // Only exact type matches and parsed stored texts return early; every other value pays for a
    // full `convert`.
    const int given = value.typeId();
    switch (type) {
    case ColumnType::Identity:
    case ColumnType::Integer:
    case ColumnType::BigInt:
        if (given == QMetaType::LongLong)
            return value;
        break;
    case ColumnType::Float:
        if (given == QMetaType::Double)
            return value;
        break;
    case ColumnType::Text:
    case ColumnType::Memo:
        if (given == QMetaType::QString)
            return value;
        break;
    case ColumnType::Date:
        // A text that is not in the stored form falls through to `convert` and its slower parsers.
        if (given == QMetaType::QString)
            if (const QDate d = storedDate(*static_cast<const QString *>(value.constData()));
                d.isValid())
                return d;
        break;
    case ColumnType::Time:
        if (given == QMetaType::QString)
            if (const QTime t = storedTime(*static_cast<const QString *>(value.constData()));
                t.isValid())
                return t;
        break;
    // DateTime, Bool and Blob always go through `convert`.
    default: break;
    }
    Result<QVariant> v = convert(value, type);
    // A stored value that does not read as its kind is kept as the engine gave it.
    return v ? v.value() : value;
}

ColumnType typeOf(QMetaType type)
{
    // Any type not listed here, strings included, maps to Memo.
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort: return ColumnType::Integer;
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return ColumnType::BigInt;
    case QMetaType::Double:
    case QMetaType::Float: return ColumnType::Float;
    case QMetaType::Bool: return ColumnType::Bool;
    case QMetaType::QDate: return ColumnType::Date;
    case QMetaType::QTime: return ColumnType::Time;
    case QMetaType::QDateTime: return ColumnType::DateTime;
    case QMetaType::QByteArray: return ColumnType::Blob;
    default: return ColumnType::Memo;
    }
}

QVariant zero(ColumnType type)
{
    // Every kind but Float gets the integer zero, Text and Date included.
    return type == ColumnType::Float ? QVariant(0.0) : QVariant(qlonglong(0));
}

} // namespace FieldValue
