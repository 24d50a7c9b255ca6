#pragma once

#include "forms/ui/TFStdDev.h"

// The record history list ("Log Listesi"): LOGLISTESI newest first, read-only. Open it
// for one record with showRecord() before exec(); the main menu opens it unfiltered.
// "SQL Rapor Tasarıma Gönder" hands a row's statement to whoever listens (the report
// designer) after the report designer's password.
class TFLog : public TFStdDev
{
    Q_OBJECT
public:
    explicit TFLog(TFSDM &sdm, QWidget *parent = nullptr);

    // Only the history of this record of this table.
    void showRecord(const QString &table, const QString &recordNo);

signals:
    void sendToReportDesigner(const QString &sql);

private:
    void sendSql();
};
