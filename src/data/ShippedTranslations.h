#pragma once

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QString>

// The translations the program ships for a language (resources "Lng/<LANGUAGE>.txt": one
// "Turkish text<TAB>translation" a line), so that a new site reads its messages and
// captions in that language from the first day. A text not listed has none.
class ShippedTranslations
{
public:
    // The language's list; empty for one the program does not ship.
    static const ShippedTranslations &of(const QString &language);

    // The text as listed, else by the first listed pattern it fits.
    QString find(const QString &turkish) const;
    // A caption as it is listed: without its accelerator marks ("&&" stays one "&") and
    // the blanks around it. A screen's own entry ("FMesajListesi|Alan Adı") comes before
    // the common one, for a text whose meaning differs on that screen.
    QString findCaption(const QString &caption, const QString &screen = {}) const;
    bool isEmpty() const { return m_texts.isEmpty() && m_patterns.isEmpty(); }
    // Reads lines of the file's form; blank lines and those starting with "#" are skipped.
    // "\n", "\t" and "\\" stand for a line break, a tab and a backslash. A text composed
    // around values marks them %1 to %9, and its translation puts them where its language
    // wants them; a value that is itself listed is translated too.
    static ShippedTranslations parse(const QByteArray &text);

private:
    struct Pattern
    {
        QRegularExpression turkish;
        QList<int> marks; // the value number of each capture, in the Turkish order
        QString translation;
    };

    QHash<QString, QString> m_texts;
    QList<Pattern> m_patterns;
};
