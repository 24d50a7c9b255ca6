#include "security/PasswordParameters.h"

#include "data/TDDSet.h"
#include "security/PasswordHasher.h"

namespace PasswordParameters {

namespace {

// Section and key compare without regard to letter case, as the parameter store does; the
// Turkish letters are folded too, so "SIFRESI" typed on a plain keyboard still counts.
QString fold(const QString &text)
{
    QString out = text.trimmed().toLower();
    out.remove(QChar(0x0307)); // the dot that lower-casing İ may leave
    out.replace(QChar(0x0131), QLatin1Char('i')).replace(QChar(0x015F), QLatin1Char('s'));
    return out;
}

bool same(const QString &a, const char *b)
{
    return fold(a) == fold(QString::fromUtf8(b));
}

} // namespace

bool isPasswordParameter(const QString &section, const QString &key)
{
    if (same(section, "Sistem"))
        return fold(key).endsWith(QStringLiteral("sifresi"));
    if (same(section, "Yetkilendirme"))
        return same(key, "Kapatma Şifresi");
    // A code dialled at the exchange; nothing compares it yet, so storing its hash is safe.
    if (same(section, "Telefonla Komut"))
        return same(key, "Santralden İşlem İçin Şifre No");
    return false;
}

QString storedValue(
    const QString &section, const QString &key, const QString &value, const PasswordHasher &hasher)
{
    if (value.isEmpty() || PasswordHasher::isHash(value) || !isPasswordParameter(section, key))
        return value;
    return hasher.hash(value);
}

Status HashPasswordValue(TDDSet &config, const PasswordHasher &hasher)
{
    const QString value = QStringLiteral("VALUESTR");
    if (config.FieldIndex(value) < 0)
        return {};
    const QString typed = config.FieldByName(value).toString();
    const QString stored = storedValue(config.FieldByName(QStringLiteral("SECTIONSTR")).toString(),
        config.FieldByName(QStringLiteral("KEYNAME")).toString(), typed, hasher);
    if (stored == typed)
        return {};
    return config.SetFieldValue(value, stored);
}

QString displayValue(const QString &section, const QString &key, const QString &value)
{
    if (value.isEmpty() || !isPasswordParameter(section, key))
        return value;
    return QStringLiteral("●●●●");
}

} // namespace PasswordParameters
