#pragma once

#include "data/Result.h"
#include "reports/layout/LayoutData.h"
#include "reports/layout/ReportLayout.h"

#include <QDateTime>
#include <QLocale>

// One object placed on a prepared page: its look, where it lies on the sheet (report units
// from the sheet's top left, margins included) and the text it shows, expressions filled.
struct PreparedObject
{
    LayoutObject object; // geometry is on the sheet
    QString text;
};

struct PreparedPage
{
    double widthMm = 210;
    double heightMm = 297;
    bool landscape = false;
    QList<PreparedObject> objects;
};

struct PreparedReport
{
    QList<PreparedPage> pages;
    QString title;
};

// The layout pass: the bands filled from the bound datasets and cut into pages. Title on the
// first page, page header and footer on every page, column headings at the top of every
// page with data, a group header whenever the group condition's value changes with the
// footer of the group before, master data once per record (detail data once per detail
// record of it), the footer after the last record. SUM(<frDB."F">,MasterData1) sums the
// group in a group footer and all records elsewhere. Nothing is painted here.
class LayoutEngine
{
public:
    LayoutEngine(const ReportLayout &layout, const LayoutData &data);

    void setLocale(const QLocale &locale) { m_locale = locale; }
    void setNow(const QDateTime &now) { m_now = now; }

    Result<PreparedReport> prepare();

    // The value of one bracketed expression (without brackets) for a record of "frDB";
    // exposed for the designer's preview of a text and for tests.
    QVariant evaluate(const QString &expression, int masterRecord) const;

private:
    friend class LayoutPass;
    const ReportLayout &m_layout;
    const LayoutData &m_data;
    QLocale m_locale;
    QDateTime m_now;
};
