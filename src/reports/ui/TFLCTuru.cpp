/*
 * Lets the user pick one output kind from six radio buttons. Each button's group id is its
 * OutputKind value, so the checked id is the kind itself. choose builds the dialog on the stack,
 * runs it modally and reads the id only after an accept.
 */
#include "reports/ui/TFLCTuru.h"

#include "reports/ReportDestination.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFLCTuru::TFLCTuru(int outputKind, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FLCTuru"));
    setWindowTitle(QStringLiteral("Çıktı Türünü Seçiniz"));
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("Çıktı Şekli"), this);
    auto *radios = new QVBoxLayout(group);
    m_kinds = new QButtonGroup(this);
    // The order here is the order on screen and of the &1 to &6 mnemonics; the ids come from
    // OutputKind, not from the position.
    const struct
    {
        int kind;
        const char *caption;
    } kinds[] = {
        {OutputKind::TextWindow, "&1-Ekran I"},
        {OutputKind::AutomaticLayout, "&2-Ekran II"},
        {OutputKind::Excel, "&3-Excel Çıktısı"},
        {OutputKind::TextFile, "&4-Dosyaya Ekle"},
        {OutputKind::ChartOrDesign, "&5-Tasarımı Göster"},
        {OutputKind::Xml, "&6-Fast Report 3"},
    };
    for (const auto &k : kinds) {
        auto *b = new QRadioButton(QString::fromUtf8(k.caption), group);
        m_kinds->addButton(b, k.kind);
        radios->addWidget(b);
    }
    // A kind with no button here, such as -1 from an earlier cancel, falls back to the text window
    // choice, so one button is checked from the start.
    if (QAbstractButton *b = m_kinds->button(outputKind))
        b->setChecked(true);
    else
        m_kinds->button(OutputKind::TextWindow)->setChecked(true);
    layout->addWidget(group);
    auto *bar = new QHBoxLayout;
    auto *run = new QPushButton(QStringLiteral("&Raporla"), this);
    run->setObjectName(QStringLiteral("Raporla"));
    run->setDefault(true);
    auto *close = new QPushButton(QStringLiteral("&Kapat"), this);
    close->setObjectName(QStringLiteral("Kapat"));
    bar->addWidget(run);
    bar->addWidget(close);
    layout->addLayout(bar);
    connect(run, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

int TFLCTuru::outputKind() const
{
    // The group is exclusive by default and one button is checked in the constructor, so this
    // gives one of the six OutputKind values.
    return m_kinds->checkedId();
}

int TFLCTuru::choose(int current, QWidget *parent)
{
    TFLCTuru dialog(current, parent);
    // The choice is read while the dialog still exists; a reject through &Kapat or Escape gives
    // -1.
    return dialog.exec() == QDialog::Accepted ? dialog.outputKind() : -1;
}
