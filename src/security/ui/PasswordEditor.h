#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QLineEdit;
class TDDSet;

// A record page's editor of a stored password. The stored value (a hash) is never loaded
// into it: it starts empty with a note that an empty editor keeps the password, what is
// typed replaces the password (the screen's before-post hashes it) and "Şifreyi Kaldır"
// removes it. The screen binds the editor to its field as it binds every editor; this only
// decides what the editor shows and what an editor left empty means.
class PasswordEditor : public QObject
{
    Q_OBJECT
public:
    // isPassword tells whether the current record's field is a password (a parameter row
    // may hold any value); none means always.
    PasswordEditor(QLineEdit *edit, TDDSet &set, QString field,
        std::function<bool()> isPassword = {});

    // Attaches one to the editor unless it has one already.
    static PasswordEditor *attach(QLineEdit *edit, TDDSet &set, const QString &field,
        std::function<bool()> isPassword = {});

    QAction *removeAction() const { return m_remove; }

    static QString keepNote();
    static QString removeNote();
    static QString removeText();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool applies() const;
    bool editing() const;
    void shown();
    void typed(const QString &text);
    void remove();
    void refreshLook();

    QLineEdit *m_edit;
    TDDSet &m_set;
    QString m_field;
    std::function<bool()> m_isPassword;
    QAction *m_remove;
    QString m_typed;    // what was typed into the record being edited
    bool m_removed = false;
    bool m_busy = false;
};
