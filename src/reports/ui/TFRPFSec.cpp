/*
 * Builds the chooser of record layouts: the titles in a list with the first one preselected, a
 * hidden label holding the list file's path, and three buttons. "Hazırla" or a double-click closes
 * with Prepare; the cancel button, Escape or closing the window ends with Cancelled. "+" leaves
 * the dialog open, runs the password callback and then hands the file's path to the notepad
 * callback.
 */
#include "reports/ui/TFRPFSec.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFRPFSec::TFRPFSec(const QStringList &titles, const QString &listFile,
    std::function<bool()> askSystemPassword, std::function<void(const QString &)> openInNotepad,
    QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FRPFSec"));
    setWindowTitle(QString::fromUtf8("Formu Seçiniz"));
    auto *column = new QVBoxLayout(this);
    LB = new QListWidget(this);
    LB->setObjectName(QStringLiteral("LB"));
    LB->addItems(titles);
    // With no titles nothing is current, and selectedTitle returns an empty string.
    if (LB->count() > 0)
        LB->setCurrentRow(0);
    column->addWidget(LB);
    LDosya = new QLabel(listFile, this);
    LDosya->setObjectName(QStringLiteral("LDosya"));
    LDosya->setVisible(false);
    auto *buttons = new QHBoxLayout;
    BtnEkle = new QPushButton(QStringLiteral("+"), this);
    BtnEkle->setObjectName(QStringLiteral("BtnEkle"));
    BtnEkle->setToolTip(QStringLiteral("Yeni Rapor Ekle"));
    BtnHazirla = new QPushButton(QString::fromUtf8("Seçili Olanı &Hazırla"), this);
    BtnHazirla->setObjectName(QStringLiteral("BtnHazirla"));
    BtnHazirla->setDefault(true);
    auto *cancel = new QPushButton(QString::fromUtf8("&Vazgeç"), this);
    cancel->setObjectName(QStringLiteral("BtnVazgec"));
    buttons->addWidget(BtnEkle);
    buttons->addStretch();
    buttons->addWidget(BtnHazirla);
    buttons->addWidget(cancel);
    column->addLayout(buttons);
    connect(BtnHazirla, &QPushButton::clicked, this, [this] { done(Prepare); });
    connect(LB, &QListWidget::itemDoubleClicked, this, [this] { done(Prepare); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(Cancelled); });
    connect(BtnEkle, &QPushButton::clicked, this, [this, askSystemPassword, openInNotepad] {
        // Without a password callback there is no check; a false answer stops before the file is
        // opened.
        if (askSystemPassword && !askSystemPassword())
            return;
        if (openInNotepad)
            openInNotepad(LDosya->text());
    });
}

QString TFRPFSec::selectedTitle() const
{
    const QListWidgetItem *item = LB->currentItem();
    return item ? item->text() : QString();
}
