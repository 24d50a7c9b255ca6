#pragma once

#include <QDialog>

class Messages;
class QPlainTextEdit;

// "Raporlar Menusu": the workstation's own report menu file, edited as text, one report a
// line ("Menüdeki Rapor Adı=Tasarım Dosyasının Adı").
class TFRaporM : public QDialog
{
    Q_OBJECT
public:
    TFRaporM(const QString &path, Messages &messages, QWidget *parent = nullptr);

    QPlainTextEdit *MM = nullptr;

    // "Kaydet": the memo replaces the file; false (with the error shown) when it cannot.
    bool save();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_path;
    Messages &m_messages;
};
