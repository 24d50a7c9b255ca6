#pragma once

#include "data/Result.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QMenu;
class QWidget;
struct ReportServices;

// The call reports of the main window: the six predefined commands, the report file
// chooser, the site report menu and the personal one. Every command ends in RunReportFile.
class CallReports : public QObject
{
    Q_OBJECT
public:
    struct Command
    {
        QString caption;
        QString file;
    };
    // The predefined commands in menu order; an empty caption is the separator.
    static const QList<Command> &commands();

    // A menu file's line: the caption before the first "=", the file after it.
    struct MenuEntry
    {
        QString caption;
        QString file;
    };
    static QList<MenuEntry> menuEntries(const QStringList &lines);

    CallReports(ReportServices &services, QWidget *window);

    // The rights check, the reporting password and the report dialog on "Rpr/" + the name
    // part of fileName. A refusal or a missing file is the failure; a refused password ends
    // quietly (the password prompt has said so).
    Status RunReportFile(const QString &fileName);
    // The same, with a failure shown as the program's error box.
    void run(const QString &fileName);

    // The predefined commands into the exchange's reports menu and the reports pop-up.
    void addCommands(QMenu *menu, QMenu *popup);
    // "Rap&orlar": the menu design item, then the site menu file's reports and the
    // workstation's own.
    void RaporMenu(QMenu *menu);
    // "Raporla": pick a definition file and run the one of that name in "Rpr/".
    void pickAndRun();
    // "Rapor Menüsü Oluştur": the personal report menu file's editor.
    void tasarlaClick();

    // Beside the program, named after it: the site's report menu.
    QString siteMenuPath() const;

private:
    void addEntries(QMenu *menu, const QList<MenuEntry> &entries);

    ReportServices &m_services;
    QWidget *m_window;
};
