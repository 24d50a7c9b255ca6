/*
 * Tests the design mode of a TFStdDev screen by driving it the way a user would: mouse and key
 * events go to the designer's layer widget, palette buttons and tool-window commands are
 * triggered, and the inspector's editors are changed. The subject is the TFCalls screen over the
 * SANTRAL table, and each fixture run begins with two SANTRAL rows. A design is saved as FORMDETAY
 * and FORMLAR rows under the screen's object name, and several tests build a second TFCalls to
 * check that the designed controls come back from those rows. Between steps, settle flushes posted
 * events and deferred deletions, because several checks need deleted objects to be gone.
 */
#include "data/TFSDM.h"
#include "forms/DesignedControl.h"
#include "forms/ui/TFStdDev.h"
#include "forms/ui/design/FormDesignMode.h"
#include "forms/ui/design/FormDesigner.h"
#include "forms/ui/design/TfrmObjectInspector.h"
#include "forms/ui/design/TfrmToolForm.h"
#include "security/SystemPasswords.h"
#include "support/StartedProgramTest.h"
#include "support/TestDatabase.h"
#include "ui/ModalDriver.h"
#include "ui/Typing.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPixmap>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QSpinBox>

// Lets gtest print QString values in failure messages. gtest finds PrintTo through
// argument-dependent lookup, and QString lives in the global namespace, so this overload sits
// outside the anonymous namespace.
void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// A screen as its subclass writes it: a table, columns and two record fields.
class TFCalls : public TFStdDev
{
public:
    // The object name FCalls is the FORMADI value under which the design is stored and found
    // again. The screen reads SANTRAL ordered by NO, with three list columns and record editors
    // for ICHAT and ARANANNO.
    explicit TFCalls(TFSDM &sdm, QWidget *parent = nullptr) : TFStdDev(sdm, parent)
    {
        setObjectName("FCalls");
        setWindowTitle("Görüşmeler");
        tDBG().eTableName = "SANTRAL";
        tDBG().eOrder = "NO";
        addColumn("NO", "No");
        addColumn("ICHAT", "Dahili");
        addColumn("ARANANNO", "Aranan No");
        addRecordField("ICHAT", "Dahili");
        addRecordField("ARANANNO", "Aranan No");
    }
};

// Builds a left-button mouse event at a point in w's coordinates and delivers it directly. Press
// and move report the left button as held, while release reports NoButton, as Qt does once the
// button is up.
void mouse(QWidget *w, QEvent::Type type, const QPoint &at, Qt::KeyboardModifiers mods = {})
{
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton,
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, mods);
    QApplication::sendEvent(w, &e);
}

void click(QWidget *w, const QPoint &at, Qt::KeyboardModifiers mods = {})
{
    mouse(w, QEvent::MouseButtonPress, at, mods);
    mouse(w, QEvent::MouseButtonRelease, at, mods);
}

// A drag passes through a halfway move before the final one, so the designer sees the movement in
// steps rather than a jump from press to release.
void drag(QWidget *w, const QPoint &from, const QPoint &to, Qt::KeyboardModifiers mods = {})
{
    mouse(w, QEvent::MouseButtonPress, from, mods);
    mouse(w, QEvent::MouseMove, from + (to - from) / 2, mods);
    mouse(w, QEvent::MouseMove, to, mods);
    mouse(w, QEvent::MouseButtonRelease, to, mods);
}

// processEvents does not run deleteLater requests, so each of the three rounds also sends the
// posted DeferredDelete events; later rounds catch what an earlier round queued.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

class FormDesignTest : public StartedProgramTest
{
protected:
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        // After a fatal failure in the base setup there is nothing to insert into, so the rows are
        // skipped.
        if (HasFatalFailure())
            return;
        // Only the first row has KONTUR above 2 and a non-empty NOTE, which the preview, lookup
        // and record-editing tests depend on.
        t->exec("INSERT INTO SANTRAL (ICHAT,ARANANNO,KONTUR,NOTE) VALUES (?,?,?,?)",
            { "101", "03121234567", 3, "ilk" });
        t->exec("INSERT INTO SANTRAL (ICHAT,ARANANNO,KONTUR,NOTE) VALUES (?,?,?,?)",
            { "102", "02125550000", 1, "" });
    }
    void TearDown() override
    {
        // Runs the pending events and deletions the test left behind before the base class tears
        // down.
        settle();
        StartedProgramTest::TearDown();
    }

    // Design mode on the screen, after the system password (none is set unless a test
    // sets one: hashing a password is slow on purpose).
    FormDesignMode *design(TFStdDev &f, const QString &password = {})
    {
        // The answer is queued before the action is triggered, because the action asks for the
        // password while it runs; the empty default serves when no password is set.
        ui.inputs << password;
        f.action("AFormDizayn")->trigger();
        settle();
        // Returns null when the password was refused, since no design mode then exists.
        return FormDesignMode::current();
    }
    // Where a point of a widget lies on the form, where the designer takes the mouse.
    static QPoint onForm(TFStdDev &f, QWidget *w, const QPoint &at = {})
    {
        return w->mapTo(&f, at);
    }
    // A palette class placed by a click at a point of the record page.
    static QWidget *place(FormDesignMode &m, const QString &className, const QPoint &onPage)
    {
        // The palette button chooses the class, and the click on the layer then creates the
        // control.
        m.toolWindow()->paletteButton(className)->click();
        const int before = m.designer().designableControls().size();
        click(m.designer().layer(), onForm(m.form(), m.form().recordPage(), onPage));
        const QList<QWidget *> now = m.designer().designableControls();
        // A new control becomes the selection, so the first selected widget is returned; an
        // unchanged count means the click placed nothing.
        return now.size() > before ? m.designer().selection().value(0) : nullptr;
    }
    static void choose(TfrmObjectInspector *inspector, const QString &path, const QString &text)
    {
        auto *combo = qobject_cast<QComboBox *>(inspector->editorOf(path));
        ASSERT_NE(combo, nullptr) << path.toStdString();
        // setCurrentIndex does not emit textActivated, which Qt sends only for a user's choice, so
        // the signal is emitted by hand.
        combo->setCurrentIndex(combo->findText(text));
        emit combo->textActivated(text);
        settle();
    }
};

TEST_P(FormDesignTest, APlacedBoundEditIsWhereItWasMovedAtTheNextOpeningAndEditsTheRecord)
{
    {
        TFCalls f(*sdm);
        f.show();
        FormDesignMode *m = design(f);
        ASSERT_NE(m, nullptr);
        // With nothing selected, this caption replaces the screen's title.
        EXPECT_EQ(f.windowTitle(), "[no selected controls]");
        EXPECT_EQ(f.currentPage(), TFStdDev::Kayit) << "controls are designed on the record page";

        // The grid step is 8: 101 rounds to 104 and 150 to 152, the nearest multiples.
        QWidget *edit = place(*m, "TcxDBTextEdit", QPoint(101, 150));
        ASSERT_NE(edit, nullptr);
        // The name is the class name without its leading T, followed by the lowest free number.
        EXPECT_EQ(edit->objectName(), "cxDBTextEdit1");
        EXPECT_EQ(edit->parentWidget(), f.recordPage());
        EXPECT_EQ(edit->pos(), QPoint(104, 152)) << "the click snaps to the grid";
        // After a placement the palette goes back to the arrow, so the next click selects instead
        // of placing.
        EXPECT_TRUE(m->toolWindow()->paletteButton("Arrow")->isChecked());
        EXPECT_EQ(m->toolWindow()->components(), QList<QWidget *> { edit });

        const QStringList fields = m->inspector()->choicesOf("DataBinding.DataField");
        ASSERT_FALSE(fields.isEmpty());
        // The first choice opens the new-field window, and the rest are the fields of dsDBG's
        // table.
        EXPECT_EQ(fields.first(), "<Yeni Alan>");
        EXPECT_TRUE(fields.contains("NOTE"));
        EXPECT_EQ(m->inspector()->choicesOf("DataBinding.DataSource"),
            (QStringList { "<Yeni Veri Kaynağı>", "dsDBG" }));
        choose(m->inspector(), "DataBinding.DataField", "NOTE");

        const QPoint centre = onForm(f, edit, edit->rect().center());
        // From (104,152), a move of (37,21) gives (141,173), which snaps to (144,176).
        drag(m->designer().layer(), centre, centre + QPoint(37, 21));
        EXPECT_EQ(edit->pos(), QPoint(144, 176)) << "moved and snapped";
        // With one control selected, the caption shows its name, class and geometry; the height is
        // whatever the edit has.
        EXPECT_EQ(f.windowTitle(),
            QString("Name: cxDBTextEdit1; Class: TcxDBTextEdit; Left: 144; Top: 176; "
                    "Width: 120; Height: %1")
                .arg(edit->height()));
        // A look at the screen being designed, when asked for (xvfb-run, a file name).
        if (const QString shot = qEnvironmentVariable("SANTRAL_DESIGN_SHOT"); !shot.isEmpty()) {
            m->designer().select(edit);
            m->toolWindow()->paletteButton("TcxDBMemo")->click();
            settle();
            f.grab().save(shot + "-form.png");
            m->toolWindow()->grab().save(shot + "-tools.png");
            m->inspector()->grab().save(shot + "-inspector.png");
            m->toolWindow()->resetPalette();
        }
        // Saving writes the FORMDETAY and FORMLAR rows checked after the block; this check only
        // looks for an error containing kaydedilemedi.
        m->toolWindow()->command("Save to file")->trigger();
        EXPECT_FALSE(ui.texts("error").join("|").contains("kaydedilemedi"))
            << ui.texts("error").join("|").toStdString();
        // Closing the tool window ends the design mode, and settle lets the deletion finish.
        m->toolWindow()->close();
        settle();
        EXPECT_EQ(FormDesignMode::current(), nullptr);
        EXPECT_EQ(f.windowTitle(), "Görüşmeler") << "leaving gives the caption back";
        // f goes out of scope at the end of the block, before a fresh TFCalls is built from the
        // saved rows.
        f.reject();
    }
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM FORMDETAY WHERE FORMADI='FCalls'").toInt(), 1);
    // A maximized window saves 2 instead, as the save test at the end shows.
    EXPECT_EQ(t->scalar("SELECT WSTATE FROM FORMLAR WHERE FORMADI='FCalls'").toInt(), 1);

    TFCalls g(*sdm);
    g.show();
    auto *edit = g.findChild<QLineEdit *>("cxDBTextEdit1");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->parentWidget(), g.recordPage());
    // The reopened edit keeps its moved place and its width of 120.
    EXPECT_EQ(edit->geometry(), QRect(144, 176, 120, edit->height()));
    EXPECT_EQ(edit->property("DataBinding.DataField").toString(), "NOTE");
    // Refreshing loads the row whose NOTE is ilk, the one with ICHAT 101.
    g.action("AYenile")->trigger();
    EXPECT_EQ(edit->text(), "ilk") << "it shows the record's field";
    edit->clear();
    type(edit, "arandı");
    // Saving writes the typed text back into that same row, found again by ICHAT 101.
    g.action("AKaydet")->trigger();
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM SANTRAL WHERE NOTE='arandı' AND ICHAT='101'").toInt(), 1)
        << "it edits the record";
}

// The keyboard walks the designed controls in their SIRALAMA order, not in the order they
// were placed.
TEST_P(FormDesignTest, TabGoesThroughTheDesignedControlsInTheirOrder)
{
    const struct
    {
        const char *name, *field;
        int tabOrder, left;
    } rows[] = { { "cxDBTextEdit1", "NOTE", 3, 16 }, { "cxDBTextEdit2", "ARANANNO", 1, 160 },
        { "cxDBTextEdit3", "ICHAT", 2, 304 } };
    // The rows go straight into the design table, placed left to right as 1, 2 and 3 but with tab
    // orders 3, 1 and 2, so the focus chain must read 2, 3, 1.
    for (const auto &r : rows) {
        DesignedControl c;
        c.objectName = r.name;
        c.className = "TcxDBTextEdit";
        c.dataSource = "dsDBG";
        c.field = r.field;
        c.left = r.left;
        c.top = 200;
        c.width = 120;
        c.height = 24;
        c.tabOrder = r.tabOrder;
        ASSERT_TRUE(DesignedControl::write(t->db(), &t->ui(), "FCalls", c).ok());
    }
    TFCalls f(*sdm);
    f.show();
    QStringList order;
    QWidget *w = f.findChild<QWidget *>("cxDBTextEdit2");
    ASSERT_NE(w, nullptr);
    // Walks the focus chain from cxDBTextEdit2 and collects each designed edit once; the 50 steps
    // end the walk if fewer than three are ever reached.
    for (int i = 0; i < 50 && order.size() < 3; w = w->nextInFocusChain(), ++i)
        if (w->objectName().startsWith("cxDBTextEdit") && !order.contains(w->objectName()))
            order << w->objectName();
    EXPECT_EQ(order, (QStringList { "cxDBTextEdit2", "cxDBTextEdit3", "cxDBTextEdit1" }));
}

TEST_P(FormDesignTest, OnlyTheSystemPasswordOpensTheDesignMode)
{
    // Once a password is set, a wrong answer leaves the screen on its list page with no design
    // mode, and only the right one switches it to the record page.
    ASSERT_TRUE(SystemPasswords(sdm->params(), sdm->messages())
                    .setPassword("Sistem", "Sistem Şifresi", "kok"));
    TFCalls f(*sdm);
    f.show();
    ui.inputs << QString("yanlış");
    f.action("AFormDizayn")->trigger();
    EXPECT_EQ(FormDesignMode::current(), nullptr);
    EXPECT_EQ(f.currentPage(), TFStdDev::Liste);
    ASSERT_NE(design(f, "kok"), nullptr);
    EXPECT_EQ(f.currentPage(), TFStdDev::Kayit);
}

TEST_P(FormDesignTest, NamesTakeTheLowestFreeNumberAgainAfterADelete)
{
    TFCalls f(*sdm);
    f.show();
    FormDesignMode *m = design(f);
    ASSERT_NE(m, nullptr);
    QWidget *first = place(*m, "TcxDBTextEdit", QPoint(16, 120));
    QWidget *second = place(*m, "TcxDBTextEdit", QPoint(16, 200));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->objectName(), "cxDBTextEdit1");
    EXPECT_EQ(second->objectName(), "cxDBTextEdit2");
    m->designer().select(first);
    m->toolWindow()->command("Delete (Del)")->trigger();
    EXPECT_EQ(f.findChild<QWidget *>("cxDBTextEdit1"), nullptr);
    // Deleting cxDBTextEdit1 frees number 1, so the next edit takes it even though 2 exists.
    // Numbers are counted per class, so the first label is cxLabel1.
    QWidget *third = place(*m, "TcxDBTextEdit", QPoint(16, 280));
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->objectName(), "cxDBTextEdit1");
    QWidget *label = place(*m, "TcxLabel", QPoint(200, 120));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->objectName(), "cxLabel1");

    // A click outside the record page places nothing, and the arrow comes back.
    m->toolWindow()->paletteButton("TcxDBMemo")->click();
    const int before = m->designer().designableControls().size();
    // Form point (5,5) lies outside the record page, so nothing is placed and the chosen class is
    // cleared.
    click(m->designer().layer(), QPoint(5, 5));
    EXPECT_EQ(m->designer().designableControls().size(), before);
    EXPECT_TRUE(m->designer().placementClass().isEmpty());
    EXPECT_TRUE(m->toolWindow()->paletteButton("Arrow")->isChecked());
}

TEST_P(FormDesignTest, ANewFieldGivesTheTableItsColumnAndTheBindingItsName)
{
    TFCalls f(*sdm);
    f.show();
    FormDesignMode *m = design(f);
    ASSERT_NE(m, nullptr);
    QWidget *edit = place(*m, "TcxDBTextEdit", QPoint(16, 160));
    ASSERT_NE(edit, nullptr);
    // A name holding a space and an unknown data source are both refused. EKNOT on dsDBG adds a
    // field to the dataset and, as the final query shows, a column to SANTRAL.
    EXPECT_FALSE(m->newField("dsDBG", "EK NOT", "TStringField").ok());
    EXPECT_FALSE(m->newField("YokKaynak", "EKNOT", "TStringField").ok());
    ASSERT_TRUE(m->newField("dsDBG", "EKNOT", "TStringField").ok());
    EXPECT_TRUE(f.tDBG().FieldIndex("EKNOT") >= 0);
    ASSERT_TRUE(m->setProperty(edit, "DataBinding.DataField", "EKNOT").ok());
    // Binding to a field the dataset lacks is refused.
    EXPECT_FALSE(m->setProperty(edit, "DataBinding.DataField", "YOKALAN").ok());
    f.action("AYenile")->trigger();
    type(edit, "yeni");
    f.action("AKaydet")->trigger();
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM SANTRAL WHERE EKNOT='yeni'").toInt(), 1);
}

TEST_P(FormDesignTest, TheScreensOwnComponentsCannotBeSelectedMovedOrDeleted)
{
    TFCalls f(*sdm);
    f.show();
    FormDesignMode *m = design(f);
    ASSERT_NE(m, nullptr);
    QWidget *designed = place(*m, "TcxDBTextEdit", QPoint(16, 160));
    ASSERT_NE(designed, nullptr);
    // recordEditor returns an editor the screen built itself, not one the designer placed.
    QLineEdit *own = f.recordEditor("ICHAT");
    const QRect ownAt = own->geometry();

    // Neither a click nor a drag on that editor changes the selection or its geometry.
    click(m->designer().layer(), onForm(f, own, own->rect().center()));
    EXPECT_TRUE(m->designer().selection().isEmpty()) << "a click on the screen's own editor";
    EXPECT_EQ(f.windowTitle(), "[no selected controls]");
    drag(m->designer().layer(), onForm(f, own, own->rect().center()),
        onForm(f, own, own->rect().center()) + QPoint(40, 40));
    EXPECT_EQ(own->geometry(), ownAt);
    // A band over everything takes only what was designed.
    drag(m->designer().layer(), onForm(f, f.recordPage(), QPoint(1, 1)),
        onForm(f, f.recordPage(), QPoint(f.recordPage()->width() - 2, 300)));
    EXPECT_EQ(m->designer().selection(), QList<QWidget *> { designed });
    m->designer().selectAll();
    EXPECT_EQ(m->designer().selection(), QList<QWidget *> { designed });
    // Deleting everything selectAll took still leaves the screen's own editor in place.
    m->designer().deleteSelection();
    EXPECT_EQ(f.recordEditor("ICHAT"), own);
    EXPECT_EQ(own->geometry(), ownAt);
    EXPECT_FALSE(m->setProperty(own, "Left", 200).ok()) << "nor changed through the inspector";
}

TEST_P(FormDesignTest, SelectingSeveralMovingAndSizingSnapToTheGrid)
{
    TFCalls f(*sdm);
    f.show();
    FormDesignMode *m = design(f);
    ASSERT_NE(m, nullptr);
    QWidget *a = place(*m, "TcxDBTextEdit", QPoint(16, 160));
    QWidget *b = place(*m, "TcxDBCheckBox", QPoint(200, 240));
    ASSERT_TRUE(a && b);
    QWidget *layer = m->designer().layer();
    click(layer, onForm(f, a, a->rect().center()));
    // Shift adds b to the selection without dropping a.
    click(layer, onForm(f, b, b->rect().center()), Qt::ShiftModifier);
    EXPECT_EQ(m->designer().selection(), (QList<QWidget *> { a, b }));
    // Both controls move by (10,3) and each snaps on its own: a goes from (26,163) to (24,160),
    // and b from (210,243) to (208,240).
    drag(layer, onForm(f, a, a->rect().center()), onForm(f, a, a->rect().center()) + QPoint(10, 3));
    EXPECT_EQ(a->pos(), QPoint(24, 160)) << "both go, each to the grid";
    EXPECT_EQ(b->pos(), QPoint(208, 240));

    // Tops takes the first selected control, a, as its reference, so b's top goes from 240 to 160.
    m->designer().align(FormDesigner::Align::Tops);
    EXPECT_EQ(b->y(), 160) << "the others follow the first selected";

    m->designer().select(a);
    // Dragging this grip by (29,13) moves the right edge, which snaps; with x at 24, both the
    // width and the right edge end up as multiples of 8.
    const QRect grip = m->designer().handles(a).at(4); // bottom right
    const QSize before = a->size();
    drag(layer, grip.center(), grip.center() + QPoint(29, 13));
    EXPECT_EQ(a->width() % 8 + (a->x() + a->width()) % 8, 0) << "the dragged edge snaps";
    EXPECT_GT(a->width(), before.width());
    EXPECT_EQ(a->pos(), QPoint(24, 160)) << "the other corner stays";

    // Ctrl+Right moves a by one grid step, 24 to 32, while a bare arrow moves it one pixel, 160 to
    // 161, which leaves a off the grid for the lock checks.
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::ControlModifier);
    QApplication::sendEvent(layer, &right);
    EXPECT_EQ(a->pos(), QPoint(32, 160)) << "Ctrl+arrow moves a grid step";
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(layer, &down);
    EXPECT_EQ(a->pos(), QPoint(32, 161)) << "an arrow alone a pixel";

    // Locking records the selected name; while it is locked, neither a drag nor alignToGrid moves
    // the control, and after unlocking, Align to grid takes 161 back to 160.
    m->toolWindow()->command("Lock/unlock")->trigger();
    EXPECT_EQ(m->designer().lockedNames, QStringList { a->objectName() });
    drag(layer, onForm(f, a, a->rect().center()), onForm(f, a, a->rect().center()) + QPoint(40, 0));
    EXPECT_EQ(a->pos(), QPoint(32, 161)) << "a locked control stays put";
    m->designer().alignToGrid();
    EXPECT_EQ(a->pos(), QPoint(32, 161)) << "nor goes to the grid";
    m->toolWindow()->command("Lock/unlock")->trigger();
    EXPECT_TRUE(m->designer().lockedNames.isEmpty());
    m->toolWindow()->command("Align to grid")->trigger();
    EXPECT_EQ(a->pos(), QPoint(32, 160));

    // The component list and the inspector's combo choose what is selected.
    QListWidget *list = m->toolWindow()->cmpList();
    // Item 1 is b, and clicking it selects b and moves the inspector's combo to it.
    ASSERT_EQ(list->count(), 2);
    emit list->itemClicked(list->item(1));
    EXPECT_EQ(m->designer().selection(), QList<QWidget *> { b });
    QComboBox *combo = m->inspector()->cmbObjectInspector();
    EXPECT_EQ(combo->currentText(), b->objectName());
    combo->setCurrentIndex(combo->findText(a->objectName()));
    // As in choose, the signal is emitted by hand, because setCurrentIndex does not emit
    // activated.
    emit combo->activated(combo->currentIndex());
    EXPECT_EQ(m->designer().selection(), QList<QWidget *> { a });
}

TEST_P(FormDesignTest, OneScreenAtATimeIsDesigned)
{
    TFCalls f(*sdm);
    f.show();
    FormDesignMode *first = design(f);
    ASSERT_NE(first, nullptr);
    // The QPointer turns null when the watched object is deleted, which proves the first mode was
    // destroyed and not just hidden.
    QPointer<FormDesignMode> watch(first);
    TFCalls g(*sdm);
    g.setObjectName("FCalls2");
    g.show();
    FormDesignMode *second = design(g);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(watch, nullptr) << "the first screen's mode ended";
    EXPECT_EQ(f.windowTitle(), "Görüşmeler");
    EXPECT_EQ(&second->form(), &g);
    // Rejecting g closes it, and after settle no design mode remains.
    g.reject();
    settle();
    EXPECT_EQ(FormDesignMode::current(), nullptr) << "closing the screen ends its design";
}

TEST_P(FormDesignTest, CutCopyAndPaste)
{
    TFCalls f(*sdm);
    f.show();
    FormDesignMode *m = design(f);
    ASSERT_NE(m, nullptr);
    QWidget *edit = place(*m, "TcxDBTextEdit", QPoint(16, 160));
    ASSERT_NE(edit, nullptr);
    choose(m->inspector(), "DataBinding.DataField", "NOTE");
    // The copy takes the next free number and lands one grid step right and down, from (16,160) to
    // (24,168), keeping its field binding.
    m->copy();
    m->paste();
    ASSERT_EQ(m->designer().selection().size(), 1);
    QWidget *copy = m->designer().selection().first();
    EXPECT_EQ(copy->objectName(), "cxDBTextEdit2");
    EXPECT_EQ(copy->pos(), QPoint(24, 168)) << "a copy steps aside";
    EXPECT_EQ(copy->property("DataBinding.DataField").toString(), "NOTE");

    m->designer().select(edit);
    // Cut removes the control, and pasting brings it back under its name, free again, and at its
    // place.
    m->cut();
    EXPECT_EQ(f.findChild<QWidget *>("cxDBTextEdit1"), nullptr);
    m->paste();
    QWidget *back = f.findChild<QWidget *>("cxDBTextEdit1");
    ASSERT_NE(back, nullptr) << "a cut control comes back under its name";
    EXPECT_EQ(back->pos(), QPoint(16, 160));
}

TEST_P(FormDesignTest, SavingAgainChangesTheRowsAndForgetsDeletedControls)
{
    TFCalls f(*sdm);
    f.show();
    FormDesignMode *m = design(f);
    ASSERT_NE(m, nullptr);
    QWidget *a = place(*m, "TcxDBTextEdit", QPoint(16, 160));
    QWidget *b = place(*m, "TcxLabel", QPoint(16, 240));
    ASSERT_TRUE(a && b);
    // The second save updates the two rows rather than adding new ones, so the count stays 2; Top
    // is stored in UST and Caption in ALANETIKETI.
    ASSERT_TRUE(m->save().ok());
    ASSERT_TRUE(m->setProperty(a, "Top", 200).ok());
    ASSERT_TRUE(m->setProperty(b, "Caption", "Not :").ok());
    ASSERT_TRUE(m->save().ok());
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM FORMDETAY").toInt(), 2);
    EXPECT_EQ(t->scalar("SELECT UST FROM FORMDETAY WHERE OBJEADI='cxDBTextEdit1'").toInt(), 200);
    EXPECT_EQ(t->scalar("SELECT ALANETIKETI FROM FORMDETAY WHERE OBJEADI='cxLabel1'").toString(),
        "Not :");
    m->designer().select(b);
    m->designer().deleteSelection();
    // A rename is refused when the name is used by another component, such as the screen's ICHAT
    // editor, or when it starts with a digit and holds a space.
    ASSERT_TRUE(m->setProperty(a, "Name", "EditNot").ok());
    EXPECT_FALSE(m->setProperty(a, "Name", "ICHAT").ok()) << "the name of another component";
    EXPECT_FALSE(m->setProperty(a, "Name", "1a b").ok());
    // This save drops the deleted label's row and stores the edit under its new name.
    ASSERT_TRUE(m->save().ok());
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM FORMDETAY").toInt(), 1);
    EXPECT_EQ(t->scalar("SELECT OBJEADI FROM FORMDETAY").toString(), "EditNot");

    QWidget *saved = f.findChild<QWidget *>("EditNot");
    const QPoint savedAt = saved->pos();
    m->designer().select(saved);
    m->designer().deleteSelection();
    // Load from file rebuilds the deleted control from the saved rows, at its saved place, and
    // lists it among the components again.
    m->toolWindow()->command("Load from file")->trigger();
    ASSERT_NE(f.findChild<QWidget *>("EditNot"), nullptr) << "the saved design comes back";
    EXPECT_EQ(f.findChild<QWidget *>("EditNot")->pos(), savedAt);
    EXPECT_TRUE(m->toolWindow()->components().contains(f.findChild<QWidget *>("EditNot")));

    // Maximizing changes WSTATE from 1 to 2 at the next save.
    f.setWindowState(Qt::WindowMaximized);
    ASSERT_TRUE(m->save().ok());
    EXPECT_EQ(t->scalar("SELECT WSTATE FROM FORMLAR WHERE FORMADI='FCalls'").toInt(), 2);
}

TEST_P(FormDesignTest, TheInspectorShowsTheFilteredPropertiesInTurkish)
{
    TFCalls f(*sdm);
    f.show();
    FormDesignMode *m = design(f);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->inspector()->windowTitle(), "Özellikler");
    // With nothing selected, the inspector lists three properties of the screen itself.
    EXPECT_EQ(m->inspector()->shownNames(), (QStringList { "Adı", "Genişlik", "Yükseklik" }))
        << "nothing selected: the screen";
    QWidget *edit = place(*m, "TcxDBTextEdit", QPoint(16, 160));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(m->inspector()->shownNames(),
        (QStringList { "Adı", "Sol", "Üst", "Genişlik", "Yükseklik", "Görünür", "TabSırası",
            "VeriBağı.VeriKaynağı", "VeriBağı.VeriAlanı" }));
    // Editors are looked up by the internal path, Left, while the shown names are the Turkish
    // labels.
    auto *left = qobject_cast<QSpinBox *>(m->inspector()->editorOf("Left"));
    ASSERT_NE(left, nullptr);
    left->setValue(64);
    EXPECT_EQ(edit->x(), 64);
    QWidget *layer = m->designer().layer();
    // A drag of 16 from 64 lands on 80, a multiple of 8, and after settle the inspector's spin box
    // must show it.
    drag(layer, onForm(f, edit, edit->rect().center()),
        onForm(f, edit, edit->rect().center()) + QPoint(16, 0));
    settle();
    EXPECT_EQ(qobject_cast<QSpinBox *>(m->inspector()->editorOf("Left"))->value(), 80)
        << "the inspector follows a move";
    QWidget *combo = place(*m, "TcxDBComboBox", QPoint(16, 240));
    ASSERT_NE(combo, nullptr);
    // A combo box class shows one more property path than the edit does.
    EXPECT_TRUE(m->inspector()->shownNames().contains("Özellikler.Elemanlar"));
}

TEST_P(FormDesignTest, ALookUpOverANewDataSourceComesBackFromItsJournalledStatement)
{
    const QString sql = "SELECT ICHAT, ARANANNO FROM SANTRAL";
    {
        TFCalls f(*sdm);
        f.show();
        FormDesignMode *m = design(f);
        ASSERT_NE(m, nullptr);
        QWidget *lookup = place(*m, "TcxDBLookupComboBox", QPoint(16, 160));
        ASSERT_NE(lookup, nullptr);
        // newDataSource runs the statement and names the source DataSource1, the lowest free
        // number; the inspector offers it only after refresh.
        const Result<QString> source = m->newDataSource(sql);
        ASSERT_TRUE(source.ok()) << source.error().toStdString();
        EXPECT_EQ(*source, "DataSource1");
        m->inspector()->refresh();
        EXPECT_TRUE(m->inspector()->choicesOf("DataBinding.DataSource").contains("DataSource1"));
        ASSERT_TRUE(m->setProperty(lookup, "DataBinding.DataField", "ICHAT").ok());
        ASSERT_TRUE(m->setProperty(lookup, "Properties.ListSource", "DataSource1").ok());
        ASSERT_TRUE(m->setProperty(lookup, "Properties.ListFieldNames", "ARANANNO").ok());
        ASSERT_TRUE(m->setProperty(lookup, "Properties.KeyFieldNames", "ICHAT").ok());
        // With the list source set, the lookup is filled from both SANTRAL rows.
        EXPECT_EQ(qobject_cast<QComboBox *>(lookup)->count(), 2);
        ASSERT_TRUE(m->save().ok());
        // A statement over an unknown table is refused, but it still reaches the journal, as
        // checked below.
        EXPECT_FALSE(m->newDataSource("SELECT * FROM YOKTABLO").ok());
    }
    EXPECT_EQ(t->scalar("SELECT LTABLOSQL FROM FORMDETAY").toString(), sql);
    EXPECT_EQ(t->scalar("SELECT LVERIKAYNAGI FROM FORMDETAY").toString(), "DataSource1");

    TFCalls g(*sdm);
    g.show();
    auto *lookup = g.findChild<QComboBox *>("cxDBLookupComboBox1");
    ASSERT_NE(lookup, nullptr);
    ASSERT_EQ(lookup->count(), 2);
    EXPECT_EQ(lookup->itemText(1), "02125550000");
    EXPECT_EQ(lookup->itemData(1).toString(), "102");
    // The items carry ARANANNO as text and ICHAT as data, so the current record's ICHAT of 101
    // selects the item showing 03121234567.
    EXPECT_EQ(lookup->currentText(), "03121234567") << "the record's key shows its text";

    // The journal file is named SQL followed by the program date in dd.MM.yyyy form.
    QFile journal(sdm->journal().filePath(
        QString("SQL") + sdm->ProgramDate().toString("dd.MM.yyyy")));
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly)) << journal.fileName().toStdString();
    const QString text = QString::fromUtf8(journal.readAll());
    // At least two entries: one from the design mode and one from reopening the screen.
    EXPECT_GE(text.count(sql), 2) << "run in the design mode and at the opening";
    EXPECT_TRUE(text.contains("SELECT * FROM YOKTABLO"));
}

TEST_P(FormDesignTest, TheInspectorsNewDataSourceAndNewFieldWindows)
{
    TFCalls f(*sdm);
    f.show();
    FormDesignMode *m = design(f);
    ASSERT_NE(m, nullptr);
    QWidget *edit = place(*m, "TcxDBTextEdit", QPoint(16, 160));
    ASSERT_NE(edit, nullptr);
    int previewRows = -1;
    {
        // The lambda receives the modal window opened inside this block; it fills in the
        // statement, runs the preview and confirms.
        ModalDriver driver([&previewRows](QWidget *modal) {
            ASSERT_EQ(modal->windowTitle(), "<Yeni Veri Kaynağı>");
            modal->findChild<QPlainTextEdit *>("cxMemo1")->setPlainText(
                "SELECT ICHAT FROM SANTRAL WHERE KONTUR > 2");
            modal->findChild<QPushButton *>("btnCalistir")->click();
            previewRows = modal->findChild<QTableView *>()->model()->rowCount();
            modal->findChild<QPushButton *>("btnTamam")->click();
        });
        choose(m->inspector(), "DataBinding.DataSource", "<Yeni Veri Kaynağı>");
    }
    EXPECT_EQ(previewRows, 1) << "the preview shows the statement's rows";
    EXPECT_EQ(edit->property("DataBinding.DataSource").toString(), "DataSource1");
    // The new source selects only ICHAT, so after the new-field entry that is the only field
    // offered.
    EXPECT_EQ(m->inspector()->choicesOf("DataBinding.DataField"),
        (QStringList { "<Yeni Alan>", "ICHAT" }))
        << "the fields of the new source";

    // Switching back to dsDBG makes the next new field go to the dataset over SANTRAL.
    choose(m->inspector(), "DataBinding.DataSource", "dsDBG");
    {
        ModalDriver driver([](QWidget *modal) {
            ASSERT_EQ(modal->windowTitle(), "<Yeni Alan>");
            modal->findChild<QLineEdit *>("txtName")->setText("SAYI");
            modal->findChild<QComboBox *>("txtFieldType")->setCurrentText("Integer");
            // This window is accepted directly, while the first one was confirmed with its
            // btnTamam button.
            static_cast<QDialog *>(modal)->accept();
        });
        choose(m->inspector(), "DataBinding.DataField", "<Yeni Alan>");
    }
    EXPECT_EQ(edit->property("DataBinding.DataField").toString(), "SAYI");
    // The chosen Integer type is stored as TIntegerField, both in the edit's property and later in
    // ALANTIPI.
    EXPECT_EQ(edit->property("fieldType").toString(), "TIntegerField");
    ASSERT_TRUE(m->save().ok());
    EXPECT_EQ(t->scalar("SELECT ALANTIPI FROM FORMDETAY").toString(), "TIntegerField");
    // The column exists in SANTRAL and is null in both existing rows.
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM SANTRAL WHERE SAYI IS NULL").toInt(), 2)
        << "the column is there";
}

// The TEST_P cases get their parameters from this macro, and each runs once per instantiated
// value.
INSTANTIATE_ENGINES(FormDesignTest);

} // namespace

int main(int argc, char **argv)
{
    // The tests build widgets, so the QApplication exists before any of them runs.
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
