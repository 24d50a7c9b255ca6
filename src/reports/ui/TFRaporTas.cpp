/*
 * A maximised, modal workbench dialog for writing report definitions: a text area whose first line
 * is the SQL, with a grid bound to the ReportWorkbench's query, a query-builder tab and a plain
 * data tab. Named QActions, kept in m_actions, drive the F-key buttons, the tools menu and the
 * text area's pop-up, and each calls one of the command methods. On first show it loads the
 * station's screen font, switches the data module into report mode and lists the database tables.
 * done() restores the earlier report mode and closes the query exactly once. The static open
 * functions put the dialog behind a password and run it modally.
 */
#include "reports/ui/TFRaporTas.h"

#include "data/TFSDM.h"
#include "forms/ui/StdGrid.h"
#include "forms/ui/TFAlanSec.h"
#include "reports/ReportDefinition.h"
#include "reports/ui/ReportServices.h"
#include "reports/ui/TFFilitre.h"
#include "security/FormPermissions.h"
#include "security/SystemPasswords.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QSqlDatabase>
#include <QTabWidget>
#include <QTableView>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Parameter section that holds the screen-output font and the output-mode settings written from
// the menu.
const QString kPrinter = QStringLiteral("Printer");

} // namespace

// buildLayout must run before buildActions, which looks up the "ToolBar" layout by object name and
// connects to MM and DBG.
TFRaporTas::TFRaporTas(ReportServices &services, QWidget *parent)
    : QDialog(parent), m_services(services), m_sdm(services.sdm), m_workbench(services.sdm)
{
    setObjectName(QStringLiteral("FRaporTas"));
    setWindowTitle(QStringLiteral("Rapor Tasarim "));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    buildLayout();
    buildActions();
    setWindowState(windowState() | Qt::WindowMaximized);
}

TFRaporTas::~TFRaporTas() = default;

// A refused password returns false before any dialog is built. Otherwise the result is true
// however the dialog is closed. An SQL text that is only whitespace is not added.
bool TFRaporTas::open(ReportServices &services, QWidget *parent, const QString &sql,
                      const QString &definitionPath)
{
    // The workbench runs what its user types, so it stays behind its own password.
    if (!services.passwords.AskPassword(QStringLiteral("Rapor Tasarıma Giriş Şifresi")))
        return false;
    TFRaporTas workbench(services, parent);
    if (!sql.trimmed().isEmpty())
        workbench.addSqlLine(sql);
    if (!definitionPath.isEmpty())
        workbench.openDefinition(definitionPath);
    workbench.exec();
    return true;
}

// The password and permission objects live on this stack frame. The inner open only returns after
// the modal run ends, so the references in services outlive the dialog. The permissions read the
// user level through the lambda each time they ask.
bool TFRaporTas::open(TFSDM &sdm, QWidget *parent, const QString &sql)
{
    SystemPasswords passwords(sdm.params(), sdm.messages());
    FormPermissions permissions(sdm.sql(), sdm.params(), sdm.messages(), sdm.home(),
                                [&sdm] { return sdm.userLevel(); });
    ReportServices services{sdm, passwords, permissions};
    return open(services, parent, sql);
}

void TFRaporTas::buildLayout()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Tablo"), this));
    tableCB = new QComboBox(this);
    tableCB->setObjectName(QStringLiteral("tableCB"));
    tableCB->setEditable(true);
    tableCB->setMinimumContentsLength(16);
    top->addWidget(tableCB);
    top->addWidget(new QLabel(QStringLiteral("Başlık"), this));
    EBaslik = new QLineEdit(this);
    EBaslik->setObjectName(QStringLiteral("EBaslik"));
    top->addWidget(EBaslik, 1);
    LKayit = new QLabel(this);
    LKayit->setObjectName(QStringLiteral("LKayit"));
    top->addWidget(LKayit);
    OtoAyar = new QCheckBox(QStringLiteral("OtoAyar"), this);
    OtoAyar->setObjectName(QStringLiteral("OtoAyar"));
    top->addWidget(OtoAyar);
    root->addLayout(top);

    auto *bar = new QHBoxLayout;
    bar->setObjectName(QStringLiteral("ToolBar"));
    root->addLayout(bar);

    PC = new QTabWidget(this);
    PC->setObjectName(QStringLiteral("PC"));
    // The design page is tab 0, which sendBuilderSql switches back to.
    auto *design = new QSplitter(Qt::Vertical, PC);
    MM = new QPlainTextEdit(design);
    MM->setObjectName(QStringLiteral("MM"));
    MM->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The pop-up menu itself is attached in buildActions through customContextMenuRequested.
    MM->setContextMenuPolicy(Qt::CustomContextMenu);
    DBG = new StdGrid(design);
    DBG->setObjectName(QStringLiteral("DBG"));
    // The grid shows the workbench query directly, so each runSql result appears here without
    // copying.
    DBG->setDataSet(&m_workbench.query());
    design->addWidget(MM);
    design->addWidget(DBG);
    PC->addTab(design, QStringLiteral("Tasarım"));

    // The query builder: a table's fields chosen, the statement shown and sent over.
    auto *builder = new QWidget(PC);
    auto *b = new QVBoxLayout(builder);
    BuilderSql = new QPlainTextEdit(builder);
    BuilderSql->setObjectName(QStringLiteral("BuilderSql"));
    auto *builderBar = new QHBoxLayout;
    // The buttons get object names because the connects below find them with findChild by name.
    for (const auto &[name, caption] :
         {std::pair{"BtnBuilderFields", QStringLiteral("Alanları Seç")},
          std::pair{"BtnSqlHazirla", QStringLiteral("Sql Hazırla")},
          std::pair{"BtnTasarimaGonder", QStringLiteral("Tasarıma Gönder")}}) {
        auto *button = new QPushButton(caption, builder);
        button->setObjectName(QLatin1String(name));
        button->setAutoDefault(false);
        builderBar->addWidget(button);
    }
    builderBar->addStretch();
    b->addLayout(builderBar);
    b->addWidget(BuilderSql, 1);
    PC->addTab(builder, QStringLiteral("SQL Sihirbazı"));
    connect(builder->findChild<QPushButton *>(QStringLiteral("BtnBuilderFields")),
            &QPushButton::clicked, this, [this] {
                const QString table = tableCB->currentText().trimmed();
                // composeStatement yields nothing when the field choice is abandoned, and the
                // builder text is then left as it was.
                if (const auto sql = TFAlanSec::composeStatement(m_sdm, table, this))
                    BuilderSql->setPlainText(*sql);
            });
    connect(builder->findChild<QPushButton *>(QStringLiteral("BtnSqlHazirla")),
            &QPushButton::clicked, this, &TFRaporTas::prepareBuilderSql);
    connect(builder->findChild<QPushButton *>(QStringLiteral("BtnTasarimaGonder")),
            &QPushButton::clicked, this, &TFRaporTas::sendBuilderSql);

    DataGrid = new QTableView(PC);
    DataGrid->setObjectName(QStringLiteral("DataGrid"));
    PC->addTab(DataGrid, QStringLiteral("Data"));
    root->addWidget(PC, 1);
    // Switching tabs binds or unbinds the Data tab's model.
    connect(PC, &QTabWidget::currentChanged, this, &TFRaporTas::pageChanged);
    // Enter in the table box composes the statement, as "SQL Olustur" does.
    connect(tableCB->lineEdit(), &QLineEdit::returnPressed, this, &TFRaporTas::createSql);
    // Checked, the columns stretch to fill the grid; unchecked, the user sizes them.
    connect(OtoAyar, &QCheckBox::toggled, this, [this](bool on) {
        DBG->horizontalHeader()->setSectionResizeMode(on ? QHeaderView::Stretch
                                                         : QHeaderView::Interactive);
    });
    resize(1000, 700);
}

// Hides QWidget::addAction by name. QDialog::addAction registers the action so its shortcut works
// while focus is anywhere inside the dialog (WidgetWithChildrenShortcut). With a null run the
// caller connects its own handler. A repeated name replaces the earlier entry in m_actions, and
// action() returns null for an unknown name.
QAction *TFRaporTas::addAction(const char *name, const QString &caption,
                               void (TFRaporTas::*run)(), const QKeySequence &keys)
{
    auto *a = new QAction(caption, this);
    a->setObjectName(QLatin1String(name));
    a->setShortcut(keys);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QDialog::addAction(a);
    if (run)
        connect(a, &QAction::triggered, this, [this, run] { (this->*run)(); });
    m_actions.insert(QLatin1String(name), a);
    return a;
}

void TFRaporTas::buildActions()
{
    // findChild searches recursively, which reaches the layout because root, the dialog's layout,
    // owns it.
    auto *bar = findChild<QHBoxLayout *>(QStringLiteral("ToolBar"));
    const auto button = [this, bar](QAction *a) {
        auto *b = new QToolButton(this);
        b->setDefaultAction(a);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        bar->addWidget(b);
        return b;
    };
    button(addAction("AF1", QStringLiteral("F1 Raporu Seç"), &TFRaporTas::chooseAndOpenDefinition,
                     Qt::Key_F1));
    button(addAction("AF2", QStringLiteral("F2 SQL Çalıştır"), &TFRaporTas::runSql, Qt::Key_F2));
    button(addAction("AF3", QStringLiteral("F3 Şablonu Oluştur"), &TFRaporTas::buildTemplate,
                     Qt::Key_F3));
    button(addAction("AF4", QStringLiteral("F4 Raporu Göster"), &TFRaporTas::showReport,
                     Qt::Key_F4));
    button(addAction("AF5", QStringLiteral("F5 Tasarımı Kaydet"),
                     &TFRaporTas::chooseAndSaveDesign, Qt::Key_F5));

    // The pop-up of the text area and the tools button hold the rest.
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PupM"));
    const auto item = [this, menu](const char *name, const QString &caption,
                                   void (TFRaporTas::*run)()) {
        menu->addAction(addAction(name, caption, run));
    };
    item("ASQLCalistir", QStringLiteral("SQL Çalıştır"), &TFRaporTas::runSql);
    item("ASablon", QStringLiteral("Rapor Sablonunu Hazirla"), &TFRaporTas::buildTemplate);
    item("AYeni", QStringLiteral("Yeni Rapora Basla"), &TFRaporTas::newReport);
    item("ASQLOlustur", QStringLiteral("SQL Olustur"), &TFRaporTas::createSql);
    item("ATabloYapisi", QStringLiteral("Tablo Yapısı "), &TFRaporTas::tableStructure);
    item("AAlanSec", QStringLiteral("Alanları Seç"), &TFRaporTas::chooseFields);
    menu->addSeparator();
    item("AFont", QStringLiteral("Font Degistir"), &TFRaporTas::changeFont);
    // Entries with a null run get their own handler connected right after, because they pass
    // arguments or write parameters directly.
    item("AEkranda", QStringLiteral("Çiktilari Ekranda Göster"), nullptr);
    connect(m_actions.value(QStringLiteral("AEkranda")), &QAction::triggered, this, [this] {
        // Writes the general parameter; the DOS entry below writes station parameters instead.
        m_sdm.params().WriteParam(kPrinter, QStringLiteral("Çıktıyı Ekranda Göster"),
                                  QStringLiteral("1"));
    });
    item("ADos", QStringLiteral("Çiktilari DOS Modunda Yazdir"), nullptr);
    connect(m_actions.value(QStringLiteral("ADos")), &QAction::triggered, this, [this] {
        m_sdm.params().WriteStationParam(kPrinter, QStringLiteral("Çıktıyı Ekranda Göster"),
                                         QStringLiteral("0"));
        m_sdm.params().WriteStationParam(kPrinter, QStringLiteral("Dos Çıktısı Kullan"),
                                         QStringLiteral("1"));
    });
    item("AXML", QStringLiteral("XML Olarak Kaydet"), &TFRaporTas::saveXml);
    item("AListeDegisiklik", QStringLiteral("Liste Değişiklik Yapılabilir"),
         &TFRaporTas::toggleListEditing);
    // Checkable so that toggleListEditing can read and reset the mark after a click.
    m_actions.value(QStringLiteral("AListeDegisiklik"))->setCheckable(true);
    menu->addSeparator();
    item("ABirlestir", QStringLiteral("Seçili Satirlari Birlestir"),
         &TFRaporTas::joinSelectedLines);
    item("ABuyukHarf", QStringLiteral("Seçili Satirlari Büyük Harfe Çevir"),
         &TFRaporTas::upperCaseSelection);
    menu->addSeparator();
    item("ATasarimKaydet", QStringLiteral("Tasarımı Kaydet"), &TFRaporTas::saveGridReport);
    item("ATasarimAc", QStringLiteral("Tasarımı Aç"), &TFRaporTas::chooseAndOpenGridReport);
    item("AYazdir", QStringLiteral("Yazdır"), &TFRaporTas::printGrid);
    item("AExcel", QStringLiteral("Listeyi Excel e Gonder"), nullptr);
    connect(m_actions.value(QStringLiteral("AExcel")), &QAction::triggered, this,
            [this] { exportGrid(0, false); });
    item("AHTML", QStringLiteral("Listeyi HTML Gönder"), nullptr);
    connect(m_actions.value(QStringLiteral("AHTML")), &QAction::triggered, this,
            [this] { exportGrid(1, false); });
    item("AVarneloExcel", QStringLiteral("Varnelo Excel"), nullptr);
    connect(m_actions.value(QStringLiteral("AVarneloExcel")), &QAction::triggered, this,
            [this] { exportGrid(0, true); });
    item("AOtoKolon", QStringLiteral("Otomatik Kolon Genişliği"), nullptr);
    // Connected straight to the grid's slot, so no workbench method is involved.
    connect(m_actions.value(QStringLiteral("AOtoKolon")), &QAction::triggered, DBG,
            &QTableView::resizeColumnsToContents);
    item("ARefreshColumns", QStringLiteral("Refresh Columns"), &TFRaporTas::refreshColumns);

    auto *tools = new QToolButton(this);
    tools->setObjectName(QStringLiteral("Araclar"));
    tools->setText(QStringLiteral("Araçlar"));
    tools->setMenu(menu);
    tools->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(tools);
    bar->addStretch();
    button(addAction("AKapat", QStringLiteral("Kapat"), &TFRaporTas::askClose));
    // The click point is in MM's coordinates, so it is mapped to the screen before the menu opens
    // there.
    connect(MM, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint &p) { menu->exec(MM->mapToGlobal(p)); });
}

// m_shown limits this to the first show, so hiding and showing again does not re-enter report mode
// or overwrite m_reportModeBefore.
void TFRaporTas::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    ParamStore &params = m_sdm.params();
    QFont font(params.ReadStationParam(kPrinter, QStringLiteral("Ekran Çıktı Font Adı"),
                                       QStringLiteral("Courier")));
    font.setStyleHint(QFont::TypeWriter);
    bool ok = false;
    const int size = params.ReadStationParam(kPrinter, QStringLiteral("Ekran Çıktı Font Büyüklüğü"),
                                             QStringLiteral("9"))
                         .toInt(&ok);
    // A size that is not a number or is not positive falls back to 9; for example "abc" or "0"
    // gives 9 and "12" gives 12.
    font.setPointSize(ok && size > 0 ? size : 9);
    MM->setFont(font);
    // The statements run from here are journalled as a saved report's are.
    m_reportModeBefore = m_sdm.reportMode();
    m_sdm.setReportMode(true);
    fillTables();
}

// m_closing makes the restore and the query close happen once even if done is reached more than
// once; the base done always runs.
void TFRaporTas::done(int result)
{
    if (!m_closing) {
        m_closing = true;
        // The dialog that opened the workbench may still be in its report mode.
        m_sdm.setReportMode(m_reportModeBefore);
        m_workbench.closeQuery();
    }
    QDialog::done(result);
}

void TFRaporTas::keyPressEvent(QKeyEvent *event)
{
    // Escape goes through the same confirmation as the Kapat button instead of QDialog's direct
    // reject.
    if (event->key() == Qt::Key_Escape)
        return askClose();
    QDialog::keyPressEvent(event);
}

// With the connection closed the list comes out empty. Names are upper-cased and sorted. The typed
// text is saved and put back because clear() would drop it, so "cari" typed before the refill is
// still there after.
void TFRaporTas::fillTables()
{
    QStringList tables;
    if (m_sdm.DB().open())
        for (const QString &t : m_sdm.DB().database().tables(QSql::Tables))
            tables << t.toUpper();
    tables.sort();
    const QString typed = tableCB->currentText();
    tableCB->clear();
    tableCB->addItems(tables);
    tableCB->setCurrentText(typed);
}

// Line breaks become spaces so the whole statement stays on one line, because runSql executes only
// the first line.
void TFRaporTas::addSqlLine(const QString &sql)
{
    QString line = sql;
    line.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    MM->appendPlainText(line);
}

QString TFRaporTas::firstLine() const
{
    return MM->document()->firstBlock().text();
}

// On an empty document the line becomes the whole text. Otherwise only the first block, up to its
// end, is selected and replaced, so the layout lines below stay untouched.
void TFRaporTas::setFirstLine(const QString &line)
{
    if (MM->document()->isEmpty()) {
        MM->setPlainText(line);
        return;
    }
    QTextCursor c(MM->document()->firstBlock());
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.insertText(line);
}

void TFRaporTas::openDefinition(const QString &path)
{
    // On a read failure the text area is left as it was.
    Result<QStringList> lines = ReportDefinition::readLines(path);
    if (!lines)
        return showFailure(Status::failure(lines.error()));
    MM->setPlainText(lines->join(QLatin1Char('\n')));
    // The font family changes to Lucida Console while the current point size is kept.
    QFont font(QStringLiteral("Lucida Console"), MM->font().pointSize());
    font.setStyleHint(QFont::TypeWriter);
    MM->setFont(font);
}

void TFRaporTas::chooseAndOpenDefinition()
{
    const QString folder = m_sdm.home().filePath(QStringLiteral("Rpr"));
    // A cancelled dialog returns an empty path, which is ignored.
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Rapor Dosyaları"), folder, QStringLiteral("Rapor Dosyaları (*)"));
    if (!path.isEmpty())
        openDefinition(path);
}

void TFRaporTas::runSql()
{
    // Only the first line is executed; the rest of the text area is layout.
    Result<ReportWorkbench::Outcome> run = m_workbench.run(firstLine());
    if (!run)
        return showFailure(Status::failure(run.error()));
    // An outcome without a query means the statement returned no rows to list, so only a success
    // notice is shown.
    if (!run->query) {
        m_sdm.messages().ShowInfo(QStringLiteral("İşlem Başarıyla Tamamlandı"));
        return;
    }
    refreshColumns();
    LKayit->setText(QStringLiteral(" Listelenen  : ") + QString::number(run->rows));
    // The title is filled from the table name only while it is still empty, so a typed title
    // survives later runs.
    if (EBaslik->text().isEmpty() && !run->table.isEmpty())
        EBaslik->setText(run->table + QStringLiteral(" Listesi"));
}

void TFRaporTas::refreshColumns()
{
    DBG->showColumns({});
    const QHeaderView *h = DBG->horizontalHeader();
    // Each column is at least 64 pixels wide; a header hint of 40 gives 64 and one of 120 gives
    // 120.
    for (int c = 0; c < h->count(); ++c)
        DBG->setColumnWidth(c, qMax(64, h->sectionSizeHint(c)));
}

void TFRaporTas::buildTemplate()
{
    TDDSet &q = m_workbench.query();
    if (!q.Active()) {
        m_sdm.messages().ShowError(QStringLiteral("Önce SQL i Yazıp, Çalıştırmalısınız."));
        return;
    }
    // Four or more lines are taken as an earlier layout already present. The new lines are
    // appended, not substituted, hence the question.
    if (MM->document()->blockCount() >= 4
        && !confirm(QStringLiteral("Önceki Tasarım Silinmemiş ; Emin misiniz ?  ")))
        return;
    QList<ReportWorkbench::Column> columns;
    const QHeaderView *h = DBG->horizontalHeader();
    // Columns are walked in on-screen order and mapped to their logical index, so a column dragged
    // to the front comes first in the layout. An index outside the query's fields is skipped.
    // Hidden columns are still passed, marked not visible.
    for (int visual = 0; visual < h->count(); ++visual) {
        const int c = h->logicalIndex(visual);
        if (c < 0 || c >= q.Fields().size())
            continue;
        const TDDField &f = q.Fields().at(c);
        columns << ReportWorkbench::Column{DBG->caption(f.name), f.name, f.type,
                                           h->sectionSize(c), !h->isSectionHidden(c)};
    }
    for (const QString &line : ReportWorkbench::textLayout(columns))
        MM->appendPlainText(line);
}

void TFRaporTas::showReport()
{
    // The current text is saved by the workbench first, and the report dialog opens under the name
    // it returns.
    Result<QString> name = m_workbench.saveForPreview(MM->toPlainText());
    if (!name)
        return showFailure(Status::failure(name.error()));
    TFFilitre dialog(m_services, this);
    dialog.setReportName(*name);
    dialog.exec();
}

void TFRaporTas::saveDesign(const QString &path)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier design file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        showFailure(Status::failure(path + QStringLiteral(" Tasarımı Kaydedilemedi")));
        return;
    }
    file.write(MM->toPlainText().toUtf8());
    if (!file.commit())
        showFailure(Status::failure(path + QStringLiteral(" Tasarımı Kaydedilemedi")));
}

void TFRaporTas::chooseAndSaveDesign()
{
    const QString folder = m_sdm.home().filePath(QStringLiteral("Rpr"));
    // The folder is created first so that the dialog starts inside it.
    QDir().mkpath(folder);
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Rapor Dosyaları"), folder, QStringLiteral("Rapor Dosyaları (*)"));
    if (!path.isEmpty())
        saveDesign(path);
}

bool TFRaporTas::confirm(const QString &question)
{
    return m_sdm.messages().AskYesNo(question);
}

void TFRaporTas::showFailure(const Status &s)
{
    // A failure with an empty message is shown to no one, and a success is never shown.
    if (!s && !s.error().isEmpty())
        m_sdm.messages().ShowError(s.error());
}

void TFRaporTas::askClose()
{
    if (confirm(QStringLiteral("Kapatılınca Kaydetmediğiniz Değişiklikler Kaybolacaktır  ; "
                               "Emin misiniz ?")))
        reject();
}

void TFRaporTas::pageChanged(int index)
{
    // The plain grid is bound only while its page is shown.
    DataGrid->setModel(PC->widget(index) == DataGrid ? &m_workbench.query() : nullptr);
}
