#pragma once

#include <QString>

class TVarneloDB;
class UserInterface;

// Messages in the user's language from the sentence table LANG. A message met for the
// first time is recorded with its Turkish text (and the shipped translation, when there
// is one); met again while still untranslated, the user is asked for its translation.
// Sentences and translations are bound values, so a quote in a message is only a quote.
class MessageTranslator
{
public:
    MessageTranslator(TVarneloDB &db, UserInterface *ui);

    // "TURKISH" or empty shows every message as it is written.
    void setLanguage(const QString &language);
    const QString &language() const { return m_language; }
    bool active() const;

    QString Translate(const QString &message);

private:
    TVarneloDB &m_db;
    UserInterface *m_ui;
    QString m_language = QStringLiteral("TURKISH");
    bool m_busy = false; // the question for a translation is itself not translated
};
