/*
 * Edits the report menu file at m_path as plain text in one memo. Every showing rereads the file,
 * decoded with TextCodec::decodeSiteText. "Kaydet" writes the memo as UTF-8 through QSaveFile and
 * closes the dialog only when the write succeeded.
 */
#include "reports/ui/TFRaporM.h"

#include "data/Messages.h"
#include "data/TextCodec.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

TFRaporM::TFRaporM(const QString &path, Messages &messages, QWidget *parent)
    : QDialog(parent), m_path(path), m_messages(messages)
{
    setObjectName(QStringLiteral("FRaporM"));
    setWindowTitle(QStringLiteral("Raporlar Menusu"));
    auto *layout = new QVBoxLayout(this);
    auto *panel = new QLabel(QString::fromUtf8("Rapor Menüsü"), this);
    QFont bold = panel->font();
    bold.setBold(true);
    panel->setFont(bold);
    layout->addWidget(panel);
    layout->addWidget(new QLabel(
        QString::fromUtf8("Menüdeki Rapor Adı=Tasarım Dosyasının Adı   (Maliye Listesi=FGML.QRT)"),
        this));
    MM = new QPlainTextEdit(this);
    MM->setObjectName(QStringLiteral("MM"));
    // No wrapping, so every memo line stays one line of the file.
    MM->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(MM, 1);
    auto *buttons = new QHBoxLayout;
    auto *post = new QPushButton(QStringLiteral("Kaydet"), this);
    post->setObjectName(QStringLiteral("BtnPost"));
    post->setDefault(true);
    auto *cancel = new QPushButton(QString::fromUtf8("Vazgeç"), this);
    cancel->setObjectName(QStringLiteral("BtnVazgec"));
    buttons->addStretch(1);
    buttons->addWidget(post);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(post, &QPushButton::clicked, this, [this] {
        // A failed save keeps the dialog open with the text still in the memo.
        if (save())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(520, 400);
}

void TFRaporM::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Each showing replaces the memo with the file's content; if the file cannot be opened the
    // memo keeps what it had.
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_messages.ShowInfo(m_messages.Translate(QString::fromUtf8("Konfig Dosyası Bulunamıyor"))
            + QStringLiteral(" : ") + m_path);
        return;
    }
    MM->setPlainText(TextCodec::decodeSiteText(file.readAll()));
}

bool TFRaporM::save()
{
    QSaveFile file(m_path);
    QString text = MM->toPlainText();
    // Ends the text with a newline, so "A=B" is saved as "A=B\n"; empty text is saved as an empty
    // file.
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    const QByteArray bytes = text.toUtf8();
    // A failed open, a short write or a failed commit all count as failure; without a commit
    // QSaveFile discards its temporary file and the old file stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        m_messages.ShowError(m_path + QString::fromUtf8(" kaydedilemedi: ") + file.errorString());
        return false;
    }
    return true;
}
