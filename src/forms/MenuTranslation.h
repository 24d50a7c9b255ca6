#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class IniFile;

// A menu's captions in the user's language from its ".Ln2" file: sections are languages,
// keys "Menu <item>" for the top level and "..Menu", "...Menu", "....Menu" below it. A
// caption the file lacks is written into it (the shipped translation when there is one,
// else the caption itself) so that the file collects what a translator has to fill in.
namespace MenuTranslation {

struct Item
{
    int depth = 0; // 0 for a top-level item
    QString name;
    QString caption;
};

QString key(const Item &item);
// The caption of each item in the language, in the items' order. The file is changed in
// memory; the caller saves it.
QStringList translate(IniFile &file, const QString &language, const QList<Item> &items);

} // namespace MenuTranslation
