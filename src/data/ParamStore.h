#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <functional>

class TVarneloDB;
class UserInterface;
class HomeFolder;
class IniFile;

// Operating parameters: text values by section and key in CONFIG, created with their
// default on first read and cached for the run; plus the INI-style files beside the program
// (Database.ini, *.Ini, Tnm/*.Tnm). Section and key compare without regard to letter case.
class ParamStore
{
public:
    // db may be null: reads then return the caller's default and create nothing, as before
    // the system data module exists.
    ParamStore(TVarneloDB *db, UserInterface *ui, const HomeFolder *home,
               QString programName = QStringLiteral("SANTRAL"), QString stationName = {});

    QString ReadParam(const QString &section, const QString &key, const QString &defaultValue);
    // A flag is on exactly when its text is "1".
    bool ReadFlag(const QString &section, const QString &key, const QString &defaultValue);
    int ReadInt(const QString &section, const QString &key, int defaultValue);
    QString ReadStationParam(const QString &section, const QString &key,
                             const QString &defaultValue);
    bool WriteParam(const QString &section, const QString &key, const QString &value);
    bool WriteStationParam(const QString &section, const QString &key, const QString &value);
    void ClearParamCache();

    QString ReadIniParam(const QString &iniBaseName, const QString &section, const QString &key,
                         const QString &defaultValue);
    QString ReadDatabaseIni(const QString &section, const QString &key,
                            const QString &defaultValue);
    bool WriteDatabaseIni(const QString &section, const QString &key, const QString &value);
    QString ReadDefinitionFile(const QString &fileBaseName, const QString &section,
                               const QString &key, const QString &defaultValue);

    bool cacheEnabled() const { return m_cacheEnabled; }
    void setCacheEnabled(bool on) { m_cacheEnabled = on; }
    bool isCached(const QString &section, const QString &key) const;

    const QString &programName() const { return m_programName; }
    const QString &stationName() const { return m_stationName; }
    void setStationName(const QString &name) { m_stationName = name; }
    void setDatabase(TVarneloDB *db) { m_db = db; }
    // Where a default that could not be written into its INI file is noted (the error log).
    void setErrorLog(std::function<void(const QString &)> log) { m_errorLog = std::move(log); }

private:
    static QString cacheName(const QString &section, const QString &key);
    void status(const QString &text);
    // A missing key whose default is used without being written into the file; said once a
    // run for each key.
    void defaultNotWritten(const IniFile &ini, const QString &section, const QString &key,
                           const QString &defaultValue);

    TVarneloDB *m_db;
    UserInterface *m_ui;
    const HomeFolder *m_home;
    QString m_programName;
    QString m_stationName;
    bool m_cacheEnabled = true;
    QHash<QString, QString> m_cache;
    // Cached values by the spelling they were asked with; emptied with every change.
    QHash<QString, QString> m_asked;
    std::function<void(const QString &)> m_errorLog;
    QSet<QString> m_notWritten;
};
