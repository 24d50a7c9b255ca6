/*
 * Binds field names to editors. It connects each editor's user-edit signal to write, which sets
 * the field on the current dataset and reports the result through edited. show fills the editors
 * from the current record. show avoids writing back by using signals that fire only for user
 * actions, by blocking signals, or by checking focus or read-only state. With no active dataset,
 * show empties every editor and makes it read-only.
 */
#include "forms/ui/RecordBinder.h"

#include "data/TDDSet.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSpinBox>

RecordBinder::RecordBinder(QObject *parent) : QObject(parent) { }

void RecordBinder::bind(const QString &field, QWidget *editor, bool readOnly)
{
    // Binding an editor again replaces its earlier binding, so one editor never writes to two
    // fields.
    unbind(editor);
    Binding b { field, editor, nullptr, readOnly };
    connectEditor(b);
    m_bindings << b;
}

void RecordBinder::bind(const QString &field, QButtonGroup *choice)
{
    // The group's parent widget stands in as the editor, so unbinding, read-only state and the
    // destroyed hook all go through the box.
    auto *box = qobject_cast<QWidget *>(choice->parent());
    unbind(box);
    Binding b { field, box, choice, false };
    connectEditor(b);
    m_bindings << b;
}

void RecordBinder::unbind(QWidget *editor)
{
    if (!editor)
        return;
    m_bindings.removeIf([editor](const Binding &b) { return b.editor == editor; });
    disconnect(editor, nullptr, this, nullptr);
    // A box bound by its group is cut from the first button group found among its children.
    if (auto *group = editor->findChild<QButtonGroup *>())
        disconnect(group, nullptr, this, nullptr);
}

void RecordBinder::connectEditor(const Binding &b)
{
    const QString field = b.field;
    QWidget *editor = b.editor;
    // Removing the binding on destruction keeps show from touching a deleted widget.
    connect(editor, &QObject::destroyed, this, [this, editor] {
        m_bindings.removeIf([editor](const Binding &x) { return x.editor == editor; });
    });
    if (b.choice) {
        connect(b.choice, &QButtonGroup::idClicked, this,
            [this, field](int value) { write(field, value); });
    } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString &text) {
            write(field, text.isEmpty() ? QVariant() : QVariant(text));
        });
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(editor)) {
        connect(memo, &QPlainTextEdit::textChanged, this, [this, field, memo] {
            // textChanged also fires for text set by code, so a read-only memo writes nothing,
            // whatever changed it.
            if (memo->isReadOnly())
                return;
            const QString text = memo->toPlainText();
            write(field, text.isEmpty() ? QVariant() : QVariant(text));
        });
    } else if (auto *check = qobject_cast<QCheckBox *>(editor)) {
        // clicked fires only on a user action, so setChecked in showText writes nothing; the field
        // gets 1 or 0.
        connect(check, &QCheckBox::clicked, this, [this, field](bool on) { write(field, on ? 1 : 0); });
    } else if (auto *spin = qobject_cast<QSpinBox *>(editor)) {
        // Shown values come with the signals blocked: what arrives here was typed.
        connect(spin, &QSpinBox::valueChanged, this, [this, field](int value) { write(field, value); });
    } else if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        connect(combo, &QComboBox::activated, this, [this, field, combo](int index) {
            const QVariant key = combo->itemData(index);
            // An item without data writes its text instead of a key.
            write(field, key.isValid() ? key : QVariant(combo->itemText(index)));
        });
        if (combo->isEditable()) {
            connect(combo, &QComboBox::editTextChanged, this, [this, field, combo](const QString &text) {
                // setCurrentText in showText runs with signals blocked, and the focus check keeps
                // text set by other code from being written.
                if (!combo->hasFocus())
                    return; // shown, not typed
                const QVariant key = combo->currentData();
                // The key is kept only while the text still matches the current item: choosing an
                // item keyed 7 and then editing its text writes the typed text, not 7.
                write(field, key.isValid() && combo->currentText() == text ? key : QVariant(text));
            });
        }
    }
}

void RecordBinder::write(const QString &field, const QVariant &value)
{
    // With no dataset an edit is dropped and edited is not emitted.
    if (!m_set)
        return;
    const Status written = m_set->SetFieldValue(field, value);
    emit edited(field, written);
}

void RecordBinder::show()
{
    const bool shown = m_set && m_set->Active() && m_set->RecordCount() > 0;
    // No dataset, or an inactive one, counts as browsing, so every editor is read-only until a
    // record can be edited.
    const bool browse = !m_set || !m_set->Active() || m_set->state() == TDDSet::dsBrowse;
    for (const Binding &b : m_bindings) {
        // The display hook may replace a value per record and field; nullopt falls back to the
        // field's own text.
        const std::optional<QString> masked = shown && m_displayText
            ? m_displayText(m_set->RecNo(), b.field)
            : std::nullopt;
        // With no record to show, every editor is emptied.
        showText(b, masked ? *masked : shown ? m_set->FieldByName(b.field).toString() : QString());
        setReadOnly(b, b.readOnly || browse);
    }
}

void RecordBinder::showText(const Binding &b, const QString &text)
{
    if (b.choice) {
        // No value, or one that is not offered, leaves every button off.
        b.choice->setExclusive(false);
        for (QAbstractButton *button : b.choice->buttons())
            button->setChecked(!text.isEmpty() && b.choice->id(button) == text.toInt());
        b.choice->setExclusive(true);
    } else if (auto *edit = qobject_cast<QLineEdit *>(b.editor)) {
        edit->setText(text);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(b.editor)) {
        // Equal text is not set again, so the cursor and scroll position stay where they were.
        if (memo->toPlainText() != text) {
            const QSignalBlocker shownNotTyped(memo);
            memo->setPlainText(text);
        }
    } else if (auto *check = qobject_cast<QCheckBox *>(b.editor)) {
        // Only "1" or "true" in any case ticks the box; "0", "" or "yes" leave it off.
        check->setChecked(text == QLatin1String("1")
            || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
    } else if (auto *spin = qobject_cast<QSpinBox *>(b.editor)) {
        const QSignalBlocker shownNotTyped(spin);
        // Text that is not a number gives 0.
        spin->setValue(text.toInt());
    } else if (auto *combo = qobject_cast<QComboBox *>(b.editor)) {
        const QSignalBlocker shownNotChosen(combo);
        // A matching item key selects that item. Otherwise an editable combo shows the text as it
        // is, and a fixed one shows no item.
        const int keyed = text.isEmpty() ? -1 : combo->findData(text);
        if (keyed >= 0)
            combo->setCurrentIndex(keyed);
        else if (combo->isEditable())
            combo->setCurrentText(text);
        else
            combo->setCurrentIndex(-1);
    }
}

void RecordBinder::setReadOnly(const Binding &b, bool on)
{
    if (auto *edit = qobject_cast<QLineEdit *>(b.editor))
        edit->setReadOnly(on);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(b.editor))
        memo->setReadOnly(on);
    else if (b.editor)
        b.editor->setEnabled(!on); // a box or a list has no read-only look of its own
}

QStringList RecordBinder::fields() const
{
    QStringList names;
    for (const Binding &b : m_bindings)
        names << b.field;
    return names;
}

QWidget *RecordBinder::editor(const QString &name) const
{
    // Field names are matched first, then object names, both ignoring case, so a field beats an
    // editor that merely has the same name.
    for (const Binding &b : m_bindings)
        if (b.field.compare(name, Qt::CaseInsensitive) == 0)
            return b.editor;
    for (const Binding &b : m_bindings)
        if (b.editor->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return b.editor;
    return nullptr;
}

QWidget *RecordBinder::firstEditor() const
{
    // Editors come in binding order, and rebinding an editor moves it to the end.
    return m_bindings.isEmpty() ? nullptr : m_bindings.first().editor;
}
