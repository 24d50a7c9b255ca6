#pragma once

#include "data/Result.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class TVarneloDB;
class UserInterface;

// The captions of a screen's components in another language, from LANGCAPT (one row per
// component of a screen: the designed Turkish caption and up to five translations), and
// where a row has none, from the translations the program ships.
class FormCaptions
{
public:
    struct Component
    {
        QString name;
        QString caption; // as designed
    };

    // "ENGLISH" 1, "GERMAN" 2, "RUSSIAN" 3; any other language 0, the designed captions.
    static int languageId(const QString &language);
    static QString languageName(int id);

    // The caption each component takes in the language, by component name; 0 gives the
    // designed captions back.
    static Result<QHash<QString, QString>> captions(TVarneloDB &db, const QString &formName,
        const QList<Component> &components, int languageId);
    // The screen's rows, written when it has none; the number written.
    static Result<int> buildTable(
        TVarneloDB &db, const QString &formName, const QList<Component> &components);
    // The filled translations of one row given to every row of every screen with the same
    // Turkish caption.
    static Status spread(TVarneloDB &db, const QString &caption, const QStringList &languages);
};
