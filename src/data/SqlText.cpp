/*
 * Builds SQL literal text. Texts are quoted by doubling their inner quotes, and numbers are
 * written without regard to the locale. Texts can be cut or padded to a fixed width. Valid dates
 * and times take the connection dialect's literal form, and invalid ones become NULL.
 */
#include "data/SqlText.h"

#include "data/TVarneloDB.h"

#include <QLocale>

#include <cmath>

SqlText::SqlText(const TVarneloDB &db) : m_db(db) {}

QString SqlText::QuoteText(const QString &text)
{
    QString inner = text;
    inner.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

QString SqlText::NumberText(double number)
{
    // "nan" or "inf" would break the statement; no value is the honest literal.
    if (!std::isfinite(number))
        return QStringLiteral("NULL");
    // QString::number ignores the locale, so the separator is always ".".
    QString text = QString::number(number, 'f', QLocale::FloatingPointShortest);
    // A negative zero prints as "-0"; it is folded to "0" so it reads the same as plain zero.
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

QString SqlText::PadRight(const QString &text, int n)
{
    if (n <= 0)
        return {};
    // PadRight("ABC", 5) gives "ABC  ", and PadRight("ABCDEF", 4) gives "ABCD".
    return text.left(n).leftJustified(n, QLatin1Char(' '));
}

QString SqlText::DateLiteral(const QDate &date) const
{
    if (!date.isValid())
        return QStringLiteral("NULL");
    return m_db.dialect().dateLiteral(date);
}

QString SqlText::TimeLiteral(const QTime &time) const
{
    if (!time.isValid())
        return QStringLiteral("NULL");
    return m_db.dialect().timeLiteral(time);
}
