#include "data/MessageTranslator.h"

#include "data/ShippedTranslations.h"
#include "data/TVarneloDB.h"
#include "data/UserInterface.h"

#include <QSqlError>
#include <QSqlQuery>

MessageTranslator::MessageTranslator(TVarneloDB &db, UserInterface *ui) : m_db(db), m_ui(ui)
{
}

void MessageTranslator::setLanguage(const QString &language)
{
    m_language = language.trimmed().toUpper();
}

bool MessageTranslator::active() const
{
    return !m_language.isEmpty() && m_language != QLatin1String("TURKISH");
}

QString MessageTranslator::Translate(const QString &message)
{
    if (!active() || m_busy || message.trimmed().isEmpty())
        return message;
    m_busy = true;
    const auto done = [this](const QString &result) {
        m_busy = false;
        return result;
    };
    const auto failed = [this, &done, &message](const QSqlQuery &q) {
        if (m_ui)
            m_ui->showError(q.lastError().text());
        return done(message);
    };
    if (!m_db.open())
        return done(message);
    QSqlQuery q(m_db.database());
    q.prepare(QStringLiteral("SELECT TRANSLATION FROM LANG WHERE LANG=? AND SENTENCE=?"));
    q.addBindValue(m_language);
    q.addBindValue(message);
    if (!q.exec())
        return failed(q);
    if (!q.next()) {
        const QString shipped = ShippedTranslations::of(m_language).find(message);
        const QString translation = shipped.isEmpty() ? message : shipped;
        QSqlQuery insert(m_db.database());
        insert.prepare(QStringLiteral("INSERT INTO LANG (LANG,SENTENCE,TRANSLATION) VALUES (?,?,?)"));
        insert.addBindValue(m_language);
        insert.addBindValue(message);
        insert.addBindValue(translation);
        if (!insert.exec())
            return failed(insert);
        return done(translation);
    }
    const QString translation = q.value(0).toString();
    q.finish();
    if (translation != message || !m_ui)
        return done(translation.isEmpty() ? message : translation);
    const std::optional<QString> typed = m_ui->inputText(
        QStringLiteral("Please Enter %1 Translation :").arg(m_language), message, message, false);
    if (!typed || typed->isEmpty() || *typed == message)
        return done(message);
    QSqlQuery update(m_db.database());
    update.prepare(QStringLiteral("UPDATE LANG SET TRANSLATION=? WHERE LANG=? AND SENTENCE=?"));
    update.addBindValue(*typed);
    update.addBindValue(m_language);
    update.addBindValue(message);
    if (!update.exec())
        return failed(update);
    return done(*typed);
}
