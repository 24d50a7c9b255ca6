#include "data/ParamStore.h"

#include "data/HomeFolder.h"
#include "data/IniFile.h"
#include "data/TVarneloDB.h"
#include "data/Transaction.h"
#include "data/UserInterface.h"
#include "security/PasswordHasher.h"
#include "security/PasswordParameters.h"


namespace {

// CONFIG's text columns are 200 wide; a longer text is cut rather than refused.
constexpr int kConfigWidth = 200;

QString orXXX(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("XXX") : text;
}

// A default that is a password (the exchange's command code) is kept hashed from its first
// read, as a typed one is. It ships with the program, so it is no secret that rounds could
// protect: few rounds keep the first start from waiting on it.
QString storedDefault(const QString &section, const QString &key, const QString &defaultValue)
{
    static constexpr int kDefaultRounds = 1000;
    return PasswordParameters::storedValue(
        section, key, defaultValue, PasswordHasher(kDefaultRounds));
}

} // namespace

ParamStore::ParamStore(TVarneloDB *db, UserInterface *ui, const HomeFolder *home,
                       QString programName, QString stationName)
    : m_db(db), m_ui(ui), m_home(home), m_programName(std::move(programName)),
      m_stationName(std::move(stationName))
{
}

QString ParamStore::cacheName(const QString &section, const QString &key)
{
    return (section + QLatin1Char(' ') + key).toLower();
}

bool ParamStore::isCached(const QString &section, const QString &key) const
{
    return m_cache.contains(cacheName(section, key));
}

void ParamStore::status(const QString &text)
{
    if (m_ui)
        m_ui->statusMessage(0, text);
}

QString ParamStore::ReadParam(const QString &section, const QString &key,
                              const QString &defaultValue)
{
    if (!m_db)
        return defaultValue;
    // The pipeline asks for the same few keys, spelled the same way, for every call: the
    // spelling as asked finds them without folding the letter case each time.
    const QString asked = section + QLatin1Char(' ') + key;
    if (m_cacheEnabled) {
        const auto seen = m_asked.constFind(asked);
        if (seen != m_asked.constEnd())
            return *seen;
    }
    const QString name = asked.toLower();
    if (m_cacheEnabled) {
        const auto it = m_cache.constFind(name);
        if (it != m_cache.constEnd()) {
            m_asked.insert(asked, *it);
            return *it;
        }
    }
    const QString sect = section.left(kConfigWidth);
    const QString k = key.left(kConfigWidth);

    if (Status s = m_db->open(); !s) {
        if (m_ui)
            m_ui->showError(s.error());
        return defaultValue; // not cached: a later read may reach the database
    }
    const Dialect &d = m_db->dialect();
    const QString select =
        QStringLiteral("SELECT SECTIONSTR,KEYNAME,VALUESTR FROM [CONFIG] WHERE PROGNAME=? AND "
                       "%1=%2 AND %3=%4 ORDER BY CONFIGID")
            .arg(d.caseFold(QStringLiteral("SECTIONSTR")), d.caseFold(QStringLiteral("?")),
                 d.caseFold(QStringLiteral("KEYNAME")), d.caseFold(QStringLiteral("?")));
    Result<SqlCursor> q = m_db->run(select, {m_programName, sect, k});
    if (!q) {
        if (m_ui)
            m_ui->showError(q.error());
        return defaultValue; // not cached: a failed read must not fix a value for the run
    }

    QString result;
    if (q.value().next()) {
        result = q->value(2).toString();
    } else {
        q.value().finish();
        result = storedDefault(section, key, defaultValue);
        // The default is written for the site to see; it is no reason to wait for another
        // program's lock, as the line pass reads its parameters while lines arrive.
        const int wait = m_db->setLockWait(0);
        const Result<SqlCursor> written = m_db->run(
            QStringLiteral(
                "INSERT INTO [CONFIG] (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES (?,?,?,?)"),
            {m_programName, sect, k, result.left(kConfigWidth)});
        m_db->setLockWait(wait);
        if (!written)
            status(QStringLiteral("Config tablosuna yazilamadi: ") + written.error());
    }
    if (!m_cache.contains(name))
        m_cache.insert(name, result);
    return result;
}

bool ParamStore::ReadFlag(const QString &section, const QString &key,
                          const QString &defaultValue)
{
    return ReadParam(section, key, defaultValue) == QLatin1String("1");
}

int ParamStore::ReadInt(const QString &section, const QString &key, int defaultValue)
{
    bool ok = false;
    const int v = ReadParam(section, key, QString::number(defaultValue)).trimmed().toInt(&ok);
    return ok ? v : defaultValue;
}

QString ParamStore::ReadStationParam(const QString &section, const QString &key,
                                     const QString &defaultValue)
{
    return ReadParam(m_stationName + QLatin1Char('-') + section, key, defaultValue);
}

bool ParamStore::WriteParam(const QString &section, const QString &key, const QString &value)
{
    bool ok = false;
    QString error;
    if (!m_db) {
        error = QStringLiteral("Veritabanı seçilmedi.");
    } else if (Status s = m_db->open(); !s) {
        error = s.error();
    } else {
        const Dialect &d = m_db->dialect();
        // Delete and insert together: a failed write must never lose the setting.
        Transaction write(*m_db);
        Status done = write.begun() ? Status() : Status::failure(write.error(), write.kind());
        if (done)
            done = Status::of(m_db->run(
                QStringLiteral("DELETE FROM [CONFIG] WHERE PROGNAME=? AND %1=%2 AND %3=%4")
                    .arg(d.caseFold(QStringLiteral("SECTIONSTR")),
                         d.caseFold(QStringLiteral("?")), d.caseFold(QStringLiteral("KEYNAME")),
                         d.caseFold(QStringLiteral("?"))),
                {m_programName, section.left(kConfigWidth), key.left(kConfigWidth)}));
        if (done)
            done = Status::of(m_db->run(
                QStringLiteral("INSERT INTO [CONFIG] (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) "
                               "VALUES (?,?,?,?)"),
                {m_programName, section.left(kConfigWidth), key.left(kConfigWidth),
                 value.left(kConfigWidth)}));
        if (done)
            done = write.commit();
        error = done.error();
        ok = done.ok();
    }
    if (!ok && m_ui)
        m_ui->showInfo(error);
    m_cache.remove(cacheName(section, key));
    m_asked.clear();
    return ok;
}

bool ParamStore::WriteStationParam(const QString &section, const QString &key,
                                   const QString &value)
{
    return WriteParam(m_stationName + QLatin1Char('-') + section, key, value);
}

void ParamStore::ClearParamCache()
{
    m_cache.clear();
    m_asked.clear();
}

QString ParamStore::ReadIniParam(const QString &iniBaseName, const QString &section,
                                 const QString &key, const QString &defaultValue)
{
    const QString sect = orXXX(section);
    const QString k = orXXX(key);
    const bool cacheable = m_cacheEnabled && !iniBaseName.toUpper().startsWith(QLatin1String("DATA"));
    const QString name = cacheName(sect, k);
    if (cacheable) {
        const auto it = m_cache.constFind(name);
        if (it != m_cache.constEnd())
            return *it;
    }
    if (!m_home)
        return defaultValue;
    const bool databaseIni = iniBaseName.compare(QLatin1String("Database"), Qt::CaseInsensitive)
                             == 0;
    // The database choice file has always been spelt "Database.ini".
    IniFile ini(m_home->filePath(databaseIni ? QStringLiteral("Database.ini")
                                             : iniBaseName + QStringLiteral(".Ini")));
    ini.setOwnerOnly(databaseIni); // it may hold the server password
    QString result = defaultValue;
    const bool loaded = ini.load();
    if (loaded && ini.contains(sect, k)) {
        result = ini.value(sect, k);
    } else if (!ini.readCleanly()) {
        // A file read on a guess, or not at all, is left as it is.
        defaultNotWritten(ini, sect, k, defaultValue);
    } else {
        ini.setValue(sect, k, defaultValue);
        ini.save(); // a file that cannot be written still gives the default
    }
    if (cacheable && !m_cache.contains(name))
        m_cache.insert(name, result);
    return result;
}

QString ParamStore::ReadDatabaseIni(const QString &section, const QString &key,
                                    const QString &defaultValue)
{
    return ReadIniParam(QStringLiteral("Database"), section, key, defaultValue);
}

bool ParamStore::WriteDatabaseIni(const QString &section, const QString &key,
                                  const QString &value)
{
    if (!m_home)
        return false;
    IniFile ini(m_home->filePath(QStringLiteral("Database.ini")));
    ini.setOwnerOnly(true); // it may hold the server password
    ini.load();
    if (!ini.readCleanly()) {
        status(ini.problem());
        if (m_errorLog)
            m_errorLog(ini.problem());
        return false;
    }
    ini.setValue(orXXX(section), orXXX(key), value);
    return ini.save();
}

QString ParamStore::ReadDefinitionFile(const QString &fileBaseName, const QString &section,
                                       const QString &key, const QString &defaultValue)
{
    if (!m_home)
        return defaultValue;
    const QString sect = orXXX(section);
    const QString k = orXXX(key);
    IniFile ini(m_home->filePath(QStringLiteral("Tnm/") + fileBaseName + QStringLiteral(".Tnm")));
    const bool loaded = ini.load();
    const QString value = ini.value(sect, k);
    if (loaded && !value.isEmpty())
        return value;
    if (!ini.readCleanly()) {
        defaultNotWritten(ini, sect, k, defaultValue);
        return defaultValue;
    }
    ini.setValue(sect, k, defaultValue);
    ini.save();
    return defaultValue;
}

void ParamStore::defaultNotWritten(const IniFile &ini, const QString &section,
                                   const QString &key, const QString &defaultValue)
{
    const QString name = ini.path() + QLatin1Char('\n') + cacheName(section, key);
    if (m_notWritten.contains(name))
        return;
    m_notWritten.insert(name);
    const QString text = QStringLiteral("%1 [%2] %3 anahtarı dosyada yok; varsayılan değeri "
                                        "\"%4\" kullanılıyor, dosyaya yazılmadı.")
                             .arg(ini.problem(), section, key, defaultValue);
    status(text);
    if (m_errorLog)
        m_errorLog(text);
}
