/*
 * Builds a plain-text UTF-8 mail with a base64 body and sends it over SMTP through libcurl, with
 * TLS required. send checks the settings, then sets up a curl easy handle with the sender,
 * recipients and optional credentials. It then streams the text built by message through readPart
 * until libcurl has taken all of it.
 */
#include "alerts/MailSender.h"

#include <QDateTime>
#include <QLocale>
#include <QUuid>

#include <curl/curl.h>

#include <memory>

namespace {

// The read state that libcurl hands back to readPart: the bytes to send and how many of them have
// gone so far.
struct Upload
{
    QByteArray data;
    qsizetype sent = 0;
};

size_t readPart(char *buffer, size_t size, size_t count, void *user)
{
    auto *up = static_cast<Upload *>(user);
    // libcurl asks for at most size*count bytes per call, and a return of 0 once sent reaches the
    // end tells it the message is complete. For example, 1000 bytes with a 16384-byte buffer take
    // one call that returns 1000 and one that returns 0.
    const qsizetype room = qsizetype(size * count);
    const qsizetype n = std::min(room, up->data.size() - up->sent);
    memcpy(buffer, up->data.constData() + up->sent, size_t(n));
    up->sent += n;
    return size_t(n);
}

QByteArray encodedWord(const QString &text)
{
    // An RFC 2047 encoded word, so a subject with non-ASCII letters can stand in a header that
    // must be ASCII.
    return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

QString url(const QString &server)
{
    const QString s = server.trimmed();
    if (s.contains(QLatin1String("://")))
        return s;
    return QStringLiteral("smtp://") + s;
}

} // namespace

QByteArray MailSender::message(const MailSettings &settings, const QString &subject,
                               const QString &body)
{
    QByteArray m;
    m += "Date: "
         + QLocale::c()
               .toString(QDateTime::currentDateTime(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss t"))
               .toLatin1()
         + "\r\n";
    m += "From: " + settings.from.toUtf8() + "\r\n";
    m += "To: " + settings.to.join(QStringLiteral(", ")).toUtf8() + "\r\n";
    m += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1()
         + "@santral>\r\n";
    m += "Subject: " + encodedWord(subject) + "\r\n";
    m += "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\n"
         "Content-Transfer-Encoding: base64\r\n\r\n";
    const QByteArray encoded = body.toUtf8().toBase64();
    // Base64 body lines are cut at 76 characters, the MIME limit. For example, a 200-character
    // encoding gives lines of 76, 76 and 48.
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        m += encoded.mid(i, 76) + "\r\n";
    return m;
}

Status MailSender::send(const MailSettings &settings, const QString &subject,
                        const QString &body)
{
    if (!settings.configured())
        return Status::failure(QStringLiteral("SMTP sunucusu ya da alıcılar tanımlı değil"));
    // The unique_ptr frees the handle on every return path, including the failure returns below.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(),
                                                            curl_easy_cleanup);
    if (!curl)
        return Status::failure(QStringLiteral("E-posta gönderilemedi: libcurl başlatılamadı"));
    CURL *c = curl.get();
    const QByteArray address = url(settings.server).toUtf8();
    const QByteArray user = settings.user.toUtf8();
    const QByteArray password = settings.password.toUtf8();
    const QByteArray from = settings.from.toUtf8();
    const QByteArray ca = settings.caFile.toUtf8();
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(c, CURLOPT_URL, address.constData());
    // The password crosses the network: never without TLS.
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    if (!ca.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    if (!user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    curl_slist *rcpt = nullptr;
    QList<QByteArray> recipients;
    for (const QString &to : settings.to)
        recipients.append(to.trimmed().toUtf8());
    for (const QByteArray &r : recipients)
        rcpt = curl_slist_append(rcpt, r.constData());
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> rcptList(rcpt,
                                                                         curl_slist_free_all);
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);
    Upload up{message(settings, subject, body)};
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readPart);
    curl_easy_setopt(c, CURLOPT_READDATA, &up);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(settings.timeoutSeconds));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 10L);
    // NOSIGNAL keeps libcurl from using signals for its timeouts, which matters when it runs off
    // the main thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    const CURLcode res = curl_easy_perform(c);
    if (res != CURLE_OK) {
        // The error buffer holds the more specific text when libcurl filled it. Otherwise the
        // generic text for the result code is used.
        const QString detail = error[0] ? QString::fromUtf8(error)
                                        : QString::fromUtf8(curl_easy_strerror(res));
        return Status::failure(QStringLiteral("E-posta gönderilemedi (%1): %2")
                                   .arg(settings.server.trimmed(), detail));
    }
    return {};
}
