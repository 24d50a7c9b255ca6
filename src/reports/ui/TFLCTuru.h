#pragma once

#include <QDialog>

class QButtonGroup;

// "Çıktı Türünü Seçiniz": where a table screen's list output goes. "&Raporla" accepts
// with the chosen kind, "&Kapat" cancels.
class TFLCTuru : public QDialog
{
    Q_OBJECT
public:
    explicit TFLCTuru(int outputKind, QWidget *parent = nullptr);

    int outputKind() const;
    // Shows the choice; the chosen kind, or -1 when cancelled.
    static int choose(int current, QWidget *parent);

private:
    QButtonGroup *m_kinds;
};
