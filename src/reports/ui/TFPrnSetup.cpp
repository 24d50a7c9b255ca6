/*
 * Builds the screen and printer settings dialog as four groups side by side, then fills it from
 * the workstation parameters in the "Printer" section. The constructor calls load only after every
 * widget exists, because load writes into all of them. save trims and writes the values back,
 * passes the chosen output kind to the run's setter, clears the parameter cache and has an open
 * output window reload before accepting. The standard output kind is read and set through the
 * getter and setter of CurrentOutputKind, never stored as a parameter here.
 */
#include "reports/ui/TFPrnSetup.h"

#include "data/ParamStore.h"
#include "reports/ui/TFCikti.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("Printer");

// The combo boxes are editable, so the items are only suggestions and any other value can be
// typed.
QComboBox *list(QWidget *parent, const QStringList &items)
{
    auto *box = new QComboBox(parent);
    box->setEditable(true);
    box->addItems(items);
    return box;
}

// Turns numbers into their texts, for example {7, 8} into "7" and "8".
QStringList numbers(std::initializer_list<int> values)
{
    QStringList out;
    for (int v : values)
        out << QString::number(v);
    return out;
}

// Offers only monospaced fonts, while still letting any font name be typed.
QComboBox *fontList(QWidget *parent)
{
    auto *box = new QFontComboBox(parent);
    box->setFontFilters(QFontComboBox::MonospacedFonts);
    box->setEditable(true);
    return box;
}

} // namespace

TFPrnSetup::TFPrnSetup(ParamStore &params, CurrentOutputKind outputKind, QWidget *parent)
    : QDialog(parent), m_params(params), m_outputKind(std::move(outputKind))
{
    setObjectName(QStringLiteral("FPrnSetup"));
    setWindowTitle(QStringLiteral("Ekran ve Yazici Ayarlari"));
    // One size list serves both the screen font and the printed font.
    const QStringList sizes = numbers({ 7, 8, 9, 10, 11, 12, 14, 16 });

    auto *screen = new QGroupBox(QStringLiteral("Ekran Ayarlari"), this);
    auto *screenForm = new QFormLayout(screen);
    screenFontName = fontList(screen);
    screenFontSize = list(screen, sizes);
    screenForm->addRow(QStringLiteral("Font"), screenFontName);
    screenForm->addRow(QString::fromUtf8("Büyüklük"), screenFontSize);

    auto *printer = new QGroupBox(QString::fromUtf8("Windows Yazici Çiktisi"), this);
    auto *printerForm = new QFormLayout(printer);
    printLines = list(printer, numbers({ 45, 50, 55, 60, 65, 70, 75, 80, 85 }));
    printFontName = fontList(printer);
    printFontSize = list(printer, sizes);
    printerForm->addRow(QStringLiteral("Satir"), printLines);
    printerForm->addRow(QStringLiteral("Font"), printFontName);
    printerForm->addRow(QString::fromUtf8("Büyüklük"), printFontSize);

    auto *dos = new QGroupBox(QString::fromUtf8("Dos Yazici Çiktisi"), this);
    auto *dosForm = new QFormLayout(dos);
    dosLines = list(dos, numbers({ 45, 47, 50, 52, 55, 57, 60 }));
    dosCondensed = new QLineEdit(dos);
    dosBold = new QLineEdit(dos);
    dosForm->addRow(QStringLiteral("Satir"), dosLines);
    dosForm->addRow(QStringLiteral("Dar Yazi"), dosCondensed);
    dosForm->addRow(QStringLiteral("Koyu Yazi"), dosBold);

    auto *kinds = new QGroupBox(QString::fromUtf8("Standart Çikti Türü"), this);
    auto *kindsLayout = new QVBoxLayout(kinds);
    // The button ids 0 to 3 follow the captions' order and are the output kind numbers that load
    // checks and save passes on.
    outputKinds = new QButtonGroup(this);
    const char *captions[] = { "Ekran I", "Ekran II", "Excel", "Dosya" };
    for (int i = 0; i < 4; ++i) {
        auto *radio = new QRadioButton(QString::fromUtf8(captions[i]), kinds);
        outputKinds->addButton(radio, i);
        kindsLayout->addWidget(radio);
    }

    auto *buttons = new QDialogButtonBox(this);
    // "Kaydet" runs save rather than accept; save closes the dialog itself once everything is
    // written.
    connect(buttons->addButton(QStringLiteral("Kaydet"), QDialogButtonBox::AcceptRole),
        &QPushButton::clicked, this, &TFPrnSetup::save);
    buttons->addButton(QString::fromUtf8("Vazgeç"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *groups = new QHBoxLayout;
    groups->addWidget(screen);
    groups->addWidget(printer);
    groups->addWidget(dos);
    groups->addWidget(kinds);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addWidget(buttons);
    load();
}

void TFPrnSetup::load()
{
    // Each key is read with a default, for example 75 lines for the printed output.
    auto read = [&](const char *key, const char *fallback) {
        return m_params.ReadStationParam(
            kSection, QString::fromUtf8(key), QString::fromUtf8(fallback));
    };
    printLines->setCurrentText(read("Windows Çıktısında Satır Sayısı", "75"));
    printFontSize->setCurrentText(read("Windows Çıktısındaki Font Büyüklüğü", "8"));
    printFontName->setCurrentText(read("Windows Çıktısındaki Font Adı", "Courier New"));
    screenFontName->setCurrentText(read("Ekran Çıktı Font Adı", "Courier New"));
    screenFontSize->setCurrentText(read("Ekran Çıktı Font Büyüklüğü", "9"));
    dosLines->setCurrentText(read("DOS Çıktı Satır Sayısı", "55"));
    dosBold->setText(read("DOS Çıktı Koyu Yazı Komutu", "027014"));
    dosCondensed->setText(read("DOS Çıktı Dar Yazı Modu", "027015"));
    // Without a getter the kind is 0, "Ekran I".
    const int kind = m_outputKind.get ? m_outputKind.get() : 0;
    // An out-of-range kind, for example 7 or -1, checks button 3, "Dosya".
    outputKinds->button(kind >= 0 && kind <= 3 ? kind : 3)->setChecked(true);
}

void TFPrnSetup::save()
{
    // A blank value is skipped unless evenEmpty is set, so the stored value stays. The two DOS
    // command fields pass true, so they can be cleared. Values are stored trimmed, so " 75 "
    // becomes "75".
    auto write = [&](const char *key, const QString &value, bool evenEmpty = false) {
        if (evenEmpty || !value.trimmed().isEmpty())
            m_params.WriteStationParam(kSection, QString::fromUtf8(key), value.trimmed());
    };
    write("Windows Çıktısında Satır Sayısı", printLines->currentText());
    write("Windows Çıktısındaki Font Büyüklüğü", printFontSize->currentText());
    write("Windows Çıktısındaki Font Adı", printFontName->currentText());
    write("Ekran Çıktı Font Adı", screenFontName->currentText());
    write("Ekran Çıktı Font Büyüklüğü", screenFontSize->currentText());
    write("DOS Çıktı Satır Sayısı", dosLines->currentText());
    write("DOS Çıktı Koyu Yazı Komutu", dosBold->text(), true);
    write("DOS Çıktı Dar Yazı Modu", dosCondensed->text(), true);
    // For this run only: the workstation's starting kind stays as it is.
    if (m_outputKind.set && outputKinds->checkedId() >= 0)
        m_outputKind.set(outputKinds->checkedId());
    // Cleared so that reads after saving are not served values from before it.
    m_params.ClearParamCache();
    // The QPointer is null when no window was given or the window has since been destroyed.
    if (m_window)
        m_window->reloadSettings();
    accept();
}
