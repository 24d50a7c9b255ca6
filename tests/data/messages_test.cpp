/*
 * Tests Messages, which sends info, warning, error and question boxes and status text to a
 * UserInterface, and OutsidePrograms, which starts outside programs through an injectable finder
 * and starter. Boxes and yes/no questions pass through the translator set on Messages, while the
 * three-way question and status text are left as given. Without an interface nothing is shown and
 * yes/no answers no; busy scopes nest and only the outermost ends the busy state. A file path is
 * handed over as one argument, a set opener is preferred, and a missing program brings a warning.
 */
#include "data/Messages.h"
#include "data/OutsidePrograms.h"
#include "data/ScriptedUserInterface.h"

#include <gtest/gtest.h>

namespace {

TEST(Messages, BoxesAreTranslatedButTheThreeWayQuestionIsNot)
{
    ScriptedUserInterface ui;
    Messages m(&ui);
    m.setTranslator([](const QString &text) { return "[" + text + "]"; });
    m.ShowInfo("Bilgi");
    m.ShowWarning("Uyarı");
    m.ShowError("Hata");
    // Only one answer is queued: AskYesNo takes it, so the three-way question meets an empty queue
    // and is expected to give Cancel.
    ui.answers.enqueue(UserInterface::Answer::Yes);
    EXPECT_TRUE(m.AskYesNo("Emin misiniz"));
    EXPECT_EQ(m.AskYesNoCancel("Kaydedilsin mi"), UserInterface::Answer::Cancel);
    m.StatusMessage("Hazır", 1);
    EXPECT_EQ(ui.texts("info"), QStringList{"[Bilgi]"});
    EXPECT_EQ(ui.texts("warning"), QStringList{"[Uyarı]"});
    EXPECT_EQ(ui.texts("error"), QStringList{"[Hata]"});
    EXPECT_EQ(ui.texts("question"), QStringList({"[Emin misiniz]", "Kaydedilsin mi"}));
    EXPECT_EQ(ui.lastStatus(1), "Hazır");
}

TEST(Messages, WithoutAWindowNothingIsShownAndQuestionsAnswerNo)
{
    Messages m(nullptr);
    m.ShowError("Hata");
    m.StatusMessage("Hazır", 0);
    EXPECT_FALSE(m.AskYesNo("Emin misiniz"));
}

TEST(Messages, TheHourglassStaysUntilTheOutermostScopeEnds)
{
    ScriptedUserInterface ui;
    Messages m(&ui);
    {
        Messages::BusyScope outer(m);
        {
            Messages::BusyScope inner(m);
        }
        EXPECT_TRUE(ui.busy());
    }
    EXPECT_FALSE(ui.busy());
}

TEST(OutsidePrograms, FilesOpenThroughTheDesktopAsOneArgument)
{
    ScriptedUserInterface ui;
    Messages m(&ui);
    OutsidePrograms p(m);
    QStringList started;
    p.setFinder([](const QString &name) {
        return name == "xdg-open" || name == "galculator" ? "/usr/bin/" + name : QString();
    });
    p.setStarter([&](const QString &program, const QStringList &args) {
        started << program + "|" + args.join("|");
        return true;
    });
    const QString file = "/tmp/rapor; rm -rf x 'a'.txt";
    EXPECT_TRUE(p.OpenInNotepad(file));
    EXPECT_TRUE(p.OpenCalculator());
    // Each start is recorded as program|args; the calculator gets no arguments, hence the trailing
    // '|', and the file name with ';', spaces and quotes arrives unchanged as one argument.
    EXPECT_EQ(started, QStringList({"/usr/bin/xdg-open|" + file, "/usr/bin/galculator|"}));

    QString opened;
    p.setOpener([&](const QString &path) {
        opened = path;
        return true;
    });
    EXPECT_TRUE(p.OpenFile(file));
    EXPECT_EQ(opened, file) << "the screens' opener wins when there is one";

    // A finder that finds nothing makes OpenCalculator fail and show exactly one warning.
    p.setFinder([](const QString &) { return QString(); });
    EXPECT_FALSE(p.OpenCalculator());
    EXPECT_EQ(ui.texts("warning"), QStringList{"Hesap Makinesi Bulunamadı"});
}

} // namespace
