/*
 * Builds the manual form on the standard record form: the MANUAL table ordered by KONUNO, three
 * grid columns and record fields, and a tab page holding the METIN text and the RESIM picture.
 * Text typed while the record is in edit or insert goes straight into METIN. The detail button is
 * rewired to paste the clipboard image into RESIM as PNG, and Delete on the picture clears it.
 * showRecordValues refreshes both widgets from the current record, after every record change and
 * after every picture change.
 */
#include "reports/ui/TFManual.h"

#include "data/Messages.h"
#include "data/TFSDM.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

TFManual::TFManual(TFSDM &sdm, QWidget *parent) : TFStdAdo(sdm, parent)
{
    setObjectName(QStringLiteral("FManual"));
    setWindowTitle(QStringLiteral("Manual"));
    TDDSet &set = tDBG();
    set.eTableName = QStringLiteral("MANUAL");
    set.eOrder = QStringLiteral("KONUNO");
    addColumn(QStringLiteral("KONUNO"), QStringLiteral("Index"));
    addColumn(QStringLiteral("KONU"), QStringLiteral("Konu"), 300);
    addColumn(QStringLiteral("SAYFANO"), QStringLiteral("Sayfa"));
    addRecordField(QStringLiteral("KONUNO"), QStringLiteral("Index"));
    addRecordField(QStringLiteral("KONU"), QStringLiteral("Konu"));
    addRecordField(QStringLiteral("SAYFANO"), QStringLiteral("Sayfa"));

    auto *pages = new QTabWidget(Panel3());
    m_text = new QPlainTextEdit(pages);
    m_text->setObjectName(QStringLiteral("METIN"));
    pages->addTab(m_text, QStringLiteral("Metin"));
    auto *scroll = new QScrollArea(pages);
    m_picture = new QLabel;
    m_picture->setObjectName(QStringLiteral("RESIM"));
    // The label is at least 1400 by 1000, so the scroll area scrolls whenever its viewport is
    // smaller than that.
    m_picture->setMinimumSize(1400, 1000);
    m_picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The label must be able to take keyboard focus, or Delete never reaches eventFilter.
    m_picture->setFocusPolicy(Qt::StrongFocus);
    m_picture->installEventFilter(this);
    scroll->setWidget(m_picture);
    pages->addTab(scroll, QStringLiteral("Resim"));
    Panel3()->layout()->addWidget(pages);
    // Writes only when the record is being edited or inserted and the memo is not read-only, so
    // browsing never turns typing into a change.
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        TDDSet &set = tDBG();
        if (!m_text->isReadOnly() && set.Active()
            && (set.state() == TDDSet::dsEdit || set.state() == TDDSet::dsInsert))
            showFailure(set.SetFieldValue(QStringLiteral("METIN"), m_text->toPlainText()));
    });

    QPushButton *detail = button(QStringLiteral("BtnDetay"));
    detail->setText(QStringLiteral("Hafızadan Al"));
    // Drops every existing connection of the button's clicked signal, whatever the base form
    // connected, so the button only pastes.
    disconnect(detail, &QPushButton::clicked, nullptr, nullptr);
    connect(detail, &QPushButton::clicked, this, &TFManual::pasteImage);
}

void TFManual::pasteImage()
{
    const QImage image = QGuiApplication::clipboard()->image();
    // No image on the clipboard leaves the record as it is.
    if (image.isNull())
        return;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encodes the image as PNG into memory, the bytes that go into RESIM.
    image.save(&buffer, "PNG");
    // A record only being browsed goes into edit first, as far as the rights allow.
    if (!changeAllowed())
        return;
    // showFailure reports a field write that did not succeed.
    showFailure(tDBG().SetFieldValue(QStringLiteral("RESIM"), bytes));
    showRecordValues();
}

void TFManual::clearImage()
{
    TDDSet &set = tDBG();
    // With no active set or an empty one there is no record to clear.
    if (!set.Active() || set.RecordCount() == 0 || !changeAllowed())
        return;
    // A null QVariant empties the RESIM field.
    showFailure(set.SetFieldValue(QStringLiteral("RESIM"), QVariant()));
    showRecordValues();
}

bool TFManual::changeAllowed()
{
    const TDDSet::State state = tDBG().state();
    return state == TDDSet::dsEdit || state == TDDSet::dsInsert
        || permits(&FormRights::change);
}

void TFManual::PCChange()
{
    // The base form's handling comes first, then the widgets show the new record.
    TFStdAdo::PCChange();
    showRecordValues();
}

void TFManual::showRecordValues()
{
    TDDSet &set = tDBG();
    const bool shown = set.Active() && set.RecordCount() > 0;
    const bool editing = set.state() == TDDSet::dsEdit || set.state() == TDDSet::dsInsert;
    {
        // Blocks textChanged while loading, so the loaded text is not written back into METIN.
        const QSignalBlocker block(m_text);
        m_text->setPlainText(shown ? set.FieldByName(QStringLiteral("METIN")).toString() : QString());
        m_text->setReadOnly(!editing);
    }
    QPixmap pixmap;
    if (shown)
        pixmap.loadFromData(set.FieldByName(QStringLiteral("RESIM")).toByteArray());
    m_picture->setPixmap(pixmap);
}

bool TFManual::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_picture && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        clearImage();
        // Returning true consumes the Delete key so it goes no further.
        return true;
    }
    return TFStdAdo::eventFilter(watched, event);
}
