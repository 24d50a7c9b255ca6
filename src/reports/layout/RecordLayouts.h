#pragma once

#include "data/Result.h"

#include <QList>
#include <QPair>
#include <QString>

class HomeFolder;

// The record layouts a standard-grid screen offers, kept in its ".tnm" file ("Tnm/" + the
// first eight characters of its component name), section "Raporlar": the title shown to the
// user, and the design name of the layout in "FRF/" or "FR3/".
class RecordLayouts
{
public:
    RecordLayouts(const HomeFolder &home, const QString &screenName);

    QString path() const { return m_path; }
    // Title, design name. An empty section gets the screen's own entry first
    // (name + " Formu" = name), and "Yazdır" / "FRF Dizaynı Kullan" is written as "1" when
    // missing.
    Result<QList<QPair<QString, QString>>> list() const;
    // Whether the screen prints its record layouts with the older engine.
    bool usesFrf() const;

private:
    QString m_path;
    QString m_screen;
};
