#pragma once

#include "forms/ui/TFStdAdo.h"

#include <functional>

// "Kullanici Tanimlari": the users and groups of USER on the standard grid. Passwords are
// stored hashed and never shown; the list cannot be printed.
class TFUser : public TFStdAdo
{
    Q_OBJECT
public:
    explicit TFUser(TFSDM &sdm, QWidget *parent = nullptr);
    // Opens the screen modally for a user of level 5 or more (the level rule of the form
    // openers), with its group command wired to the group screen.
    static void open(TFSDM &sdm, QWidget *parent);

    // "Grup Yetki Tanımları": the rights of the current user's group.
    void openGroupRights();
    // Opens the group screen on a group; none is wired until the opener sets it.
    std::function<void(const QString &group)> openGroup;

    void PrintRecClick() override;
    void ReportClick() override;

protected:
    void beforePages() override;
};
