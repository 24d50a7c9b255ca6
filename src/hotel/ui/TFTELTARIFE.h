#pragma once

#include "data/TDDSet.h"
#include "forms/ui/TFStdDao.h"

// The tariff list "Tel Tarife": country, country code and price per minute, corrected in
// the grid; the tariff number is the database's own.
class TFTELTARIFE : public TFStdDao
{
    Q_OBJECT
public:
    explicit TFTELTARIFE(TFSDM &sdm, QWidget *parent = nullptr);
    TDDSet &tTelTarife() { return m_tariffs; }

protected:
    void FormShow() override;

private:
    TDDSet m_tariffs;
};
