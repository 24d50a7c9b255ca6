#include "security/ui/PasswordEditor.h"

#include "data/TDDSet.h"

#include <QAction>
#include <QEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QStyle>

PasswordEditor::PasswordEditor(
    QLineEdit *edit, TDDSet &set, QString field, std::function<bool()> isPassword)
    : QObject(edit),
      m_edit(edit),
      m_set(set),
      m_field(std::move(field)),
      m_isPassword(std::move(isPassword))
{
    setObjectName(QStringLiteral("PasswordEditor"));
    m_remove = new QAction(
        edit->style()->standardIcon(QStyle::SP_DialogDiscardButton), removeText(), edit);
    m_remove->setObjectName(QStringLiteral("SifreyiKaldir"));
    m_remove->setToolTip(removeText());
    edit->addAction(m_remove, QLineEdit::TrailingPosition);
    connect(m_remove, &QAction::triggered, this, &PasswordEditor::remove);
    // The screen writes the stored value into the editor when it shows a record; this
    // takes it out again before anyone sees it. Typing comes after the screen's own
    // handler, which has already put the typed text into the field.
    connect(edit, &QLineEdit::textChanged, this, &PasswordEditor::shown);
    connect(edit, &QLineEdit::textEdited, this, &PasswordEditor::typed);
    edit->installEventFilter(this);
    shown();
}

PasswordEditor *PasswordEditor::attach(
    QLineEdit *edit, TDDSet &set, const QString &field, std::function<bool()> isPassword)
{
    if (!edit)
        return nullptr;
    if (auto *existing = edit->findChild<PasswordEditor *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new PasswordEditor(edit, set, field, std::move(isPassword));
}

QString PasswordEditor::keepNote()
{
    return QStringLiteral("Boş bırakılırsa şifre değişmez");
}

QString PasswordEditor::removeNote()
{
    return QStringLiteral("Kaydedilince şifre kaldırılır");
}

QString PasswordEditor::removeText()
{
    return QStringLiteral("Şifreyi Kaldır");
}

bool PasswordEditor::eventFilter(QObject *watched, QEvent *event)
{
    // A screen opens its editors for writing when a record's edit begins: the note and the
    // text are brought up to date then too, whether or not the screen wrote a new text.
    if (watched == m_edit
        && (event->type() == QEvent::Show || event->type() == QEvent::FocusIn
            || event->type() == QEvent::ReadOnlyChange))
        shown();
    return QObject::eventFilter(watched, event);
}

bool PasswordEditor::applies() const
{
    return !m_isPassword || m_isPassword();
}

bool PasswordEditor::editing() const
{
    return m_set.Active()
        && (m_set.state() == TDDSet::dsEdit || m_set.state() == TDDSet::dsInsert);
}

void PasswordEditor::shown()
{
    // What the person is typing stays as typed.
    if (m_busy || m_edit->isModified() || !applies()) {
        refreshLook();
        return;
    }
    // Only the text typed into the record being edited comes back, say after the screen
    // redraws its page; never what is stored.
    const bool keep = editing() && !m_typed.isEmpty()
        && m_set.FieldByName(m_field).toString() == m_typed;
    if (!keep)
        m_typed.clear();
    if (!editing())
        m_removed = false;
    if (m_edit->text() != m_typed) {
        const QScopedValueRollback guard(m_busy, true);
        m_edit->setText(m_typed);
    }
    refreshLook();
}

void PasswordEditor::typed(const QString &text)
{
    if (m_busy || !applies())
        return;
    m_typed = text;
    m_removed = false;
    // An emptied editor keeps the password: the field gets back what it held (it took the
    // empty text a moment ago, so it takes its own old value as well).
    if (text.isEmpty() && editing())
        m_set.SetFieldValue(m_field, m_set.OldValue(m_field));
    refreshLook();
}

void PasswordEditor::remove()
{
    if (!applies() || m_edit->isReadOnly() || !editing())
        return;
    m_removed = true;
    m_typed.clear();
    {
        const QScopedValueRollback guard(m_busy, true);
        m_edit->clear();
        // Through the screen's own typing path, so it counts as an edit of the record.
        emit m_edit->textEdited(QString());
    }
    refreshLook();
}

void PasswordEditor::refreshLook()
{
    const bool on = applies();
    const bool removing = m_removed && editing()
        && m_set.FieldByName(m_field).toString().isEmpty();
    m_edit->setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
    m_edit->setPlaceholderText(on ? (removing ? removeNote() : keepNote()) : QString());
    m_remove->setVisible(on);
}
