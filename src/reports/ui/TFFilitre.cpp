/*
 * Drives the report query dialog. On first show it loads the named report definition, fills the
 * seven condition rows and the sort and group lists with the definition's fields, and may lock one
 * row to the user's branch. Running collects the rows into a ReportFilter, checks list rights for
 * the forms the statement uses, builds the final statement and hands it with the chosen output
 * kind to ReportQueryRun, whose chart and layout steps call back into TFGrafik and the layout
 * runner. The second tab edits the definition file's text, and saving it writes the file and
 * reloads the definition. Arrow keys in the value boxes step dates by a day or browse values from
 * the database.
 */
#include "reports/ui/TFFilitre.h"

#include "data/TFSDM.h"
#include "data/TextCodec.h"
#include "reports/ReportQueryRun.h"
#include "reports/layout/LayoutRunSetup.h"
#include "reports/ui/DesktopReportOutputs.h"
#include "reports/ui/LayoutRunWindows.h"
#include "reports/ui/ReportServices.h"
#include "reports/ui/TFRaporTas.h"
#include "reports/ui/TFGrafik.h"
#include "security/FormPermissions.h"
#include "security/SystemPasswords.h"
#include "security/ui/TFYetkiTDev.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QSqlRecord>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Captions of the output kinds. A caption's position is its button id, 0 to 7, which outputKind
// returns and definitions store, so the order must stay. The leading "&n " is three characters
// that translateCaptions keeps untranslated.
const char *const kKinds[] = { "&1 Ekran I", "&2 Ekran II", "&3 Excele Gönder", "&4 Dosyaya Ekle",
    "&5 Grafik Çiz", "&6 XML Oluştur", "&7 Fast Report", "&8 Fast Report3" };

const QString kPrinter = QStringLiteral("Printer");
// Station parameter under the Printer section that holds the lines per page shown in ESS. It is
// read with a default of 75.
const QString kLinesKey = QString::fromUtf8("Windows Çıktısında Satır Sayısı");

} // namespace

TFFilitre::TFFilitre(ReportServices &services, QWidget *parent)
    : QDialog(parent), m_services(services)
{
    setObjectName(QStringLiteral("FFilitre"));
    setWindowTitle(QStringLiteral("Sorgu"));
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    QFont bold = Panel1->font();
    bold.setBold(true);
    Panel1->setFont(bold);
    top->addWidget(Panel1, 1);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("Yetkiler"));
    connect(SpeedButton1, &QToolButton::clicked, this, &TFFilitre::editRights);
    top->addWidget(SpeedButton1);
    layout->addLayout(top);

    PC = new QTabWidget(this);
    PC->setObjectName(QStringLiteral("PC"));
    auto *query = new QWidget(PC);
    query->setObjectName(QStringLiteral("Rapor"));
    auto *design = new QWidget(PC);
    design->setObjectName(QStringLiteral("Tasarim"));
    buildQueryPage(query);
    buildDesignPage(design);
    PC->addTab(query, QStringLiteral("Rapor"));
    PC->addTab(design, QString::fromUtf8("&Tasarım"));
    // Switching tabs retitles the window, relabels Raporla, and maximises the window only for the
    // design page.
    connect(PC, &QTabWidget::currentChanged, this, &TFFilitre::pageChanged);
    layout->addWidget(PC, 1);

    auto *buttons = new QHBoxLayout;
    BDizayn = new QPushButton(QStringLiteral("&Dizayn"), this);
    BDizayn->setObjectName(QStringLiteral("BDizayn"));
    // Stays hidden until the definition or a click selects output kind 7, the eighth caption.
    BDizayn->setVisible(false);
    BitBtn1 = new QPushButton(QString::fromUtf8("&Menüye Ekle"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    Raporla = new QPushButton(QStringLiteral("&Raporla"), this);
    Raporla->setObjectName(QStringLiteral("Raporla"));
    // The default button, so Enter runs the report on the query page and saves on the design page.
    Raporla->setDefault(true);
    Vazgec = new QPushButton(QStringLiteral("&Kapat"), this);
    Vazgec->setObjectName(QStringLiteral("Vazgec"));
    buttons->addWidget(BDizayn);
    buttons->addWidget(BitBtn1);
    buttons->addStretch(1);
    buttons->addWidget(Raporla);
    buttons->addWidget(Vazgec);
    layout->addLayout(buttons);
    connect(BDizayn, &QPushButton::clicked, this, &TFFilitre::designLayout);
    connect(BitBtn1, &QPushButton::clicked, this, &TFFilitre::addToMenu);
    // One button serves both tabs; commandClicked chooses between run and save by the current tab.
    connect(Raporla, &QPushButton::clicked, this, &TFFilitre::commandClicked);
    connect(Vazgec, &QPushButton::clicked, this, &QDialog::reject);
}

TFFilitre::~TFFilitre() = default;

void TFFilitre::buildQueryPage(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QString::fromUtf8("Alan Adı"), page), 0, 0);
    grid->addWidget(new QLabel(QString::fromUtf8("İlk Değer"), page), 0, 1);
    grid->addWidget(new QLabel(QString::fromUtf8("Son Değer"), page), 0, 4);
    // Each row sits on grid row i + 1, under the headings of row 0. Its columns are: field, first
    // value, its name label, copy button, last value, its name label.
    for (int i = 0; i < Rows; ++i) {
        const QString n = QString::number(i);
        RGBaglac[i] = new QComboBox(page);
        RGBaglac[i]->setObjectName(QStringLiteral("RGBaglac") + n);
        RGBaglac[i]->addItems({ QStringLiteral("Ve"), QStringLiteral("Veya") });
        RGBaglac[i]->setVisible(false); // always "Ve", as the rows have always been joined
        TableCB[i] = new QComboBox(page);
        TableCB[i]->setObjectName(QStringLiteral("TableCB") + n);
        TableCB[i]->setMinimumContentsLength(14);
        EDeger[i] = new QLineEdit(page);
        EDeger[i]->setObjectName(QStringLiteral("EDeger") + n);
        EDegers[i] = new QLineEdit(page);
        EDegers[i]->setObjectName(QStringLiteral("EDeger") + n + QLatin1Char('s'));
        EDegerAdi[i] = new QLabel(page);
        EDegerAdi[i]->setObjectName(QStringLiteral("EDeger") + n + QStringLiteral("adi"));
        EDegersAdi[i] = new QLabel(page);
        EDegersAdi[i]->setObjectName(QStringLiteral("EDeger") + n + QStringLiteral("sadi"));
        BtnCopy[i] = new QPushButton(QStringLiteral(">"), page);
        BtnCopy[i]->setObjectName(QStringLiteral("BtnCopy") + n);
        // Not auto-default, so pressing Enter while it has focus still goes to Raporla.
        BtnCopy[i]->setAutoDefault(false);
        BtnCopy[i]->setFixedWidth(28);
        // Copies the first value into the last value, which gives a single-value range, and moves
        // focus there.
        connect(BtnCopy[i], &QPushButton::clicked, this, [this, i] {
            EDegers[i]->setText(EDeger[i]->text());
            EDegers[i]->setFocus();
        });
        // Key presses in both value boxes pass through eventFilter, which drives date stepping and
        // value browsing.
        EDeger[i]->installEventFilter(this);
        EDegers[i]->installEventFilter(this);
        grid->addWidget(TableCB[i], i + 1, 0);
        grid->addWidget(EDeger[i], i + 1, 1);
        grid->addWidget(EDegerAdi[i], i + 1, 2);
        grid->addWidget(BtnCopy[i], i + 1, 3);
        grid->addWidget(EDegers[i], i + 1, 4);
        grid->addWidget(EDegersAdi[i], i + 1, 5);
    }
    layout->addLayout(grid);

    auto *sortRow = new QHBoxLayout;
    auto *sortBox = new QGroupBox(QString::fromUtf8("Göre &Sırala"), page);
    OrderByEdit = new QComboBox(sortBox);
    OrderByEdit->setObjectName(QStringLiteral("OrderByEdit"));
    OrderByEdit->setEditable(true);
    (new QVBoxLayout(sortBox))->addWidget(OrderByEdit);
    auto *groupBox = new QGroupBox(QString::fromUtf8("Göre Grupla"), page);
    GruplaE = new QComboBox(groupBox);
    GruplaE->setObjectName(QStringLiteral("GruplaE"));
    (new QVBoxLayout(groupBox))->addWidget(GruplaE);
    auto *linesBox = new QGroupBox(QString::fromUtf8("Sayfadaki Satır Sayısı"), page);
    ESS = new QLineEdit(linesBox);
    ESS->setObjectName(QStringLiteral("ESS"));
    (new QVBoxLayout(linesBox))->addWidget(ESS);
    sortRow->addWidget(sortBox, 2);
    sortRow->addWidget(groupBox, 2);
    sortRow->addWidget(linesBox, 1);
    layout->addLayout(sortRow);

    auto *extraBox = new QGroupBox(QString::fromUtf8("Ek Koşullar"), page);
    extraBox->setObjectName(QStringLiteral("EkWhereGroup"));
    extraBox->installEventFilter(this); // a click opens the definition in the workbench
    EkWhere = new QLineEdit(extraBox);
    EkWhere->setObjectName(QStringLiteral("EkWhere"));
    EkWhere->setPlaceholderText(
        QString::fromUtf8("Örnek : AND KODU LIKE 'AHMET*' AND YASI>21"));
    (new QVBoxLayout(extraBox))->addWidget(EkWhere);
    layout->addWidget(extraBox);

    RGCiktiTuru = new QGroupBox(QString::fromUtf8("Çıktı Şekli"), page);
    RGCiktiTuru->setObjectName(QStringLiteral("RGCiktiTuru"));
    auto *kinds = new QGridLayout(RGCiktiTuru);
    m_kinds = new QButtonGroup(this);
    // Ids 0 to 7 match kKinds. i / 4 and i % 4 lay the buttons out in two rows of four; for
    // example, id 5 lands on row 1, column 1.
    for (int i = 0; i < 8; ++i) {
        auto *b = new QRadioButton(QString::fromUtf8(kKinds[i]), RGCiktiTuru);
        m_kinds->addButton(b, i);
        kinds->addWidget(b, i / 4, i % 4);
    }
    // Kind 0 stays checked until the loaded definition sets its own.
    m_kinds->button(0)->setChecked(true);
    // Only user clicks reach outputKindClicked, because setChecked in setOutputKind does not emit
    // idClicked.
    connect(m_kinds, &QButtonGroup::idClicked, this, [this] { outputKindClicked(); });
    layout->addWidget(RGCiktiTuru);
}

void TFFilitre::buildDesignPage(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Dosya Adi :"), page));
    NRaporAdi = new QLabel(page);
    NRaporAdi->setObjectName(QStringLiteral("NRaporAdi"));
    row->addWidget(NRaporAdi, 1);
    cb1 = new QCheckBox(QStringLiteral("Word Wrap"), page);
    cb1->setObjectName(QStringLiteral("cb1"));
    cb1->setVisible(false);
    row->addWidget(cb1);
    layout->addLayout(row);
    MMTasarim = new QPlainTextEdit(page);
    MMTasarim->setObjectName(QStringLiteral("MMTasarim"));
    // No wrapping by default, so each definition line stays one visual line; cb1 turns wrapping on
    // while editing.
    MMTasarim->setLineWrapMode(QPlainTextEdit::NoWrap);
    MMTasarim->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MMTasarim->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont fixed(QStringLiteral("Monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    MMTasarim->setFont(fixed);
    connect(cb1, &QCheckBox::toggled, this, [this](bool on) {
        MMTasarim->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    });
    layout->addWidget(MMTasarim, 1);
}

QString TFFilitre::tr2(const QString &text) const
{
    return m_services.sdm.messages().Translate(text);
}

void TFFilitre::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show reads the lines per page, loads the definition and translates captions.
    // Later shows keep the current entries.
    if (m_shown)
        return;
    m_shown = true;
    // The query page opens unmaximised; pageChanged maximises the window only for the design page.
    setWindowState(windowState() & ~Qt::WindowMaximized);
    ESS->setText(m_services.sdm.params().ReadStationParam(kPrinter, kLinesKey, QStringLiteral("75")));
    loadDefinition();
    // Focus goes to the first field list that is still enabled, which skips a row locked to the
    // branch.
    for (QComboBox *cb : TableCB)
        if (cb->isEnabled()) {
            cb->setFocus();
            break;
        }
    outputKindClicked();
    // The captions are written in Turkish, so translation runs only for another login language.
    // The comparison ignores case.
    if (m_services.sdm.login().language.compare(QLatin1String("TURKISH"), Qt::CaseInsensitive) != 0)
        translateCaptions();
}

void TFFilitre::translateCaptions()
{
    RGCiktiTuru->setTitle(tr2(RGCiktiTuru->title()));
    // Keeps the three-character "&n " prefix and translates the rest. For example, "&3 Excele
    // Gönder" keeps "&3 " and translates "Excele Gönder".
    for (int i = 0; i < 6; ++i) {
        QAbstractButton *b = m_kinds->button(i);
        const QString caption = b->text();
        b->setText(caption.left(3) + tr2(caption.mid(3)));
    }
    PC->setTabText(0, tr2(QStringLiteral("&Rapor")));
    PC->setTabText(1, tr2(PC->tabText(1)));
    for (QPushButton *b : { BDizayn, BitBtn1, Raporla, Vazgec })
        b->setText(tr2(b->text()));
    // Panel1 and NRaporAdi show the report's title and path, which are data rather than captions,
    // so they are left untranslated.
    for (QLabel *l : findChildren<QLabel *>())
        if (!l->text().isEmpty() && l != Panel1 && l != NRaporAdi)
            l->setText(tr2(l->text()));
    for (QGroupBox *g : findChildren<QGroupBox *>())
        if (g != RGCiktiTuru)
            g->setTitle(tr2(g->title()));
}

bool TFFilitre::loadDefinition()
{
    Messages::BusyScope busy(m_services.sdm.messages());
    TFSDM &sdm = m_services.sdm;
    const Result<ReportDefinition> d
        = ReportDefinition::load(sdm.home(), m_reportName, sdm.DB().dialect().isServer());
    // On failure m_loaded becomes false, so runReport, designLayout and the extra-conditions click
    // do nothing until a later load succeeds.
    if (!d) {
        m_loaded = false;
        sdm.messages().ShowError(d.error());
        return false;
    }
    m_definition = *d;
    m_loaded = true;

    QStringList choices = m_definition.fieldNames;
    // The leading empty entry lets a row, the sort or the group hold no field.
    choices.prepend(QString());
    for (int i = 0; i < Rows; ++i) {
        if (!TableCB[i]->isEnabled())
            continue; // the branch row keeps its field
        TableCB[i]->clear();
        TableCB[i]->addItems(choices);
    }
    // The sort and group texts are kept across the refill, so a reload after saving does not lose
    // them. The editable sort list keeps even a text that is not among the fields; the group list
    // only reselects a matching field.
    const QString order = OrderByEdit->currentText();
    OrderByEdit->clear();
    OrderByEdit->addItems(choices);
    OrderByEdit->setCurrentText(order);
    const QString group = GruplaE->currentText();
    GruplaE->clear();
    GruplaE->addItems(choices);
    GruplaE->setCurrentText(group);

    // The user's branch fills a locked row of a report that knows branches.
    const QString branch = sdm.DB().eSUBEID;
    // A row already locked to SUBEID by an earlier load counts here. Without this check, a reload
    // after saving would lock a second row.
    bool branchRow = false;
    for (int i = 0; i < Rows; ++i)
        branchRow = branchRow || (!TableCB[i]->isEnabled() && TableCB[i]->currentText() == "SUBEID");
    // Applies only when the statement mentions SUBEID and the user has a branch. The first enabled
    // row gets SUBEID as its only field and the branch as both values. It is then disabled, so
    // later loads neither change nor refill it.
    if (m_definition.sql.contains(QLatin1String("SUBEID")) && !branch.isEmpty() && !branchRow)
        for (int i = 0; i < Rows; ++i) {
            if (!TableCB[i]->isEnabled())
                continue;
            TableCB[i]->clear();
            TableCB[i]->addItem(QStringLiteral("SUBEID"));
            EDeger[i]->setText(branch);
            EDegers[i]->setText(branch);
            for (QWidget *w : std::initializer_list<QWidget *> { TableCB[i], EDeger[i], EDegers[i] })
                w->setEnabled(false);
            break;
        }

    Panel1->setText(m_definition.title.trimmed());
    NRaporAdi->setText(m_definition.path);
    QFile file(m_definition.path);
    // An unreadable file leaves the editor's previous text, even though the definition itself has
    // loaded.
    if (file.open(QIODevice::ReadOnly))
        MMTasarim->setPlainText(
            ReportDefinition::splitLines(TextCodec::decodeSiteText(file.readAll())).join('\n'));
    PC->setCurrentIndex(0);
    Raporla->setText(QStringLiteral("&Raporla"));
    // A definition without an output kind selects kind 0.
    setOutputKind(m_definition.outputKind.value_or(0));
    // Shown only for kind 7, the Fast Report3 output, whose layout designLayout opens.
    BDizayn->setVisible(m_definition.outputKind == 7);
    return true;
}

int TFFilitre::outputKind() const
{
    return m_kinds->checkedId();
}

void TFFilitre::setOutputKind(int kind)
{
    if (QAbstractButton *b = m_kinds->button(kind))
        b->setChecked(true);
}

void TFFilitre::outputKindClicked()
{
    // Clicks by users at level 5 or below leave the Dizayn button as loadDefinition set it.
    if (m_services.sdm.userLevel() > 5)
        BDizayn->setVisible(outputKind() == 7);
}

ReportFilter TFFilitre::filter() const
{
    ReportFilter f;
    f.input.reportSql = m_definition.sql;
    f.input.layoutText = m_definition.layout.join(QLatin1Char('\n'));
    for (int i = 0; i < Rows; ++i)
        f.input.rows << ReportFilter::Row { TableCB[i]->currentText(), EDeger[i]->text(),
            EDegers[i]->text(), RGBaglac[i]->currentIndex() == 1 };
    f.input.extraConditions = EkWhere->text();
    f.input.orderBy = OrderByEdit->currentText();
    f.input.groupBy = GruplaE->currentText();
    const Dialect &dialect = m_services.sdm.DB().dialect();
    // Date literals in the built conditions come from the database's dialect, so each database
    // gets its own date syntax.
    f.dateLiteral = [&dialect](const QDate &d) { return dialect.dateLiteral(d); };
    f.programDate = m_services.sdm.ProgramDate();
    return f;
}

void TFFilitre::commandClicked()
{
    // Tab 1 is the definition page, where the button reads Kayde&t.
    if (PC->currentIndex() == 1)
        saveDefinition();
    else
        runReport();
}

void TFFilitre::runReport()
{
    if (!m_loaded)
        return;
    TFSDM &sdm = m_services.sdm;
    // Each form the statement uses is checked for list rights of the user's group before anything
    // is built; one refusal stops the run.
    const Status access = ReportFilter::checkAccess(m_definition.sql, [this](const QString &form) {
        return m_services.permissions.CanList(m_services.sdm.login().groupCode, form);
    });
    if (!access) {
        sdm.messages().ShowError(access.error());
        return;
    }
    const Result<ReportFilter::Output> built = filter().build();
    if (!built) {
        sdm.messages().ShowError(built.error());
        return;
    }
    // The sort that the built statement uses is shown back in the sort list.
    OrderByEdit->setCurrentText(built->orderBy);

    // The entered lines per page are stored before the run; after the run, ESS is reloaded from
    // the same parameter.
    sdm.params().WriteStationParam(kPrinter, kLinesKey, ESS->text().trimmed());
    DesktopReportOutputs outputs(sdm.params(), sdm.home(), sdm.messages(), sdm.outside(),
        currentOutputKindOf(sdm), sdm.startup().textOutputLocked,
        sdm.startup().excelBackgroundColours, this);
    outputs.setLayoutTexts({ sdm.login().userCode, built->conditionText, QString() });
    ReportQueryRun run(sdm, outputs);
    run.setChart([this](const QString &sql) { return TFGrafik::showFor(m_services.sdm, sql, this); });
    const QString conditions = built->conditionText;
    // Kind 7 runs the named layout with the Fr3 engine, and any other kind uses Frf. The context
    // is handed over as a function that adds this run's condition text, which is captured by
    // value.
    run.setLayoutRunner([this, conditions](int kind, const QString &name, ReportRows &rows) {
        const auto context = [this, &conditions] {
            LayoutRunContext c = layoutContext();
            c.conditionText = conditions;
            return c;
        };
        return runNamedLayout(context,
            kind == 7 ? LayoutRun::Engine::Fr3 : LayoutRun::Engine::Frf, name, rows,
            m_services.sdm.messages(), this);
    });
    const Result<ReportResult> r
        = run.run(m_definition, *built, GruplaE->currentText(), outputKind());
    // Shows whatever value the station parameter holds after the run.
    ESS->setText(sdm.params().ReadStationParam(kPrinter, kLinesKey, QStringLiteral("75")));
    if (!r)
        sdm.messages().ShowError(r.error());
}

LayoutRunContext TFFilitre::layoutContext()
{
    LayoutRunContext context
        = layoutRunContextFor(m_services.sdm, m_services.permissions, m_services.passwords);
    // Marks the layout run as started from this dialog and titles it with the report's trimmed
    // title.
    context.reportDialogOpen = true;
    context.title = m_definition.title.trimmed();
    return context;
}

void TFFilitre::designLayout()
{
    if (!m_loaded)
        return;
    LayoutRunContext context = layoutContext();
    LayoutRunWindows windows(m_services.sdm.messages(), this);
    LayoutRun layouts(context, windows);
    // The designer sees the report's fields without the query being run here.
    if (Status s = layouts.designDefinitionLayout(m_definition.name, nullptr); !s)
        m_services.sdm.messages().ShowError(s.error());
}

void TFFilitre::pageChanged(int index)
{
    const bool design = index == 1;
    // The design page takes the definition's name as the window title; the query page goes back to
    // "Sorgu".
    setWindowTitle(design ? m_definition.name : QStringLiteral("Sorgu"));
    Raporla->setText(design ? QStringLiteral("Kayde&t") : QStringLiteral("&Raporla"));
    cb1->setVisible(design);
    if (design)
        setWindowState(windowState() | Qt::WindowMaximized);
    else
        setWindowState(windowState() & ~Qt::WindowMaximized);
}

void TFFilitre::saveDefinition()
{
    Messages &messages = m_services.sdm.messages();
    if (!messages.AskYesNo(QString::fromUtf8(
            "Rapor Tasarımında Değişiklikleri kaydetmek İstiyor musunuz")))
        return;
    cb1->setChecked(false);
    // QSaveFile writes to a temporary file and replaces the definition only on commit, so an open,
    // write or commit failure leaves the old file as it was.
    QSaveFile file(m_definition.path);
    // A final newline is added, and the text is written as UTF-8.
    const QByteArray text = (MMTasarim->toPlainText() + QLatin1Char('\n')).toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        messages.ShowError(m_definition.path + QString::fromUtf8(" kaydedilemedi: ")
            + file.errorString());
        return;
    }
    messages.ShowInfo(QString::fromUtf8("Yaptığınız Değişiklikler Kaydedildi."));
    // Reloading makes the query page's field lists, statement and output kind follow the saved
    // text.
    loadDefinition();
}

void TFFilitre::addToMenu()
{
    TFSDM &sdm = m_services.sdm;
    if (!sdm.messages().AskYesNo(QString::fromUtf8(
            "Seçtiğiniz Rapor Raporlar Menüsüne Eklenecek ; Emin misiniz ?")))
        return;
    const QString title = m_definition.title.trimmed();
    // The menu line is "title=name", with the name used when the title is empty. For example,
    // title "Stok Listesi" and name "STOK" give "Stok Listesi=STOK".
    const QString line = (title.isEmpty() ? m_definition.name : title) + QLatin1Char('=')
        + m_definition.name;
    QFile file(sdm.startup().userMenuFile);
    // Append mode adds the line after the existing entries and creates the file if it is absent;
    // adding the same report twice writes two lines.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)
        || file.write((line + QLatin1Char('\n')).toUtf8()) < 0) {
        sdm.messages().ShowError(sdm.startup().userMenuFile + QString::fromUtf8(" yazılamadı: ")
            + file.errorString());
        return;
    }
    file.close();
    sdm.messages().ShowInfo(QString::fromUtf8("Seçtiğiniz Rapor Raporlar Menüsüne Eklendi."));
}

void TFFilitre::editRights()
{
    // A report's rights are the form rights named after its file, which RunReportFile
    // checks when the site limits the menu's reports to them.
    if (!m_services.passwords.AskSystemPassword())
        return;
    // Modal; the rights are edited under the definition's name.
    TFYetkiTDev rights(m_services.sdm, m_definition.name, this);
    rights.exec();
}

bool TFFilitre::eventFilter(QObject *watched, QEvent *event)
{
    // A press on the Ek Koşullar group's frame opens the definition in TFRaporTas and is consumed.
    // Presses inside the line edit go to the edit itself.
    if (event->type() == QEvent::MouseButtonPress
        && watched->objectName() == QLatin1String("EkWhereGroup") && m_loaded) {
        TFRaporTas::open(m_services, this, {}, m_definition.path);
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        // Finds the row whose first or last value box the key came from.
        for (int i = 0; i < Rows; ++i) {
            QLineEdit *box = watched == EDeger[i] ? EDeger[i]
                : watched == EDegers[i]           ? EDegers[i]
                                                  : nullptr;
            if (!box)
                continue;
            QLabel *label = box == EDeger[i] ? EDegerAdi[i] : EDegersAdi[i];
            const int key = static_cast<QKeyEvent *>(event)->key();
            // valueKey runs before the box handles the key, so it sees the old text. Up and Down
            // are then consumed so the cursor does not move; other keys still reach the box.
            valueKey(box, label, TableCB[i]->currentText(), key);
            return key == Qt::Key_Up || key == Qt::Key_Down;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFFilitre::valueKey(QLineEdit *box, QLabel *label, const QString &field, int key)
{
    // The field's type is read from the definition's layout text.
    const ReportFilter::FieldType type
        = ReportFilter::typeOf(m_definition.layout.join(QLatin1Char('\n')), field);
    if (type == ReportFilter::FieldType::Date) {
        // An empty date box is first filled with the program clock's date, in dd.MM.yyyy.
        if (box->text().trimmed().isEmpty())
            box->setText(m_services.sdm.clock()().date().toString(QStringLiteral("dd.MM.yyyy")));
        // Left and Right only move the cursor, so the day-name label stays.
        if (key == Qt::Key_Left || key == Qt::Key_Right)
            return;
        // Any other key may change the date, so the shown day name is cleared.
        if (key != Qt::Key_Up && key != Qt::Key_Down) {
            label->clear();
            return;
        }
        QDate d = ReportFilter::parseDate(box->text());
        // Text that cannot be parsed as a date is left as it is.
        if (!d.isValid())
            return;
        // Up goes one day back and Down one day forward. For example, Up on the first of a month
        // gives the last day of the previous month.
        d = d.addDays(key == Qt::Key_Up ? -1 : 1);
        box->setText(d.toString(QStringLiteral("dd.MM.yyyy")));
        label->setText(box->text() + QLatin1Char(' ') + ReportFilter::dayName(d));
        return;
    }
    // Other field types browse the database for the previous value (Up) or the next value (Down);
    // other keys clear the name label.
    if (key == Qt::Key_Up || key == Qt::Key_Down)
        browse(box, label, field, key == Qt::Key_Up);
    else
        label->clear();
}

void TFFilitre::browse(QLineEdit *box, QLabel *label, const QString &field, bool up)
{
    // A row with no field chosen has nothing to browse.
    if (field.isEmpty())
        return;
    TFSDM &sdm = m_services.sdm;
    // The report's statement, without its ORDER BY and prepared with the program date as a
    // literal, is the source that browseSql wraps around the current text and direction.
    const QString prepared = ReportDefinition::prepareSql(
        ReportFilter::withoutOrderBy(m_definition.sql),
        sdm.DB().dialect().dateLiteral(sdm.ProgramDate()));
    // A value that cannot be browsed is simply not offered.
    Result<SqlCursor> q = sdm.DB().run(ReportFilter::browseSql(prepared, field, box->text(), up),
                                       QVariantList(), {true, false, true});
    // A failed query or an empty result leaves the box and label unchanged.
    if (!q || !q.value().next())
        return;
    box->setText(q->value(0).toString());
    const QSqlRecord record = q->record();
    // The label takes the first of these columns that the row has. For example, field KODU tries
    // KODUADI, then KODUNAME, then ADI; with none of them, the label keeps its text.
    for (const QString &name : { field + QStringLiteral("ADI"), field + QStringLiteral("NAME"),
             QStringLiteral("ADI") }) {
        const int at = record.indexOf(name);
        if (at >= 0) {
            label->setText(q->value(at).toString());
            return;
        }
    }
}
