#pragma once

#include <QDialog>

#include <optional>

class QLineEdit;

// The password dialog: one masked edit; the typed text when confirmed.
class TFSifreGir : public QDialog
{
    Q_OBJECT
public:
    explicit TFSifreGir(const QString &caption, QWidget *parent = nullptr);

    QString password() const;
    QLineEdit *passwordEdit() const { return m_password; }

    // nullopt when cancelled; the text is cleared then.
    static std::optional<QString> ask(const QString &caption, QWidget *parent = nullptr);

private:
    QLineEdit *m_password;
};
