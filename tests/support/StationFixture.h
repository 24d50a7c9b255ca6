#pragma once

#include "data/ScriptedUserInterface.h"
#include "data/TFSDM.h"
#include "pipeline/TFDM.h"
#include "support/CaptureFixture.h"

// The program itself at workstation "KAT1" over the capture fixture's database: started by
// the test once its settings are in place, and fed line by line as the port feeds it.
class StationFixture : public CaptureFixture
{
protected:
    void SetUp() override
    {
        CaptureFixture::SetUp();
        qputenv("SANTRAL_STATION", "KAT1");
    }
    void TearDown() override
    {
        dm.reset();
        sdm.reset();
        qunsetenv("SANTRAL_STATION");
    }

    // The program as it starts, whether or not it may capture.
    Status startRefusable()
    {
        sdm = std::make_unique<TFSDM>(t->home(), &ui, t->programArgs());
        EXPECT_TRUE(sdm->start().ok());
        dm = std::make_unique<TFDM>(*sdm);
        return dm->start();
    }
    void startProgram()
    {
        const Status started = startRefusable();
        ASSERT_TRUE(started.ok()) << started.error().toStdString();
    }
    void feed(const QString &line) { dm->linePass().ComPortRxFlag((line + "\r").toLatin1()); }
    int calls(const QString &condition = "1=1")
    {
        return t->scalar("SELECT COUNT(*) FROM SANTRAL WHERE " + condition).toInt();
    }

    ScriptedUserInterface ui;
    std::unique_ptr<TFSDM> sdm;
    std::unique_ptr<TFDM> dm;
};
