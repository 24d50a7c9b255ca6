#pragma once

#include <QString>

// Passwords at rest: a salted PBKDF2-SHA256 hash written as
// "pbkdf2-sha256$iterations$salt$hash" (salt and hash in base64). Any other non-empty value
// is a clear-text password left by an older database; it still matches once, so the caller
// can replace it with its hash.
class PasswordHasher
{
public:
    static constexpr int kDefaultIterations = 600000;

    explicit PasswordHasher(int iterations = kDefaultIterations);

    // A new salt every time; an empty password stays empty (no password).
    QString hash(const QString &password) const;

    static bool isHash(const QString &stored);
    // Empty or NULL stored: only an empty entry matches. Compared in constant time.
    static bool verify(const QString &password, const QString &stored);
    // A clear-text value that should be replaced by its hash after a match.
    static bool needsUpgrade(const QString &stored) { return !stored.isEmpty() && !isHash(stored); }

    int iterations() const { return m_iterations; }

private:
    int m_iterations;
};
