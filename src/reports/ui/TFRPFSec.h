#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

// "Formu Seçiniz": the record layouts of a screen by title. "Seçili Olanı &Hazırla" closes
// with 11, cancelling with 10; "+" opens the list file for editing after the system password.
class TFRPFSec : public QDialog
{
    Q_OBJECT
public:
    static constexpr int Prepare = 11;
    static constexpr int Cancelled = 10;

    TFRPFSec(const QStringList &titles, const QString &listFile,
        std::function<bool()> askSystemPassword, std::function<void(const QString &)> openInNotepad,
        QWidget *parent = nullptr);

    QString selectedTitle() const;

    QListWidget *LB = nullptr;
    QPushButton *BtnHazirla = nullptr;
    QPushButton *BtnEkle = nullptr;
    QLabel *LDosya = nullptr; // hidden: the file "+" opens

protected:
    void reject() override { done(Cancelled); }
};
