#pragma once

#include <QDialog>

class Messages;
class PasswordChange;
class QLineEdit;

// The change-password dialog ("Sifre Degistirme"): the user's code, the old password and
// the new one twice. Enter moves forward, Shift+Enter back.
class TFSifreD : public QDialog
{
    Q_OBJECT
public:
    TFSifreD(PasswordChange &change, Messages &messages, const QString &userCode,
        QWidget *parent = nullptr);

    QLineEdit *codeEdit() const { return m_code; }
    QLineEdit *oldEdit() const { return m_old; }
    QLineEdit *newEdit() const { return m_new; }
    QLineEdit *repeatEdit() const { return m_repeat; }

    void changePassword();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PasswordChange &m_change;
    Messages &m_messages;
    QLineEdit *m_code;
    QLineEdit *m_old;
    QLineEdit *m_new;
    QLineEdit *m_repeat;
};
