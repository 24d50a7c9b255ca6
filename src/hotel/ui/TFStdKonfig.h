#pragma once

#include "forms/ui/TFSimple.h"

class QPlainTextEdit;
class UserInterface;

// The working-parameter file of this workstation, edited as plain text.
class TFStdKonfig : public TFSimple
{
    Q_OBJECT
public:
    TFStdKonfig(QString filePath, UserInterface *ui, QWidget *parent = nullptr);

    QPlainTextEdit *editor() const { return m_editor; }
    // False, after telling the user, when the file cannot be written.
    bool save();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void load();

    QString m_filePath;
    UserInterface *m_ui;
    QPlainTextEdit *m_editor;
};
