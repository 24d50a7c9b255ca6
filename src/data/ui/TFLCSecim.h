#pragma once

#include "data/UserInterface.h"

#include <QDialog>

class QListWidget;
class QPushButton;

// The check-list chooser "Liste": lines ticked and handed over with "Seçili Olanları
// &Aktar"; "&Tümünü Seç" ticks every line, or unticks them when all are ticked.
class TFLCSecim : public QDialog
{
    Q_OBJECT
public:
    TFLCSecim(const QList<UserInterface::PickItem> &items, const QStringList &checked,
        QWidget *parent = nullptr);

    // The codes of the ticked lines, in list order.
    QStringList checkedCodes() const;
    void toggleAll();

    QListWidget *CLB = nullptr;
    QPushButton *BtnAktar = nullptr;
    QPushButton *BtnKapat = nullptr;
    QPushButton *BtnTumu = nullptr;
};
