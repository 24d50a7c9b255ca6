#pragma once

#include "forms/ui/TFStdDev.h"

#include <memory>

// "Form Listesi": a screen's row of FORMLAR with every setting an administrator may
// change, and the controls designed on the screen (FORMDETAY) as the lines of its record.
class TFFormList : public TFStdDev
{
    Q_OBJECT
public:
    // formName: the one screen to show; empty shows every screen's row.
    TFFormList(TFSDM &sdm, const QString &formName, QWidget *parent = nullptr);
    ~TFFormList() override;

private:
    std::unique_ptr<TDDSet> m_controls;
};
