#pragma once

#include <QHash>
#include <QString>

// The translations the program ships for a language (resources "Lng/<LANGUAGE>.txt": one
// "Turkish text<TAB>translation" a line), so that a new site reads its messages and
// captions in that language from the first day. A text not listed has none.
class ShippedTranslations
{
public:
    // The language's list; empty for one the program does not ship.
    static const ShippedTranslations &of(const QString &language);

    QString find(const QString &turkish) const { return m_texts.value(turkish); }
    // A caption as it is listed: without its accelerator marks ("&&" stays one "&") and
    // the blanks around it.
    QString findCaption(const QString &caption) const;
    bool isEmpty() const { return m_texts.isEmpty(); }
    // Reads lines of the file's form; blank lines and those starting with "#" are skipped.
    static ShippedTranslations parse(const QByteArray &text);

private:
    QHash<QString, QString> m_texts;
};
