#pragma once

#include "forms/ui/TFSimple.h"

#include <QDate>

class QDateEdit;
class QProgressBar;
class TFSDM;

// "Arşivleme Programı": moves the calls up to the picked day into the archive, showing
// progress while it runs.
class TFArsivleme : public TFSimple
{
    Q_OBJECT
public:
    explicit TFArsivleme(TFSDM &sdm, QWidget *parent = nullptr);

    QDateEdit *datePicker() const { return m_date; }
    QProgressBar *progressBar() const { return m_progress; }
    // "&Başlat": true when the calls moved.
    bool Baslat();

private:
    TFSDM &m_sdm;
    QDateEdit *m_date;
    QProgressBar *m_progress;
};
