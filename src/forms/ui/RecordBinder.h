#pragma once

#include "data/Result.h"
#include "forms/ui/StdGrid.h"

#include <QList>
#include <QObject>
#include <QString>

class QButtonGroup;
class QWidget;
class TDDSet;

// The record page's editors bound to the fields of a dataset's current record.
//
// Guarantees:
// - show() puts the current record's values into every editor and writes nothing back: a
//   shown value is never taken for a typed one.
// - What the user types, ticks or picks is written to the record's field at once (an
//   emptied text as no value, a looked-up choice as the key behind it); the write's result
//   reaches edited(), so a refused value is told, not lost silently.
// - An editor is read-only while the dataset only browses, and always when bound read-only.
// - An editor that is destroyed leaves nothing behind to fill.
//
// Editors: QLineEdit, QPlainTextEdit, QCheckBox (1/0), QSpinBox, QComboBox (its item data is
// the key written; an editable one also writes what is typed) and a QButtonGroup of
// choices (the button's id).
class RecordBinder : public QObject
{
    Q_OBJECT
public:
    explicit RecordBinder(QObject *parent = nullptr);

    // The dataset whose current record the editors show; may change, may be null.
    void setDataSet(TDDSet *set) { m_set = set; }
    void bind(const QString &field, QWidget *editor, bool readOnly = false);
    void bind(const QString &field, QButtonGroup *choice);
    void unbind(QWidget *editor);
    // What the editors show of a value instead of the value itself (a masked number).
    void setDisplayText(StdGrid::DisplayText display) { m_displayText = std::move(display); }

    void show();

    bool isEmpty() const { return m_bindings.isEmpty(); }
    QStringList fields() const;
    // The editor of a field, or the editor named so (a looked-up field's editor carries the
    // name of the field it shows while it writes its key).
    QWidget *editor(const QString &name) const;
    QWidget *firstEditor() const;

signals:
    void edited(const QString &field, const Status &written);

private:
    struct Binding
    {
        QString field;
        QWidget *editor = nullptr;
        QButtonGroup *choice = nullptr;
        bool readOnly = false;
    };
    void connectEditor(const Binding &b);
    void write(const QString &field, const QVariant &value);
    static void showText(const Binding &b, const QString &text);
    static void setReadOnly(const Binding &b, bool on);

    TDDSet *m_set = nullptr;
    StdGrid::DisplayText m_displayText;
    QList<Binding> m_bindings;
};
