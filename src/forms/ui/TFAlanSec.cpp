/*
 * A modal dialog that, on its first showing, fills the source list and the sort box with a table's
 * field names. The person moves names between the two lists and reorders the chosen ones. On
 * "&Aktar", FieldChoice composes a statement from the chosen names, the table, the all-fields box
 * and the sort text. composeStatement runs the dialog and returns that statement only when it was
 * accepted. The protected constructor builds the same layout without a TFSDM, so the base FormShow
 * loads nothing; subclasses may override FormShow and OkBtnClick.
 */
#include "forms/ui/TFAlanSec.h"

#include "data/TDDSet.h"
#include "data/TFSDM.h"
#include "forms/FieldChoice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFAlanSec::TFAlanSec(TFSDM &sdm, const QString &table, QWidget *parent)
    : QDialog(parent), m_sdm(&sdm), m_table(table)
{
    buildLayout();
}

TFAlanSec::TFAlanSec(QWidget *parent) : QDialog(parent)
{
    buildLayout();
}

// The grid holds the source list in column 0, the move buttons in 1, the chosen list in 2 and the
// order buttons in 3, with titles in row 0. The object names set here are what ScreenLanguage uses
// as component names in the caption table.
void TFAlanSec::buildLayout()
{
    setObjectName(QStringLiteral("FAlanSec"));
    setWindowTitle(QStringLiteral("Alan Seçimi"));
    auto *root = new QVBoxLayout(this);
    auto *lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Alan Seçenekleri"), this), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Seçilenler"), this), 0, 2);
    SrcList = new QListWidget(this);
    SrcList->setObjectName(QStringLiteral("SrcList"));
    DstList = new QListWidget(this);
    DstList->setObjectName(QStringLiteral("DstList"));
    for (QListWidget *l : {SrcList, DstList})
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lists->addWidget(SrcList, 1, 0);
    lists->addWidget(DstList, 1, 2);

    const auto button = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        // With autoDefault off, no button becomes the dialog's default on focus, so Enter does not
        // press a move button.
        b->setAutoDefault(false);
        return b;
    };
    auto *moves = new QVBoxLayout;
    IncludeBtn = button("IncludeBtn", QStringLiteral(">"));
    IncAllBtn = button("IncAllBtn", QStringLiteral(">>"));
    ExcludeBtn = button("ExcludeBtn", QStringLiteral("<"));
    ExAllBtn = button("ExAllBtn", QStringLiteral("<<"));
    moves->addStretch();
    for (QPushButton *b : {IncludeBtn, IncAllBtn, ExcludeBtn, ExAllBtn})
        moves->addWidget(b);
    moves->addStretch();
    lists->addLayout(moves, 1, 1);

    auto *order = new QVBoxLayout;
    UpBtn = button("UpBtn", QStringLiteral("^"));
    DownBtn = button("DownBtn", QStringLiteral("v"));
    order->addStretch();
    order->addWidget(new QLabel(QStringLiteral("Sıra"), this));
    order->addWidget(UpBtn);
    order->addWidget(DownBtn);
    order->addStretch();
    lists->addLayout(order, 1, 3);
    root->addLayout(lists, 1);

    auto *sort = new QHBoxLayout;
    SortLabel = new QLabel(QStringLiteral("Sıralama"), this);
    cbSiralama = new QComboBox(this);
    cbSiralama->setObjectName(QStringLiteral("cbSiralama"));
    // Editable, so a sort text can be typed as well as picked; currentText is passed on as it
    // stands.
    cbSiralama->setEditable(true);
    Hepsi = new QCheckBox(QStringLiteral("Tüm Alanları Seç (*)"), this);
    Hepsi->setObjectName(QStringLiteral("Hepsi"));
    sort->addWidget(SortLabel);
    sort->addWidget(cbSiralama, 1);
    sort->addWidget(Hepsi);
    root->addLayout(sort);

    auto *buttons = new QHBoxLayout;
    OkBtn = button("OkBtn", QStringLiteral("&Aktar"));
    BtnVazgec = button("BtnVazgec", QStringLiteral("&Vazgeç"));
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(BtnVazgec);
    root->addLayout(buttons);
    resize(520, 420);

    connect(IncludeBtn, &QPushButton::clicked, this, &TFAlanSec::IncludeBtnClick);
    connect(IncAllBtn, &QPushButton::clicked, this, &TFAlanSec::IncAllBtnClick);
    connect(ExcludeBtn, &QPushButton::clicked, this, &TFAlanSec::ExcludeBtnClick);
    connect(ExAllBtn, &QPushButton::clicked, this, &TFAlanSec::ExAllBtnClick);
    connect(UpBtn, &QPushButton::clicked, this, &TFAlanSec::UpBtnClick);
    connect(DownBtn, &QPushButton::clicked, this, &TFAlanSec::DownBtnClick);
    connect(SrcList, &QListWidget::itemDoubleClicked, this, [this] { IncludeBtnClick(); });
    connect(DstList, &QListWidget::itemDoubleClicked, this, [this] { ExcludeBtnClick(); });
    // OkBtnClick runs before accept, so the statement is set by the time exec returns.
    connect(OkBtn, &QPushButton::clicked, this, [this] {
        OkBtnClick();
        accept();
    });
    connect(BtnVazgec, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<QString> TFAlanSec::composeStatement(TFSDM &sdm, const QString &table,
                                                   QWidget *parent)
{
    TFAlanSec dialog(sdm, table, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.statement();
}

void TFAlanSec::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Fills only once; showing the dialog again would otherwise append every field a second time.
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
    SetButtons();
}

void TFAlanSec::FormShow()
{
    if (!m_sdm)
        return;
    // The table's fields without reading a row; a table that does not open leaves the
    // lists empty.
    TDDSet q(&m_sdm->DB(), m_sdm->ui());
    q.eTableName = m_table;
    q.eFilter = QStringLiteral("1=0");
    q.eNotSetNumFZero = true;
    if (q.Open()) {
        for (const TDDField &f : q.Fields()) {
            SrcList->addItem(f.name);
            cbSiralama->addItem(f.name);
        }
    }
    // With no entry current, no sort field is chosen until the person picks or types one.
    cbSiralama->setCurrentIndex(-1);
    q.Close();
}

void TFAlanSec::OkBtnClick()
{
    m_statement = FieldChoice::composeSelect(chosen(), m_table, Hepsi->isChecked(),
                                             cbSiralama->currentText());
}

QStringList TFAlanSec::chosen() const
{
    QStringList out;
    for (int i = 0; i < DstList->count(); ++i)
        out << DstList->item(i)->text();
    return out;
}

void TFAlanSec::IncludeBtnClick() { moveSelected(SrcList, DstList, false); }
void TFAlanSec::IncAllBtnClick() { moveSelected(SrcList, DstList, true); }
void TFAlanSec::ExcludeBtnClick() { moveSelected(DstList, SrcList, false); }
void TFAlanSec::ExAllBtnClick() { moveSelected(DstList, SrcList, true); }

// i advances only past items that stay, because takeItem shifts later items down. With A, B, C and
// A and C selected: A is taken at 0 (first = 0), B moves to 0 and stays, then C is taken at 1.
// Moved items are appended to the target in their source order.
void TFAlanSec::moveSelected(QListWidget *from, QListWidget *to, bool all)
{
    int first = -1;
    for (int i = 0; i < from->count();) {
        if (all || from->item(i)->isSelected()) {
            if (first < 0)
                first = i;
            QListWidgetItem *item = from->takeItem(i);
            // Moved items arrive in the other list unselected.
            item->setSelected(false);
            to->addItem(item);
        } else {
            ++i;
        }
    }
    // The focus stays with the list that lost entries, on the entry now where the first
    // moved one was.
    from->setFocus();
    from->clearSelection();
    if (from->count() > 0) {
        // When nothing moved, first stays -1 and row 0 is chosen. Otherwise the row is clamped to
        // the last remaining entry.
        const int at = first < 0 ? 0 : qMin(first, from->count() - 1);
        from->setCurrentRow(at);
        from->item(at)->setSelected(true);
    }
    SetButtons();
}

void TFAlanSec::UpBtnClick() { moveChosen(-1); }
void TFAlanSec::DownBtnClick() { moveChosen(1); }

// Only the first selected entry moves, by one step. Leaving either end does nothing: the top entry
// with step -1 gives to = -1, and the method returns.
void TFAlanSec::moveChosen(int step)
{
    int at = -1;
    for (int i = 0; i < DstList->count() && at < 0; ++i)
        if (DstList->item(i)->isSelected())
            at = i;
    const int to = at + step;
    if (at < 0 || to < 0 || to >= DstList->count())
        return;
    QListWidgetItem *item = DstList->takeItem(at);
    DstList->insertItem(to, item);
    DstList->clearSelection();
    DstList->setCurrentRow(to);
    item->setSelected(true);
}

// Up and down are never disabled here; moveChosen ignores them when nothing can move.
void TFAlanSec::SetButtons()
{
    const bool source = SrcList->count() > 0;
    const bool chosenAny = DstList->count() > 0;
    IncludeBtn->setEnabled(source);
    IncAllBtn->setEnabled(source);
    ExcludeBtn->setEnabled(chosenAny);
    ExAllBtn->setEnabled(chosenAny);
}
