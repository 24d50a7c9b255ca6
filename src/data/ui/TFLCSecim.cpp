/*
 * Builds a modal check-list from caption and code pairs, ticking each line whose code is in the
 * given list, and hands back the ticked codes once the dialog is accepted. The caller runs exec()
 * and then reads checkedCodes(). "Aktar" accepts, "Kapat" rejects, and "Tümünü Seç" flips every
 * line through toggleAll().
 */
#include "data/ui/TFLCSecim.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFLCSecim::TFLCSecim(const QList<UserInterface::PickItem> &items, const QStringList &checked,
    QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FLCSecim"));
    setWindowTitle(QStringLiteral("Liste"));
    auto *column = new QVBoxLayout(this);
    column->addWidget(new QLabel(QString::fromUtf8("Listeden Seçip Aktar Tuşuna Basınız..."), this));
    CLB = new QListWidget(this);
    CLB->setObjectName(QStringLiteral("CLB"));
    for (const UserInterface::PickItem &item : items) {
        auto *row = new QListWidgetItem(item.caption, CLB);
        // The code is kept in the item's user role, so the caption shown can differ from what
        // checkedCodes() returns.
        row->setData(Qt::UserRole, item.code);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(checked.contains(item.code) ? Qt::Checked : Qt::Unchecked);
    }
    column->addWidget(CLB);
    auto *buttons = new QHBoxLayout;
    BtnTumu = new QPushButton(QString::fromUtf8("&Tümünü Seç"), this);
    BtnTumu->setObjectName(QStringLiteral("BtnTumu"));
    BtnAktar = new QPushButton(QString::fromUtf8("Seçili Olanları &Aktar"), this);
    BtnAktar->setObjectName(QStringLiteral("BtnAktar"));
    BtnAktar->setDefault(true);
    BtnKapat = new QPushButton(QStringLiteral("&Kapat"), this);
    BtnKapat->setObjectName(QStringLiteral("BtnKapat"));
    buttons->addWidget(BtnTumu);
    buttons->addStretch();
    buttons->addWidget(BtnAktar);
    buttons->addWidget(BtnKapat);
    column->addLayout(buttons);
    connect(BtnTumu, &QPushButton::clicked, this, &TFLCSecim::toggleAll);
    connect(BtnAktar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnKapat, &QPushButton::clicked, this, &QDialog::reject);
}

QStringList TFLCSecim::checkedCodes() const
{
    QStringList out;
    for (int i = 0; i < CLB->count(); ++i)
        if (CLB->item(i)->checkState() == Qt::Checked)
            out << CLB->item(i)->data(Qt::UserRole).toString();
    return out;
}

void TFLCSecim::toggleAll()
{
    // An empty list starts as not all ticked and the loops do nothing. Otherwise the scan stops at
    // the first unticked line. With three lines of which two are ticked, all ends false and every
    // line gets ticked; a second press unticks all three.
    bool all = CLB->count() > 0;
    for (int i = 0; i < CLB->count() && all; ++i)
        all = CLB->item(i)->checkState() == Qt::Checked;
    for (int i = 0; i < CLB->count(); ++i)
        CLB->item(i)->setCheckState(all ? Qt::Unchecked : Qt::Checked);
}
