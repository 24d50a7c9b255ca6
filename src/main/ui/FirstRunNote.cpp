/*
 * Builds the note a new database shows on its first start. It is a word-wrapped, plain-text label
 * holding fixed setup steps, next to a "Tamam" button. The button only hides the frame: the note,
 * its label and button stay alive, hidden, with the window.
 */
#include "main/ui/FirstRunNote.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

FirstRunNote::FirstRunNote(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("FirstRunNote"));
    setFrameShape(QFrame::StyledPanel);
    // The selector matches only the object name set above, so the yellow background colours this
    // frame and not the label or button inside it.
    setStyleSheet(QStringLiteral("#FirstRunNote { background: #fff8d6; }"));
    auto *layout = new QHBoxLayout(this);
    m_label = new QLabel(text(), this);
    m_label->setWordWrap(true);
    // Plain text stops Qt from taking the steps for rich text, so their quotes and line breaks
    // show as written.
    m_label->setTextFormat(Qt::PlainText);
    auto *ok = new QPushButton(QStringLiteral("Tamam"), this);
    layout->addWidget(m_label, 1);
    layout->addWidget(ok, 0, Qt::AlignTop);
    connect(ok, &QPushButton::clicked, this, &QWidget::hide);
}

QString FirstRunNote::text()
{
    return QStringLiteral(
        "Yeni veritabanı hazır; ilk kullanıcı S (Supervisor) olarak sisteme girildi. "
        "Görüşmeler kaydedilmeden önce:\n"
        "1. Sistem / Kurulus / Alan Bas Son Tanımları: santralin yazdığı satırdaki alanların "
        "kolonları.\n"
        "2. Sistem / Kurulus / Iletisim Ayarlari: santralin bağlı olduğu seri port ve hızı "
        "(port bu ayardan sonra açılır).\n"
        "3. Operatör Tanımları / Fiyat Tarifesi: dış aramaların tarifesi.\n"
        "4. Sistem / Kurulus / Konfigürasyon Tablosu: \"Genel\" / \"Telefon Departman\", "
        "görüşmelerin işleneceği folyo departmanı.\n"
        "5. Sistem / Sifre Degistir: S kullanıcısının şifresi yoktur, bir şifre verin.");
}
