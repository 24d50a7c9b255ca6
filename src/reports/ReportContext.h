#pragma once

#include "data/Result.h"
#include "reports/ReportDestination.h"
#include "reports/ReportSettings.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

#include <functional>
#include <memory>

class HomeFolder;
class ReportRows;
class UserInterface;

// What a report run needs from the rest of the program, handed in rather than read from
// globals, so a test builds one per case.
struct ReportContext
{
    const HomeFolder *home = nullptr; // "Tsr/" is under it
    UserInterface *ui = nullptr; // questions and information boxes; may be null

    // The current output kind. A record template outside the printer sets it to the window.
    int outputKind = OutputKind::TextWindow;

    QDate programDate;
    // The workstation clock (GTARIH, BUSAAT); the system clock when empty.
    std::function<QDateTime()> now;
    QString userCode; // PYETKILI
    ReportSettings settings;
    QLocale locale; // group and decimal separators of numbers
    QString dateFormat = QStringLiteral("dd.MM.yyyy");
    QString timeFormat = QStringLiteral("HH:mm:ss");
    // Run-time translation of the program's texts; identity when empty.
    std::function<QString(const QString &)> translate;
    // The layouts' own words (headings, column titles) in the reader's language: the
    // translation of a text, or empty for one it does not know; none when empty.
    std::function<QString(const QString &)> wording;

    // The report dialog's conditions: the description printed above the column headings
    // and the filter added to a query switch's WHERE.
    QString conditionText;
    QString extraConditions;

    // A query switch inside a layout: the prepared statement (program date and conditions
    // already put in) is run here and its records feed the following lines.
    std::function<Result<std::unique_ptr<ReportRows>>(const QString &sql)> openQuery;
    QString programDateLiteral; // "BUGUN" in a query switch

    // Editing a list template (kind 4): the named password, and opening the file.
    std::function<bool(const QString &passwordName)> askPassword;
    std::function<void(const QString &path)> openForEditing;

    QString tr(const QString &text) const { return translate ? translate(text) : text; }
    QDateTime currentDateTime() const { return now ? now() : QDateTime::currentDateTime(); }
};
