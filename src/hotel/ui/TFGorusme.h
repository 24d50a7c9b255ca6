#pragma once

#include "data/TDDSet.h"
#include "forms/ui/TFStdDao.h"

class FolioPosting;
class QAction;
class QLineEdit;

// The calls list "Görüşme Listesi": one day's calls (and one extension's, when given),
// only the price and the note open to correction, and "&Aktar" posting the selected call
// to a folio by hand.
class TFGorusme : public TFStdDao
{
    Q_OBJECT
public:
    TFGorusme(TFSDM &sdm, FolioPosting &folio, QWidget *parent = nullptr);

    QLineEdit *ETarih() const { return m_date; }
    QLineEdit *EIcHat() const { return m_extension; }
    TDDSet &tSantral2() { return m_calls; }

    // Lists the calls of the date box (and extension box) under the chosen tab; a date that
    // cannot be read keeps the rows listed before.
    Status Sorgula();
    // "&Aktar": posts the current call to a folio by hand.
    void Aktar();
    // "Yeniden Fiyatla": the calls from the listed day to the day asked for, priced again
    // from the destination tariff; the outcome is told and the list shows the new prices.
    void YenidenFiyatla();

protected:
    void FormShow() override;
    void TabGChange(int index) override;
    void SelectRecClick() override { Aktar(); }

private:
    FolioPosting &m_folio;
    TDDSet m_calls;
    QLineEdit *m_date;
    QLineEdit *m_extension;
    QAction *m_reprice = nullptr;
    QString m_queried; // the date, extension and tab last listed
};
