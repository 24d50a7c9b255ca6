/*
 * Lets raw output pick a printer. match compares the installed queue names with a requested name,
 * first for an exact match and then for a name that contains it. choose falls back to a modal
 * selection dialog when nothing matches. The dialog's editable list starts on the system default
 * printer when there is one.
 */
#include "reports/ui/TFDosCikti.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

TFDosCikti::TFDosCikti(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FDosCikti"));
    setWindowTitle(QString::fromUtf8("Yazici Seçimi"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QString::fromUtf8("Lütfen &Yaziciyi Seçiniz :"), this);
    PCB = new QComboBox(this);
    // Editable, so a name or device path that is not among the queues can be typed in.
    PCB->setEditable(true);
    // The queue names are read once, when the dialog is built.
    PCB->addItems(QPrinterInfo::availablePrinterNames());
    const QString standard = QPrinterInfo::defaultPrinterName();
    if (!standard.isEmpty())
        PCB->setCurrentText(standard);
    label->setBuddy(PCB);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Ya&zdir"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QString::fromUtf8("&Vazgeç"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(label);
    layout->addWidget(PCB);
    layout->addWidget(buttons);
}

std::optional<QString> TFDosCikti::match(const QStringList &printers, const QString &requested)
{
    // An empty request never matches, so it always leads to the selection dialog.
    if (requested.isEmpty())
        return std::nullopt;
    for (const QString &p : printers)
        if (p == requested)
            return p;
    // Runs only when no name is equal. For example, with queues "Office_HP" and "HP", a request
    // for "HP" returns "HP"; with only "Office_HP", it returns "Office_HP".
    for (const QString &p : printers)
        if (p.contains(requested))
            return p;
    return std::nullopt;
}

std::optional<QString> TFDosCikti::choose(const QString &requested, QWidget *parent)
{
    if (auto found = match(QPrinterInfo::availablePrinterNames(), requested))
        return found;
    TFDosCikti dialog(parent);
    // A blank or all-space entry counts as a cancel, just like Vazgeç.
    if (dialog.exec() != QDialog::Accepted || dialog.PCB->currentText().trimmed().isEmpty())
        return std::nullopt;
    return dialog.PCB->currentText().trimmed();
}
