/*
 * Extends the standard list screen with its own data set, read 100 rows at a time, plus Turkish
 * button captions, three status icons in the title bar and a password-protected extra filter.
 * Before the pages are built, RFOlustur generates a record page of labelled editors in a scroll
 * area. It does so only when the screen has no record page and the open set has more than four
 * fields, and it shows lookup fields as combo boxes. RefreshList ANDs the extra filter onto the
 * filter captured at the first show or refresh, and lifts the record limit while an extra filter
 * is set. An event filter makes the wheel move the current record of each grid, and makes a click
 * on a generated label rename it.
 */
#include "forms/ui/TFStdAdo.h"

#include "data/TFSDM.h"
#include "data/UserInterface.h"
#include "data/ParamStore.h"
#include "forms/ui/StdGrid.h"
#include "security/SystemPasswords.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QWheelEvent>

#include <cmath>
#include <QLabel>
#include <QPushButton>

TFStdAdo::TFStdAdo(TFSDM &sdm, QWidget *parent)
    : TFStdDao(sdm, parent), m_set(&sdm.DB(), sdm.ui())
{
    // Rows arrive in packets of 100. eventFilter fetches further packets when the wheel moves past
    // the last fetched row.
    m_set.ePacketRecords = 100;
    setDataSet(&m_set);
    m_extraLabel = new QLabel(this);
    m_extraLabel->setObjectName(QStringLiteral("EkFilitre"));
    m_extraLabel->hide();
    m_extraButton = new QPushButton(QStringLiteral("..."), this);
    m_extraButton->setObjectName(QStringLiteral("SBEkFilitre"));
    m_extraButton->setToolTip(QStringLiteral("Ek Filitreler Girmenizi Sağlar"));
    m_extraButton->setAutoDefault(false);
    searchBar()->addWidget(m_extraLabel);
    searchBar()->addWidget(m_extraButton);
    connect(m_extraButton, &QPushButton::clicked, this, &TFStdAdo::SBEkFilitreClick);
    m_insertAtCurrent = true;

    const struct
    {
        const char *button;
        const char *caption;
        const char *hint;
    } captions[] = {
        {"BtnPost", "Kapa&t", "Formu kapatır"},
        {"NewRec", "&Ekle", "Yeni bir kayıt ekler"},
        {"EditRec", "&Yenile", "Seçili kaydı yeniler"},
        {"DeleteRec", " &Sil", "Seçili kaydı siler"},
        {"SelectRec", " Se&ç", "Seçili kaydı gösterir"},
        {"CloneRec", "Ç&oğalt", "Seçili kaydın kopyasını çıkarır"},
        {"PrintRec", "Ya&z", "Seçili kaydı yazdırır"},
        {"Report", "&Listele", "Listede olan kayıtları yazdırır"},
        {"BtnDetay", "&Detay", "Seçili kaydın detayını gösterir"},
        {"btnFilitrele", "&Filtrele", "Filtre koşullarını yazıp tıklayınız"},
        {"BitBtn22", "Satır &Sil  ", ""},
        {"KYaz", "Kaydet ve Ya&zdır", ""},
        {"BitBtn7", "Ya&zdır", ""},
        {"BitBtn8", "&Excel", ""},
        {"BitBtn9", "&Yenile", ""},
    };
    // Every name in this table must be a button of the base form, since the returned pointer is
    // used directly.
    for (const auto &c : captions) {
        QPushButton *b = button(QLatin1String(c.button));
        b->setText(QString::fromUtf8(c.caption));
        b->setToolTip(QString::fromUtf8(c.hint));
    }
    Panel1()->setText(QStringLiteral("Formun Adı"));
    // Closes and reopens the detail set to read it again. Nothing happens when the screen has no
    // detail set.
    connect(button(QStringLiteral("BitBtn9")), &QPushButton::clicked, this, [this] {
        if (TDDSet *detail = detailSet()) {
            detail->Close();
            showFailure(detail->Open());
        }
    });
    connect(DBD(), &QAbstractItemView::doubleClicked, this, [this] { DetailEditClick(); });
    // The wheel moves the record of a grid, not only its view.
    for (StdGrid *grid : {DBG(), RDBD(), DBD()})
        grid->viewport()->installEventFilter(this);

    const struct
    {
        const char *name;
        const char *hint;
    } icons[] = {
        {"LogImage", "Log Tutma Aktif ; Kayıt Geçmişi İçin Tıklayınız"},
        {"GuvenlikImage", "Güvenlik Sistemi Devrede, Yetkiler İçin Tıklayınız"},
        {"RapImg", "Rapor Hazırlamak İçin Tıklayınız"},
    };
    for (const auto &i : icons) {
        // The icon's text is the first three letters of its name, for example "Log" for LogImage.
        auto *icon = new QPushButton(QString::fromUtf8(i.name).left(3), this);
        icon->setObjectName(QLatin1String(i.name));
        icon->setToolTip(QString::fromUtf8(i.hint));
        icon->setFlat(true);
        icon->setAutoDefault(false);
        icon->hide();
        // Each icon is inserted at index 1, so later entries land before earlier ones: RapImg,
        // GuvenlikImage, then LogImage.
        titleBar()->insertWidget(1, icon);
        m_icons << icon;
    }
    // at(0) to at(2) follow the order of the icons table, not the on-screen order.
    connect(m_icons.at(0), &QPushButton::clicked, this, [this] { showRecordHistory(); });
    connect(m_icons.at(1), &QPushButton::clicked, this, [this] { showFormRights(); });
    connect(m_icons.at(2), &QPushButton::clicked, this, [this] { openReportDesign(); });
    if (auto *log = findChild<QPushButton *>(QStringLiteral("sblOG")))
        log->hide();
}

QPushButton *TFStdAdo::statusIcon(const QString &name) const
{
    // Returns nullptr for an unknown name. beforePages calls it only with the three names created
    // in the constructor.
    for (QPushButton *icon : m_icons)
        if (icon->objectName() == name)
            return icon;
    return nullptr;
}

void TFStdAdo::beforePages()
{
    RFOlustur();
    ParamStore &params = sdm().params();
    // The log icon needs a user code on the connection and the LogTut parameter at "1", which is
    // also its default.
    statusIcon(QStringLiteral("LogImage"))
        ->setVisible(!sdm().DB().eUserCode.isEmpty()
            && params.ReadParam(QStringLiteral("Log"), QStringLiteral("Database LogTut Aktif"),
                   QStringLiteral("1"))
                == QLatin1String("1"));
    statusIcon(QStringLiteral("GuvenlikImage"))
        ->setVisible(params.ReadParam(QStringLiteral("Yetkilendirme"),
                         QStringLiteral("Güvenlik Sistemi Devrede"), QStringLiteral("0"))
            == QLatin1String("1"));
    statusIcon(QStringLiteral("RapImg"))->show();
}

void TFStdAdo::RFOlustur()
{
    // Nothing is built when a record page already exists or the set is closed. markRecordPage at
    // the end makes later calls return here.
    if (hasRecordPage() || !m_set.Active())
        return;
    // Sets with four fields or fewer get no generated record page.
    if (m_set.Fields().size() <= 4)
        return;
    QList<TDDField> fields;
    for (const TDDField &f : m_set.Fields())
        if (m_tags.value(f.name.toUpper()) != 99)
            fields << f;
    const int n = int(fields.size());
    auto *area = new QWidget;
    area->setObjectName(QStringLiteral("SCBArea"));
    // Centres the fields vertically in about 400 pixels at 12.5 per field, but never higher than
    // 15. Twenty fields give (400-250)/2 = 75, while forty give -50 and so start at 15.
    int top = qMax(15, int(std::nearbyint((400 - n * 12.5) / 2)));
    int left = 15;
    // Two fields fit on a line: left is 15 and then 385. After the second, left would be 755,
    // which is over 500, so top moves 25 down and left returns to 15.
    for (const TDDField &f : fields) {
        if (m_tags.value(f.name.toUpper()) == 98) {
            // At the start of a line, a tag 98 adds a 10-pixel gap. In mid-line it closes the line
            // with 35 pixels, the usual 25 plus the gap.
            top += left == 15 ? 10 : 35;
            left = 15;
        }
        auto *label = new QLabel(f.name + QLatin1Char(' '), area);
        label->setObjectName(QStringLiteral("Label") + f.name);
        label->setGeometry(left, top + 3, 110, 20);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setStyleSheet(QStringLiteral("color: maroon; font-weight: bold;"));
        label->installEventFilter(this);
        QWidget *editor = nullptr;
        // A looked-up field is chosen by its value and writes the key behind it.
        QString written = f.name;
        if (const ListQuery::Lookup *lookup = listQuery().lookupOf(f.name)) {
            editor = lookupEditor(*lookup, area);
            editor->setGeometry(left + 110, top, 250, 22);
            written = lookup->keyField;
        } else if (f.type == ColumnType::Bool) {
            editor = new QCheckBox(area);
            editor->setGeometry(left + 110, top + 3, 100, 20);
        } else {
            editor = new QLineEdit(area);
            editor->setGeometry(left + 110, top, 250, 22);
        }
        editor->setObjectName(f.name);
        bindRecordEditor(written, editor);
        left += 370;
        if (left > 500) {
            top += 25;
            left = 15;
        }
    }
    // Wide enough for two columns of 370 plus margins, and tall enough for the last line plus 60
    // pixels.
    area->resize(15 + 2 * 370 + 20, top + 60);
    SCB()->setWidget(area);
    SCB()->show();
    markRecordPage();
}

void TFStdAdo::setFieldTag(const QString &field, int tag)
{
    m_tags.insert(field.toUpper(), tag);
}

QComboBox *TFStdAdo::lookupEditor(const ListQuery::Lookup &lookup, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    // The choices are the other table's rows, shown by value, each holding its key.
    TDDSet rows(&sdm().DB(), sdm().ui());
    rows.eTableName = lookup.table;
    // Reads only the key and the result field, bracketed as column names, ordered by the shown
    // value.
    rows.eColumns = QLatin1Char('[') + lookup.lookupKey + QStringLiteral("],[")
        + lookup.resultField + QLatin1Char(']');
    rows.eOrder = lookup.resultField;
    // When the open fails, the error is shown and the combo stays empty.
    if (Status s = rows.Open(); !s) {
        showFailure(s);
    } else {
        rows.FetchAll();
        const int key = rows.FieldIndex(lookup.lookupKey);
        const int shown = rows.FieldIndex(lookup.resultField);
        for (int r = 0; r < rows.RecordCount(); ++r)
            combo->addItem(rows.value(r, shown).toString(), rows.value(r, key).toString());
    }
    // No entry is preselected, so the combo shows nothing until the binding or the user sets it.
    combo->setCurrentIndex(-1);
    return combo;
}

bool TFStdAdo::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        for (StdGrid *grid : {DBG(), RDBD(), DBD()}) {
            if (watched != grid->viewport())
                continue;
            TDDSet *set = grid->dataSet();
            // A closed or empty set leaves the loop, and the event goes on to the base filter.
            if (!set || !set->Active() || set->RecordCount() == 0)
                break;
            // Each notch the system's number of lines, down for a turn towards the user.
            const int notches = static_cast<QWheelEvent *>(event)->angleDelta().y() / 120;
            // For example, on row 10 with three lines per notch, one notch away from the user
            // gives 7, and one notch towards the user gives 13.
            const int wanted = set->RecNo() - notches * QApplication::wheelScrollLines();
            // Fetches packets until the wanted row exists or nothing more can come, then clamps
            // the target to the rows present.
            while (wanted >= set->RecordCount() && set->canFetchMore({}))
                set->fetchMore({});
            showFailure(set->MoveTo(qBound(0, wanted, set->RecordCount() - 1)));
            grid->selectRow(set->RecNo());
            // Consuming the event stops the grid's own scrolling from also running.
            return true;
        }
    }
    auto *label = qobject_cast<QLabel *>(watched);
    // Only labels placed directly on the generated record page react. The click is consumed
    // whether or not a new name was entered.
    if (label && event->type() == QEvent::MouseButtonPress
        && label->parentWidget() == SCB()->widget()) {
        // Retitles the label on screen only.
        if (const std::optional<QString> name = sdm().ui()->inputText(
                QStringLiteral("Label Adı"), QStringLiteral("Adını Giriniz"), label->text(), false))
            label->setText(*name);
        return true;
    }
    return TFStdDao::eventFilter(watched, event);
}

std::unique_ptr<OpenableForm> TFStdAdo::forTable(TFSDM &sdm, const QString &table)
{
    auto form = std::make_unique<TFStdAdo>(sdm);
    // Only the table name is set, and the rest of the form is as constructed.
    form->tDBG().eTableName = table;
    return form;
}

void TFStdAdo::FormShow()
{
    // The filter as it stands at show time becomes the base onto which the extra filter is added.
    m_baseFilter = m_set.eFilter;
    m_baseKnown = true;
    TFStdDao::FormShow();
}

void TFStdAdo::SBEkFilitreClick()
{
    SystemPasswords passwords(sdm().params(), sdm().messages());
    if (!passwords.AskPassword(QStringLiteral("Ek Filitre Şifresi")))
        return;
    const std::optional<QString> typed = sdm().ui()->inputText(
        QStringLiteral("Ek Filitreyi Giriniz"), QStringLiteral("Ek Filitre"), m_extra, false);
    // Cancelling, or entering the same condition again, changes nothing and avoids a reload. An
    // empty entry clears the extra filter.
    if (!typed || typed->trimmed() == m_extra)
        return;
    setExtraFilter(typed->trimmed());
}

void TFStdAdo::setExtraFilter(const QString &condition)
{
    m_extra = condition.trimmed();
    m_extraLabel->setText(m_extra);
    // The label is visible only while an extra condition is set.
    m_extraLabel->setVisible(!m_extra.isEmpty());
    showFailure(RefreshList());
}

Status TFStdAdo::RefreshList()
{
    // If RefreshList runs before FormShow, the base filter is captured here instead, once.
    if (!m_baseKnown) {
        m_baseFilter = m_set.eFilter;
        m_baseKnown = true;
    }
    // The condition is the password-holder's own, so it runs as written.
    QString filter = m_baseFilter.trimmed();
    if (!m_extra.isEmpty())
        filter = filter.isEmpty() ? m_extra
                                  : QLatin1Char('(') + filter + QStringLiteral(") AND (") + m_extra
                                        + QLatin1Char(')');
    // The set is closed only when the combined filter changed, so the base refresh reopens it with
    // the new condition.
    if (filter != m_set.eFilter) {
        m_set.eFilter = filter;
        m_set.Close();
    }
    // A list narrowed by the extra filter is never cut.
    const int limit = MaxRecords;
    if (!m_extra.isEmpty())
        MaxRecords = 0;
    const Status s = TFStdDao::RefreshList();
    MaxRecords = limit;
    return s;
}
