#pragma once

#include "data/NewDatabase.h"
#include "data/TFSDM.h"
#include "main/ui/DesktopServices.h"
#include "main/ui/TFMain.h"
#include "pipeline/TFDM.h"
#include "ui/ScriptedWidgets.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// The desktop program's world on a new database file in a fresh home folder, before its
// main window is made: data modules, services and a scripted widget interface.
class DesktopTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString db = dir.filePath("t.db");
        ConnectionSettings s;
        s.filePath = db;
        ASSERT_TRUE(createNewDatabase(s).ok());
        sdm = std::make_unique<TFSDM>(HomeFolder(dir.path()), &ui, QStringList { db });
        ASSERT_TRUE(sdm->start().ok());
        // No such device: the port stays closed whatever this machine has.
        sdm->params().WriteParam("İletişim", "Port", dir.filePath("no-such-tty"));
        dm = std::make_unique<TFDM>(*sdm);
        services = std::make_unique<DesktopServices>(*sdm, *dm);
    }

    QTemporaryDir dir;
    ScriptedWidgets ui;
    std::unique_ptr<TFSDM> sdm;
    std::unique_ptr<TFDM> dm;
    std::unique_ptr<DesktopServices> services;
    std::unique_ptr<TFMain> window;
};
