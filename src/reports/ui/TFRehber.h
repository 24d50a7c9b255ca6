#pragma once

#include "data/TDDSet.h"
#include "forms/ui/TFStdDao.h"

// "Rehber": the phone book, whose names the calls list shows beside dialled numbers.
class TFRehber : public TFStdDao
{
    Q_OBJECT
public:
    explicit TFRehber(TFSDM &sdm, QWidget *parent = nullptr);

    TDDSet &tRehber() { return m_book; }

private:
    TDDSet m_book;
};
