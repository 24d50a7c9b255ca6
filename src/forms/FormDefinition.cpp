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
    return readColumns(ini, section);
}

QList<FormDefinition::Column> FormDefinition::readColumns(const IniFile &ini,
                                                         const QString &section)
{
    QList<Column> out;
    for (const QString &key : ini.keys(section)) {
        QString value = ini.value(section, key);
        if (value.isEmpty())
            value = QStringLiteral("Alan");
        Column c;
        c.field = key;
        const qsizetype comma = value.lastIndexOf(QLatin1Char(','));
        bool ok = false;
        const int width = comma >= 0 ? value.mid(comma + 1).trimmed().toInt(&ok) : 0;
        c.caption = comma >= 0 ? value.left(comma) : value;
        c.width = ok && width > 0 ? width : 30;
        out << c;
    }
    return out;
}

void FormDefinition::putColumns(IniFile &ini, const QString &section,
                                const QList<Column> &columns)
{
    ini.clearSection(section);
    for (const Column &c : columns)
        ini.setValue(section, c.field, c.caption + QLatin1Char(',') + QString::number(c.width));
}

bool FormDefinition::writeColumns(const QList<Column> &columns, const QString &section)
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    IniFile ini(m_path);
    ini.load();
    putColumns(ini, section, columns);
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
    ini.clearSection(QStringLiteral("Zorunlu Alanlar"));
    for (const Column &c : fields)
        ini.setValue(QStringLiteral("Zorunlu Alanlar"), c.field, c.caption);
    return ini.save();
}

QString FormDefinition::read(const QString &section, const QString &key,
                             const QString &defaultValue)
{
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
