#pragma once

#include "forms/ui/TFStdDev.h"

// "Dil Çeviri Tablosu": a screen's captions in LANGCAPT, translated in the list itself.
// Its "&Detay" gives the current row's translations to every screen with the same caption.
class TFDilCeviri : public TFStdDev
{
    Q_OBJECT
public:
    // formName: the screen whose captions are shown; empty shows every screen's.
    TFDilCeviri(TFSDM &sdm, const QString &formName, QWidget *parent = nullptr);

    void spreadTranslation();
};
