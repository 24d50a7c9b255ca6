#pragma once

#include <QDate>
#include <QString>
#include <QTime>

class TVarneloDB;

// Builders of SQL text: quoted texts, numeric literals and the connection's date and time
// literals. Values from outside are better bound; these serve texts the program composes.
class SqlText
{
public:
    explicit SqlText(const TVarneloDB &db);

    // O'NEIL -> 'O''NEIL'
    static QString QuoteText(const QString &text);
    // Shortest text of the number with "." as separator whatever the locale.
    static QString NumberText(double number);
    // Cut to n characters or padded with blanks to n.
    static QString PadRight(const QString &text, int n);

    // The date part in the dialect's literal form; NULL for no date.
    QString DateLiteral(const QDate &date) const;
    QString TimeLiteral(const QTime &time) const;

private:
    const TVarneloDB &m_db;
};
