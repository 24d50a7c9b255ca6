#pragma once

#include "forms/ui/TFStdDev.h"

#include <functional>

// "Yetki Tanımlama": the USERD rows of one screen and of its menu, with the commands that
// add the missing users or groups and give or take every right of a row. A click on a
// right toggles it.
class TFYetkiTDev : public TFStdDev
{
    Q_OBJECT
public:
    TFYetkiTDev(TFSDM &sdm, const QString &formCaption, QWidget *parent = nullptr);

    void addUsers();
    void addGroups();
    void setAllRights(bool on);
    // Opens the user maintenance screen; none is wired until the main window sets it.
    std::function<void()> openUsers;

private:
    void addMissing(bool groups);
    void toggle(const QModelIndex &index);

    QString m_caption;
};
