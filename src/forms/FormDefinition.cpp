/*
 * Reads and writes one screen's INI definition file. Each call opens and loads the file anew, so
 * nothing is cached between calls. Each write loads the file first, so the sections it does not
 * touch are kept. read alone goes through the parameter store, by base name.
 */
#include "forms/FormDefinition.h"

#include "data/HomeFolder.h"
#include "data/IniFile.h"
#include "data/ParamStore.h"

#include <QDir>
#include <QFileInfo>

FormDefinition::FormDefinition(const HomeFolder &home, ParamStore &params,
                               const QString &baseName)
    : m_params(params),
      m_baseName(baseName),
      m_path(home.filePath(QStringLiteral("Tnm/") + baseName + QStringLiteral(".Tnm")))
{
}

QString FormDefinition::baseNameFor(const QString &objectName, const QString &caption)
{
    // FStokKartlari gives FStokKar. A generic screen takes its caption's first eight characters,
    // so generic screens whose captions start alike share one file.
    const QString name = objectName == QLatin1String("FGeneric") ? caption : objectName;
    return name.left(8);
}

bool FormDefinition::exists() const
{
    return QFileInfo(m_path).isFile();
}

QList<FormDefinition::Column> FormDefinition::columns(const QString &section) const
{
    IniFile ini(m_path);
    ini.load();
    return ColumnSection::read(ini, section);
}

bool FormDefinition::writeColumns(const QList<Column> &columns, const QString &section)
{
    // The Tnm folder is created on the first write, since neither it nor the file need exist yet.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    IniFile ini(m_path);
    ini.load();
    ColumnSection::put(ini, section, columns);
    return ini.save();
}

QStringList FormDefinition::mandatoryFields() const
{
    IniFile ini(m_path);
    ini.load();
    return ini.keys(QStringLiteral("Zorunlu Alanlar"));
}

bool FormDefinition::writeMandatoryFields(const QList<Column> &fields)
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    IniFile ini(m_path);
    ini.load();
    // Clearing the section first drops the fields that are no longer mandatory. Each key is a
    // field and its value is the caption.
    ini.clearSection(QStringLiteral("Zorunlu Alanlar"));
    for (const Column &c : fields)
        ini.setValue(QStringLiteral("Zorunlu Alanlar"), c.field, c.caption);
    return ini.save();
}

QString FormDefinition::read(const QString &section, const QString &key,
                             const QString &defaultValue)
{
    // The folder must exist before the parameter store writes a missing default back.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    return m_params.ReadDefinitionFile(m_baseName, section, key, defaultValue);
}

QString FormDefinition::value(const QString &section, const QString &key) const
{
    IniFile ini(m_path);
    ini.load();
    return ini.value(section, key);
}

QList<std::pair<QString, QString>> FormDefinition::entries(const QString &section) const
{
    IniFile ini(m_path);
    ini.load();
    QList<std::pair<QString, QString>> out;
    for (const QString &key : ini.keys(section))
        out.append({key, ini.value(section, key)});
    return out;
}

bool FormDefinition::writeValue(const QString &section, const QString &key, const QString &value)
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    IniFile ini(m_path);
    ini.load();
    ini.setValue(section, key, value);
    return ini.save();
}
