#pragma once

#include "forms/ui/TFStdAdo.h"

class QLabel;
class QPlainTextEdit;

// "Manual": the illustrated manual kept in MANUAL. The detail button, captioned
// "Hafızadan Al" here, takes the picture on the clipboard into RESIM; Delete on the
// picture clears it.
class TFManual : public TFStdAdo
{
    Q_OBJECT
public:
    explicit TFManual(TFSDM &sdm, QWidget *parent = nullptr);

    void pasteImage();
    void clearImage();
    QLabel *picture() const { return m_picture; }
    QPlainTextEdit *text() const { return m_text; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void PCChange() override;

private:
    void showRecordValues();
    // A record being written takes a picture; one only browsed needs the change right.
    bool changeAllowed();

    QLabel *m_picture;
    QPlainTextEdit *m_text;
};
