#include "main/ui/DesktopMode.h"

#include "data/HomeFolder.h"
#include "data/TFSDM.h"
#include "data/ui/TFDYSec.h"
#include "data/ui/WidgetUserInterface.h"
#include "main/CommandLine.h"
#include "main/ui/DesktopServices.h"
#include "main/ui/TFMain.h"
#include "pipeline/TFDM.h"

#include <QApplication>
#include <QDir>

int runDesktop(const CommandLine &cl)
{
    WidgetUserInterface ui;
    HomeFolder home(HomeFolder::resolve(cl.home));
    QDir().mkpath(home.path());
    TFSDM sdm(home, &ui, cl.databaseArgs);
    Status started = sdm.start();
    bool newFile = false;
    // Without a usable choice the database choice dialog asks, until one opens or the user
    // gives up.
    while (!started && !sdm.databaseChosen() && cl.databaseArgs.isEmpty()) {
        TFDYSec choice(sdm.params(), sdm.home(), sdm.messages());
        if (choice.exec() != QDialog::Accepted)
            break;
        newFile = choice.choseNewFile();
        started = sdm.start();
    }
    if (!started) {
        ui.showError(started.error());
        return 1;
    }
    TFDM dm(sdm);
    DesktopServices services(sdm, dm);
    TFMain main(services, ui);
    // A database the choice dialog has just made starts with its first user logged in.
    if (newFile && services.login.startAsFirstUser())
        main.showFirstRunNote();
    main.showMaximized();
    return QApplication::exec();
}
