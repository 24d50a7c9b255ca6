/*
 * Writes and checks salted PBKDF2-SHA256 hashes in the four-part text form, and still checks
 * clear-text values from older databases. hash makes a fresh salt on each call. verify splits the
 * stored text and bounds its rounds and sizes. It then derives a key with the stored salt and
 * rounds and compares it in constant time.
 */
#include "security/PasswordHasher.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
// A stored value claiming more rounds than this is damaged, not slow on purpose.
constexpr int kMaxIterations = 10000000;

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(
        QCryptographicHash::Sha256, password.toUtf8(), salt, iterations, kKeyBytes);
}

// Differences are OR-ed over the full length instead of stopping at the first mismatch, so the
// time depends only on the length.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}

} // namespace

// Clamped into 1..kMaxIterations, so 0 becomes 1.
PasswordHasher::PasswordHasher(int iterations) : m_iterations(qBound(1, iterations, kMaxIterations))
{
}

QString PasswordHasher::hash(const QString &password) const
{
    if (password.isEmpty())
        return {};
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    // Sixteen salt bytes are filled as four 32-bit words.
    QRandomGenerator::system()->fillRange(
        reinterpret_cast<quint32 *>(salt.data()), kSaltBytes / int(sizeof(quint32)));
    return kScheme + QLatin1Char('$') + QString::number(m_iterations) + QLatin1Char('$')
        + QString::fromLatin1(salt.toBase64()) + QLatin1Char('$')
        + QString::fromLatin1(derive(password, salt, m_iterations).toBase64());
}

bool PasswordHasher::isHash(const QString &stored)
{
    return stored.startsWith(kScheme + QLatin1Char('$'));
}

bool PasswordHasher::verify(const QString &password, const QString &stored)
{
    if (stored.isEmpty())
        return password.isEmpty();
    if (!isHash(stored)) {
        // Hashing both sides first keeps the comparison's time independent of the lengths.
        return sameBytes(QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256),
            QCryptographicHash::hash(stored.toUtf8(), QCryptographicHash::Sha256));
    }
    const QStringList parts = stored.split(QLatin1Char('$'));
    // Base64 has no $, so a well-formed value splits into exactly scheme, rounds, salt and hash.
    if (parts.size() != 4)
        return false;
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    if (!ok || iterations < 1 || iterations > kMaxIterations)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts.at(2).toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts.at(3).toLatin1());
    // A value with no salt, or a hash that is not 32 bytes, matches nothing.
    if (salt.isEmpty() || expected.size() != kKeyBytes)
        return false;
    return sameBytes(derive(password, salt, iterations), expected);
}
