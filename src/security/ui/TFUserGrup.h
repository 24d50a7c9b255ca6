#pragma once

#include "forms/ui/TFStdDev.h"

#include <memory>

// "Grup Tanımları": the rows of USER that are groups, with each group's rights rows of
// USERD on the detail page and the commands that fill them.
class TFUserGrup : public TFStdDev
{
    Q_OBJECT
public:
    explicit TFUserGrup(TFSDM &sdm, QWidget *parent = nullptr);
    ~TFUserGrup() override;

    void setDetailRights(bool on);
    void addAllModules();
    void copyRightsOfAnotherUser();

private:
    std::unique_ptr<TDDSet> m_rights;
};
