#pragma once

#include "forms/ui/TFStdDev.h"

// The parameter table ("Konfigürasyon Tablosu"): this program's CONFIG rows, the
// database's name at the bottom; closing it empties the parameter cache so edited values
// take effect, and closed() lets the main window re-read its own.
class TFConfig : public TFStdDev
{
    Q_OBJECT
public:
    explicit TFConfig(TFSDM &sdm, QWidget *parent = nullptr);

    // The column-definition entry opens it on one section only ("SANTRAL ALANLAR").
    void setSection(const QString &section);

protected:
    void afterClose() override;
};
