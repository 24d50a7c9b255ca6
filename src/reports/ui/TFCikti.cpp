/*
 * A maximized dialog shows a report's lines in a plain text editor, with a tool strip whose
 * buttons and function keys save, load, change the screen font, print on a page printer or a raw
 * one, mail the text and open the printer settings. Every action works on the editor's current
 * text, so edits made in the window, when it is not read-only, reach the printout, the file and
 * the mail. The headings kept by setLines go only to the raw printout. Print settings come from
 * the parameter store, with lines per page and font size taken from the two edits in the group
 * box.
 */
#include "reports/ui/TFCikti.h"

#include "data/HomeFolder.h"
#include "data/Messages.h"
#include "data/OutsidePrograms.h"
#include "data/OutputFile.h"
#include "data/ParamStore.h"
#include "reports/RawPrintSettings.h"
#include "reports/RawPrinterOutput.h"
#include "reports/ui/LinePrinter.h"
#include "reports/ui/TFDosCikti.h"
#include "reports/ui/TFPrnSetup.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <QTextStream>
#include <QVBoxLayout>

namespace {

// Section under which this window writes its station parameters.
const QString kSection = QStringLiteral("Printer");

} // namespace

TFCikti::TFCikti(ParamStore &params, const HomeFolder &home, Messages &messages,
    OutsidePrograms &outside, CurrentOutputKind outputKind, bool readOnly, QWidget *parent)
    : QDialog(parent),
      m_params(params),
      m_home(home),
      m_messages(messages),
      m_outside(outside),
      m_outputKind(std::move(outputKind))
{
    setObjectName(QStringLiteral("FCikti"));
    setWindowState(Qt::WindowMaximized);
    M = new QPlainTextEdit(this);
    M->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A read-only editor still allows selecting, printing, saving and mailing; only typing is
    // blocked.
    M->setReadOnly(readOnly);
    M->setToolTip(QString::fromUtf8("Sag tus menüsü ile fontu degistirebilirsiniz."));
    // The custom context menu replaces the editor's own one and offers only the font change.
    M->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(M, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("Fontu Degistir"), this, &TFCikti::changeFont);
        menu.exec(M->mapToGlobal(at));
    });

    auto *group = new QGroupBox(QStringLiteral("Windowsta Yazdirirken"), this);
    auto *groupLayout = new QGridLayout(group);
    ESS = new QLineEdit(group);
    EFB = new QLineEdit(group);
    groupLayout->addWidget(new QLabel(QStringLiteral("Satir"), group), 0, 0);
    groupLayout->addWidget(ESS, 0, 1);
    groupLayout->addWidget(new QLabel(QStringLiteral("Font"), group), 1, 0);
    groupLayout->addWidget(EFB, 1, 1);

    m_tools = new QWidget(this);
    m_tools->installEventFilter(this);
    auto *tools = new QHBoxLayout(m_tools);
    tools->addWidget(group);
    struct Tool
    {
        const char *caption;
        Qt::Key key;
        void (TFCikti::*action)();
    };
    const Tool actions[] = {
        { "F1 : Kaydet", Qt::Key_F1, &TFCikti::save },
        { "F2 : Büyüt", Qt::Key_F2, &TFCikti::changeFont },
        { "F3 : Aç", Qt::Key_F3, &TFCikti::open },
        { "F4 : Grafik", Qt::Key_F4, &TFCikti::printPages },
        { "F5 : Text", Qt::Key_F5, &TFCikti::printRaw },
        { "F7 EMail...", Qt::Key_F7, &TFCikti::mail },
        { "F8 : Ayarlar", Qt::Key_F8, &TFCikti::settings },
        { "F9 : Kapat", Qt::Key_F9, &TFCikti::accept },
    };
    for (const Tool &t : actions) {
        auto *button = new QPushButton(QString::fromUtf8(t.caption), m_tools);
        // Without this, Enter in the line edits would press a tool button as the dialog's default.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, t.action);
        // Plain function keys only: with Alt held they belong to the window manager.
        connect(new QShortcut(QKeySequence(t.key), this), &QShortcut::activated, this, t.action);
        tools->addWidget(button);
    }
    // F6 has a shortcut but no button; it only tells the user where Excel output is chosen.
    connect(new QShortcut(QKeySequence(Qt::Key_F6), this), &QShortcut::activated, this, [this] {
        m_messages.ShowInfo(QStringLiteral("Filitreleme Ekranindayken Cikti Turu Olarak Excel "
                                           "Seciniz"));
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(M, 1);
    layout->addWidget(m_tools);
    // Fills the two edits and the editor font from the stored settings; the screen font falls back
    // to size 9 when the stored size is not above zero.
    reloadSettings();
}

void TFCikti::reloadSettings()
{
    const PrintSettings s = PrintSettings::read(m_params);
    ESS->setText(QString::number(s.linesPerPage));
    EFB->setText(QString::number(s.fontSize));
    QFont font(s.screenFontName, s.screenFontSize > 0 ? s.screenFontSize : 9);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    M->setFont(font);
}

void TFCikti::setLines(const QStringList &lines, const QString &heading1, const QString &heading2)
{
    M->setPlainText(lines.join(QLatin1Char('\n')));
    m_heading1 = heading1;
    m_heading2 = heading2;
}

QStringList TFCikti::lines() const
{
    const QString text = M->toPlainText();
    // An empty editor gives no lines rather than one empty line; otherwise each newline separates
    // two lines, so a trailing newline yields an empty last line.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

bool TFCikti::saveLines(const QString &path) const
{
    OutputFile file(path);
    if (!file.open())
        return false;
    for (const QString &line : lines())
        file.device()->write((line + QLatin1Char('\n')).toUtf8());
    return file.commit().ok();
}

bool TFCikti::loadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromUtf8(file.readAll());
    // Windows line ends become plain newlines and one trailing newline is dropped, so a file
    // written by saveLines loads back to the same lines.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    M->setPlainText(text);
    return true;
}

QString TFCikti::pageCountText() const
{
    const int count = int(lines().size());
    // Two lines of each raw page are held back from the estimate: with 62 lines per page and 150
    // lines, 150 / 60 gives 2, as integer division rounds down, and the result is 0 when the
    // setting leaves no lines.
    const int perPage = RawPrintSettings::read(m_params).linesPerPage - 2;
    const int pages = perPage > 0 ? count / perPage : 0;
    return m_messages.Translate(QStringLiteral("Satir Sayisi:")) + QString::number(count)
        + QStringLiteral("  ") + m_messages.Translate(QString::fromUtf8("Yaklaşık Sayfa Sayısı:"))
        + QString::number(pages);
}

QString TFCikti::textFolder() const
{
    return m_home.ensureFolder(QStringLiteral("Text"));
}

PrintSettings TFCikti::printSettings() const
{
    PrintSettings s = PrintSettings::read(m_params);
    // Lines per page and font size come from the group box edits, read through
    // PrintSettings::number with 75 and 9 given for the two.
    s.linesPerPage = PrintSettings::number(ESS->text(), 75);
    s.fontSize = PrintSettings::number(EFB->text(), 9);
    return s;
}

void TFCikti::save()
{
    const QString path = QFileDialog::getSaveFileName(
        this, {}, textFolder(), QStringLiteral("Text (*.txt *.TXT)"));
    if (path.isEmpty())
        return;
    // A name without an extension gets ".TXT"; only a Yes answer writes, while No and Cancel both
    // leave without saving.
    const QString file = QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".TXT") : path;
    const auto answer = m_messages.AskYesNoCancel(
        file + QLatin1Char(' ') + m_messages.Translate(QStringLiteral("Kaydedilsin mi ?")));
    if (answer == UserInterface::Answer::Yes && !saveLines(file))
        m_messages.ShowError(file + QStringLiteral(" yazılamadı"));
}

void TFCikti::changeFont()
{
    bool ok = false;
    const QFont font
        = QFontDialog::getFont(&ok, M->font(), this, {}, QFontDialog::MonospacedFonts);
    if (!ok)
        return;
    M->setFont(font);
    m_params.WriteStationParam(kSection, QString::fromUtf8("Ekran Çıktı Font Adı"), font.family());
    m_params.WriteStationParam(kSection, QString::fromUtf8("Ekran Çıktı Font Büyüklüğü"),
        QString::number(font.pointSize()));
}

void TFCikti::open()
{
    const QString path = QFileDialog::getOpenFileName(this, {}, textFolder());
    if (!path.isEmpty() && !loadFile(path))
        m_messages.ShowError(path + QStringLiteral(" okunamadı"));
}

void TFCikti::printOn(QPrinter &printer)
{
    const PrintSettings s = printSettings();
    // With the text box option the editor prints itself, without the lines-per-page layout;
    // otherwise LinePrinter lays out the pages, headings and footers.
    if (s.printTextBox) {
        printer.setDocName(QString::fromUtf8("Ekrandan Yazıcıya"));
        M->print(&printer);
        return;
    }
    LinePrinter::print(printer, lines(), s, s.linesPerPage);
}

void TFCikti::printPages()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const PrintSettings s = printSettings();
    const int width = PrintLayout::reportWidth(lines());
    // The dialog's orientation is only a starting point: a portrait page with a report wider than
    // the landscape limit offers landscape, and a landscape page with a narrower report and a font
    // under 10 offers portrait. With a limit of 80, a 120-wide report on portrait asks to turn,
    // while a width of exactly 80 asks neither way.
    if (printer.pageLayout().orientation() == QPageLayout::Portrait) {
        if (width > s.landscapeLimit
            && m_messages.AskYesNo(QString::number(width) + QStringLiteral(" : ")
                + m_messages.Translate(
                    QString::fromUtf8("Rapor genişliği çok fazla, yatay baskı yapılsın mı ?"))))
            printer.setPageOrientation(QPageLayout::Landscape);
    } else if (width < s.landscapeLimit && s.fontSize < 10
        && m_messages.AskYesNo(QString::number(width) + QStringLiteral(" : ")
            + m_messages.Translate(QString::fromUtf8(
                "Rapor genişliği dikey baskı için uygun , dikey baskı yapılsın mı ? ")))) {
        printer.setPageOrientation(QPageLayout::Portrait);
    }
    printOn(printer);
}

void TFCikti::printRaw()
{
    const std::optional<QString> printer = TFDosCikti::choose({}, this);
    if (!printer)
        return;
    // The busy state lasts until the raw print returns; the headings kept by setLines go along
    // with the lines.
    Messages::BusyScope busy(m_messages);
    if (Status s = PrintLinesRaw(
            m_home, lines(), m_heading1, m_heading2, RawPrintSettings::read(m_params), *printer);
        !s)
        m_messages.ShowError(s.error());
}

void TFCikti::mail()
{
    // The report itself goes as the message, so it reaches the reader without a file.
    m_outside.SendMail(windowTitle(), lines().join(QLatin1Char('\n')));
}

void TFCikti::settings()
{
    TFPrnSetup setup(m_params, m_outputKind, this);
    setup.setOutputWindow(this);
    setup.exec();
}

bool TFCikti::eventFilter(QObject *watched, QEvent *event)
{
    // Only double clicks on the strip's own background reach this filter, not those on its buttons
    // or edits; the line and page count is shown and the event is consumed.
    if (watched == m_tools && event->type() == QEvent::MouseButtonDblClick) {
        m_messages.ShowInfo(pageCountText());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
