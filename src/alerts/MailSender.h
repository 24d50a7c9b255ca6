#pragma once

#include "data/Result.h"

#include <QString>
#include <QStringList>

// Where alert mails go: "Alarm" settings, and the password from the home folder's
// owner-only Database.ini (it must be sent, so it cannot be kept as a hash).
struct MailSettings
{
    QString server; // "host[:port]" (STARTTLS) or "smtps://host[:port]"
    QString user;
    QString password;
    QString from;
    QStringList to;
    QString caFile; // empty: the system's certificate authorities
    int timeoutSeconds = 20;

    bool configured() const { return !server.trimmed().isEmpty() && !to.isEmpty(); }
};

// One message through SMTP with TLS required (libcurl); blocking, so it is run away from
// the capture's thread.
class MailSender
{
public:
    static Status send(const MailSettings &settings, const QString &subject,
                       const QString &body);
    // The message as sent: headers and body, lines ending in CRLF.
    static QByteArray message(const MailSettings &settings, const QString &subject,
                              const QString &body);
};
