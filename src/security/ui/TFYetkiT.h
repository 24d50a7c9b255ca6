#pragma once

#include "forms/ui/TFStdAdo.h"

#include <functional>

// "Yetki Tanımlama" on the standard grid: the USERD rows of one screen and of its menu,
// with the same commands and rules as the newer rights screen. A click on a right toggles
// it for every selected row.
class TFYetkiT : public TFStdAdo
{
    Q_OBJECT
public:
    TFYetkiT(TFSDM &sdm, const QString &formCaption, QWidget *parent = nullptr);

    void addUsers() { addMissing(false); }
    void addGroups() { addMissing(true); }
    void setAllRights(bool on);
    // "Kullanıcı Tanımları Formu": none is wired until the opener sets it.
    std::function<void()> openUsers;

private:
    void addMissing(bool groups);
    void toggle(const QModelIndex &index);

    QString m_caption;
};
