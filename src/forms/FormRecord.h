#pragma once

#include "data/Result.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class TVarneloDB;
class UserInterface;

// A table screen's row of FORMLAR: the settings an administrator changes without a new
// program version (titles, row limit, date field, tabs, mandatory fields, label texts,
// window size). A screen opened for the first time writes its row from its design.
struct FormRecord
{
    QString formName;
    QString caption;
    int windowState = 0; // 2: maximized
    int maxRecords = 0;  // 0: no limit
    QString listTitle;
    QString recordTitle;
    QString detailTitle;
    int width = 0;
    int height = 0;
    bool listEditable = false;
    bool detailEditable = false;
    QString dateField;
    QString tabField;
    int tabWidth = 0;
    QString tabSql;
    QString tabList;
    QString labels;    // "name=text;" entries
    QString mandatory; // field names, each followed by ","
    // Informational: what the screen's main dataset was when the row was written.
    QString tableName;
    QString filter;
    QString columns;
    QString order;

    // Reads the screen's row; when there is none, writes the design's values first (titles
    // not designed are the caption) and reads it again.
    static Result<FormRecord> readOrCreate(
        TVarneloDB &db, UserInterface *ui, const FormRecord &design);

    // The mandatory field names of a "ADI,KODU," text. A name must match whole: a field
    // DI is not mandatory because ADI is.
    static QStringList mandatoryFields(const QString &text);
    static QString mandatoryText(const QStringList &fields);
    static Status storeMandatory(TVarneloDB &db, UserInterface *ui, const QString &formName,
        const QStringList &fields);

    // The label entries of a "Label1=Ad;Label9=X;" text, in order; pieces without "=" are
    // skipped.
    static QList<QPair<QString, QString>> labelEntries(const QString &text);
    // The text with the label's entry replaced (or added) by name=text;.
    static QString renamedLabel(const QString &labels, const QString &name, const QString &text);
    // Stores a label's new text in the screen's row; nothing when the screen has no row.
    static Status storeLabel(TVarneloDB &db, UserInterface *ui, const QString &formName,
        const QString &name, const QString &text);

    // What the design mode keeps of the window: a maximized screen only its state (2), a
    // normal one state 1 and its size. Nothing when the screen has no row.
    static Status storeWindow(TVarneloDB &db, UserInterface *ui, const QString &formName,
        bool maximized, int width, int height);

    // Deletes the screen's rows of FORMLAR and FORMDETAY: its next opening starts afresh.
    static Status reset(TVarneloDB &db, UserInterface *ui, const QString &formName);
};
