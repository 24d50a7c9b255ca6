#pragma once

#include "reports/PrintSettings.h"
#include "reports/ReportRunContext.h"

#include <QDialog>
#include <QStringList>

class HomeFolder;
class Messages;
class OutsidePrograms;
class ParamStore;
class QLineEdit;
class QPlainTextEdit;
class QPrinter;
class QWidget;

// The text output window: shows a report's lines in a fixed-pitch font, and saves, reopens,
// re-fonts, mails and prints them (page-laid-out or raw).
class TFCikti : public QDialog
{
    Q_OBJECT
public:
    TFCikti(ParamStore &params, const HomeFolder &home, Messages &messages,
        OutsidePrograms &outside, CurrentOutputKind outputKind, bool readOnly,
        QWidget *parent = nullptr);

    // The report's lines and its column headings (the raw output's page header).
    void setLines(
        const QStringList &lines, const QString &heading1 = {}, const QString &heading2 = {});
    QStringList lines() const;

    bool saveLines(const QString &path) const;
    bool loadFile(const QString &path);
    // "Satir Sayisi: n  Yaklaşık Sayfa Sayısı: m" for the raw page length.
    QString pageCountText() const;
    // Prints on an already set-up printer: as a document or line by line.
    void printOn(QPrinter &printer);
    // Takes the screen font and the printer settings again (after the settings dialog).
    void reloadSettings();

    QPlainTextEdit *M = nullptr;
    QLineEdit *ESS = nullptr; // lines per printed page
    QLineEdit *EFB = nullptr; // printer font size

public slots:
    void save();
    void changeFont();
    void open();
    void printPages();
    void printRaw();
    void mail();
    void settings();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString textFolder() const;
    PrintSettings printSettings() const;

    ParamStore &m_params;
    const HomeFolder &m_home;
    Messages &m_messages;
    OutsidePrograms &m_outside;
    CurrentOutputKind m_outputKind;
    QWidget *m_tools = nullptr;
    QString m_heading1;
    QString m_heading2;
};
