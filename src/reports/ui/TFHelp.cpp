/*
 * Shows, edits and saves two UTF-8 text files per screen: a manual and the user's notes, both
 * under the home folder's Help folder. showFor must run first, because it stores the screen name
 * in a hidden label that helpPath reads on every later save or close. The manual opens read-only
 * until "Yazılabilir Yap" is used. "Kaydet" (also Ctrl+S, and both actions are in the right-click
 * menu) writes both files after a yes answer. Closing writes only the notes.
 */
#include "reports/ui/TFHelp.h"

#include "data/HomeFolder.h"
#include "data/Messages.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Gives an empty string when the file can't be opened, so a screen that has no files yet opens
// with blank pages.
QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

TFHelp::TFHelp(const HomeFolder &home, Messages &messages, QWidget *parent)
    : QDialog(parent, Qt::Tool), m_home(home), m_messages(messages)
{
    setObjectName(QStringLiteral("FHelp"));
    setWindowTitle(QStringLiteral("Help"));
    resize(640, 480);
    auto *layout = new QVBoxLayout(this);
    m_screen = new QLabel(this);
    m_screen->setObjectName(QStringLiteral("LHelp"));
    // The label is never shown; it only holds the current screen name for helpPath.
    m_screen->hide();
    m_pages = new QTabWidget(this);
    HelpText = new QPlainTextEdit(m_pages);
    HelpText->setObjectName(QStringLiteral("HelpText"));
    KullaniciText = new QPlainTextEdit(m_pages);
    KullaniciText->setObjectName(QStringLiteral("KullaniciText"));
    m_pages->addTab(HelpText, QStringLiteral("Manual"));
    m_pages->addTab(KullaniciText, QStringLiteral("User Notes"));
    layout->addWidget(m_pages, 1);
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("BtnClose"));
    close->setAutoDefault(false);
    layout->addWidget(close, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, &TFHelp::closeClick);

    auto *save = new QAction(QStringLiteral("Kaydet"), this);
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(save, &QAction::triggered, this, &TFHelp::saveBoth);
    auto *writable = new QAction(QStringLiteral("Yazılabilir Yap"), this);
    connect(writable, &QAction::triggered, this, &TFHelp::makeWritable);
    addAction(save);
    addAction(writable);
    // With this policy, a right-click on the dialog lists the two actions added just above.
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

QString TFHelp::helpPath() const
{
    // Asks the home folder for the Help folder before every path is built, so saves and closes
    // made later also go through this.
    m_home.ensureFolder(QStringLiteral("Help"));
    return m_home.filePath(QStringLiteral("Help/") + m_screen->text());
}

void TFHelp::showFor(const QString &screenName)
{
    m_screen->setText(screenName);
    const QString path = helpPath();
    HelpText->setPlainText(readText(path));
    // Reset on each show, so a manual made writable earlier is read-only again for the next
    // screen.
    HelpText->setReadOnly(true);
    KullaniciText->setPlainText(readText(path + QStringLiteral("Ek")));
    // The loaded text counts as unmodified, so only the user's own edits make closeClick ask.
    KullaniciText->document()->setModified(false);
    m_pages->setCurrentIndex(0);
    show();
    raise();
}

void TFHelp::makeWritable()
{
    HelpText->setReadOnly(false);
}

bool TFHelp::saveText(const QString &path, const QString &text)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old text in place.
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    return file.commit();
}

void TFHelp::saveBoth()
{
    if (!m_messages.AskYesNo(QStringLiteral("Değişiklikler Kaydedilecektir; Emin misiniz ?")))
        return;
    // Failures are ignored, as they always were: the window stays as it is.
    const QString path = helpPath();
    saveText(path, HelpText->toPlainText());
    // Only a successful notes write clears the modified flag, so after a failed one, closing still
    // asks.
    if (saveText(path + QStringLiteral("Ek"), KullaniciText->toPlainText()))
        KullaniciText->document()->setModified(false);
}

void TFHelp::closeClick()
{
    // Modified notes and a No answer keep the window open and unsaved. In every other case the
    // notes file is rewritten, even when unmodified, and the window hides. The manual is not
    // written on close.
    if (KullaniciText->document()->isModified()
        && !m_messages.AskYesNo(QStringLiteral(
            "Kullanıcı Notlarında Yaptığınız Değişiklikler Kaydedilecektir; Emin misiniz ?")))
        return;
    saveText(helpPath() + QStringLiteral("Ek"), KullaniciText->toPlainText());
    KullaniciText->document()->setModified(false);
    hide();
}
