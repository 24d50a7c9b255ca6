/*
 * Translate() looks up the LANG row for the current language and message. A missing row is
 * inserted with the shipped translation, or with the message itself. A row whose translation still
 * equals the message makes the user be asked, and what they type is stored. setLanguage() trims
 * and upper-cases the name so the lookups match.
 */
#include "data/MessageTranslator.h"

#include "data/ShippedTranslations.h"
#include "data/TVarneloDB.h"
#include "data/UserInterface.h"

MessageTranslator::MessageTranslator(TVarneloDB &db, UserInterface *ui) : m_db(db), m_ui(ui)
{
}

void MessageTranslator::setLanguage(const QString &language)
{
    // " turkish" becomes "TURKISH", which leaves translation off.
    m_language = language.trimmed().toUpper();
}

bool MessageTranslator::active() const
{
    return !m_language.isEmpty() && m_language != QLatin1String("TURKISH");
}

QString MessageTranslator::Translate(const QString &message)
{
    // m_busy makes a call made while a translation is under way, such as from an error box or the
    // question itself, return the text unchanged.
    if (!active() || m_busy || message.trimmed().isEmpty())
        return message;
    m_busy = true;
    // Every way out goes through done() so that m_busy is always cleared.
    const auto done = [this](const QString &result) {
        m_busy = false;
        return result;
    };
    const auto failed = [this, &done, &message](const QString &error) {
        if (m_ui)
            m_ui->showError(error);
        return done(message);
    };
    // A database that cannot be opened gives the message untranslated, with no box.
    if (!m_db.open())
        return done(message);
    Result<SqlCursor> q = m_db.run(
        QStringLiteral("SELECT TRANSLATION FROM LANG WHERE LANG=? AND SENTENCE=?"),
        {m_language, message});
    if (!q)
        return failed(q.error());
    if (!q.value().next()) {
        q.value().finish();
        const QString shipped = ShippedTranslations::of(m_language).find(message);
        // Storing the message itself as its translation marks the row as untranslated, so the user
        // is asked the next time it is met.
        const QString translation = shipped.isEmpty() ? message : shipped;
        const Result<SqlCursor> insert = m_db.run(
            QStringLiteral("INSERT INTO LANG (LANG,SENTENCE,TRANSLATION) VALUES (?,?,?)"),
            {m_language, message, translation});
        if (!insert)
            return failed(insert.error());
        return done(translation);
    }
    const QString translation = q->value(0).toString();
    q.value().finish();
    // An empty stored translation shows the original, and the user is not asked for it.
    if (translation != message || !m_ui)
        return done(translation.isEmpty() ? message : translation);
    const std::optional<QString> typed = m_ui->inputText(
        QStringLiteral("Please Enter %1 Translation :").arg(m_language), message, message, false);
    // Cancel, an empty answer or the unchanged text leaves the row as it is.
    if (!typed || typed->isEmpty() || *typed == message)
        return done(message);
    const Result<SqlCursor> update = m_db.run(
        QStringLiteral("UPDATE LANG SET TRANSLATION=? WHERE LANG=? AND SENTENCE=?"),
        {*typed, m_language, message});
    if (!update)
        return failed(update.error());
    return done(*typed);
}
