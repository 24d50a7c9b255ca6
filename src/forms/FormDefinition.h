#pragma once

#include "reports/ColumnSection.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

class HomeFolder;
class ParamStore;

// The definition file of a standard-grid screen: "Tnm/<name>.Tnm" beside the program, an
// INI file that keeps the list's columns, mandatory fields, titles and switches. A value
// read that is missing is written back with its default, so after the first showing the
// file names every key the screen reads.
class FormDefinition
{
public:
    using Column = SectionColumn;

    FormDefinition(const HomeFolder &home, ParamStore &params, const QString &baseName);

    // The first eight characters of the screen's component name; the bare screen of a plain
    // table ("FGeneric") goes by its caption instead.
    static QString baseNameFor(const QString &objectName, const QString &caption);

    QString path() const { return m_path; }
    bool exists() const;

    // Section "Alanlar" in key order: caption + "," + width ("Alan" and 30 when missing).
    QList<Column> columns(const QString &section = QStringLiteral("Alanlar")) const;
    // Rewrites a column section; the first showing writes the designed columns this way.
    bool writeColumns(const QList<Column> &columns,
                      const QString &section = QStringLiteral("Alanlar"));
    QStringList mandatoryFields() const;
    bool writeMandatoryFields(const QList<Column> &fields);

    // A section's keys and values in file order ("Zorunlu Alanlar", "Raporlar").
    QList<std::pair<QString, QString>> entries(const QString &section) const;
    bool writeValue(const QString &section, const QString &key, const QString &value);

    // A value as it stands, empty when missing; nothing is written.
    QString value(const QString &section, const QString &key) const;
    // A value, written back with its default when it is missing.
    QString read(const QString &section, const QString &key, const QString &defaultValue);
    bool flag(const QString &section, const QString &key)
    {
        return read(section, key, QStringLiteral("0")) == QLatin1String("1");
    }

private:
    ParamStore &m_params;
    QString m_baseName;
    QString m_path;
};
