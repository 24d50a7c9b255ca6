#include "main/ui/DesktopMode.h"

#include "data/HomeFolder.h"
#include "data/TFSDM.h"
#include "data/ui/WidgetUserInterface.h"
#include "main/CommandLine.h"
#include "main/ui/TFMain.h"

#include <QApplication>
#include <QDir>

int runDesktop(const CommandLine &cl)
{
    WidgetUserInterface ui;
    HomeFolder home(HomeFolder::resolve(cl.home));
    QDir().mkpath(home.path());
    TFSDM sdm(home, &ui, cl.databaseArgs);
    if (Status s = sdm.start(); !s) {
        ui.showError(s.error());
        return 1;
    }
    TFMain main(sdm, ui);
    sdm.showStatusLine();
    main.show();
    return QApplication::exec();
}
