#pragma once

#include "data/TDDSet.h"
#include "forms/ui/TFStdDao.h"

// The room list "Oda Listesi": the hotel's stays, to look at only.
class TFCIN2 : public TFStdDao
{
    Q_OBJECT
public:
    explicit TFCIN2(TFSDM &sdm, QWidget *parent = nullptr);
    TDDSet &tCIn2() { return m_stays; }

protected:
    void FormShow() override;

private:
    TDDSet m_stays;
};
