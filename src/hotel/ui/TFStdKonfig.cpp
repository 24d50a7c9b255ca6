/*
 * Edits one workstation file as plain text in a maximized dialog with a single tab. Each time the
 * dialog is shown, load refills the editor from the file. The post button's inherited handlers are
 * removed and replaced, so a click writes the text through save and closes the dialog only when
 * that write succeeds. A failure is reported through the UserInterface when one was given.
 */
#include "hotel/ui/TFStdKonfig.h"

#include "data/TextCodec.h"
#include "data/UserInterface.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QVBoxLayout>

TFStdKonfig::TFStdKonfig(QString filePath, UserInterface *ui, QWidget *parent)
    : TFSimple(QStringLiteral("Çalisma Parametreleri"), parent),
      m_filePath(std::move(filePath)),
      m_ui(ui)
{
    setObjectName(QStringLiteral("FStdKonfig"));
    setWindowState(Qt::WindowMaximized);
    auto *pages = new QTabWidget(content());
    auto *page = new QWidget(pages);
    auto *layout = new QVBoxLayout(page);
    m_editor = new QPlainTextEdit(page);
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    markDataAware(m_editor);
    layout->addWidget(m_editor);
    pages->addTab(page, QStringLiteral("Kullanici Ayarlari"));
    contentLayout()->addWidget(pages);
    // The file is replaced only when the user saves; a failed write keeps the dialog open.
    disconnect(postButton(), nullptr, this, nullptr);
    connect(postButton(), &QPushButton::clicked, this, [this] {
        if (save())
            accept();
    });
}

void TFStdKonfig::showEvent(QShowEvent *event)
{
    TFSimple::showEvent(event);
    // Loading on every show discards edits left unsaved from an earlier showing, so the editor
    // starts from the file on disk.
    load();
}

void TFStdKonfig::load()
{
    // A missing or unreadable file leaves the box empty without a message.
    QFile file(m_filePath);
    if (file.open(QIODevice::ReadOnly))
        m_editor->setPlainText(TextCodec::decodeSiteText(file.readAll()));
    else
        m_editor->clear();
}

bool TFStdKonfig::save()
{
    QSaveFile file(m_filePath);
    if (file.open(QIODevice::WriteOnly)) {
        // Saving always writes UTF-8, whatever encoding the text was read in.
        file.write(m_editor->toPlainText().toUtf8());
        // QSaveFile writes to a temporary file, and commit puts it in place of the target; if any
        // step fails, the old file is left whole.
        if (file.commit())
            return true;
    }
    if (m_ui)
        m_ui->showError(QStringLiteral("%1 yazılamadı: %2").arg(m_filePath, file.errorString()));
    return false;
}
