#pragma once

#include "data/ScriptedUserInterface.h"
#include "data/TFSDM.h"
#include "support/TestDatabase.h"

#include <memory>

// A database of either engine with the system data module started on it and the user ALI
// at work: where the screen and workbench tests begin.
class StartedProgramTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (HasFatalFailure())
            return;
        sdm = std::make_unique<TFSDM>(t->home(), &ui, t->programArgs());
        const Status started = sdm->start();
        ASSERT_TRUE(started) << started.error().toStdString();
        sdm->userCode = "ALI";
    }

    ScriptedUserInterface ui;
    std::unique_ptr<TFSDM> sdm;
};
