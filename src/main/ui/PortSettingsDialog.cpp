/*
 * Edits a PortSettings value in combo boxes and check boxes. The constructor shows the given
 * settings and keeps a copy, and settings() builds its result on that copy, so fields the dialog
 * has no box for pass through unchanged. Port, speed, data and stop bits map to the serial enums
 * by their text; parity and the line controls map by item position. The dialog applies nothing
 * itself; settings() only reports what the boxes hold.
 */
#include "main/ui/PortSettingsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A caption's position is the LineControl value it stands for: the constructor picks an item by
// int(dtrControl) and settings() casts currentIndex() back, so this order must follow the enum's.
const QStringList kLineControls = {QStringLiteral("Kapalı"), QStringLiteral("Açık"),
                                   QStringLiteral("El Sıkışma"), QStringLiteral("Değişken")};

// On a box that isn't editable, a current text matching no item leaves the first item chosen, as
// addItems() selected it; on an editable box the text itself is shown.
QComboBox *combo(QWidget *parent, const QStringList &items, const QString &current,
                 bool editable = false)
{
    auto *box = new QComboBox(parent);
    box->setEditable(editable);
    box->addItems(items);
    box->setCurrentText(current);
    return box;
}

} // namespace

PortSettingsDialog::PortSettingsDialog(const PortSettings &s, QWidget *parent)
    : QDialog(parent), m_initial(s)
{
    setWindowTitle(QStringLiteral("Iletisim Ayarlari"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    // A device path ("/dev/ttyUSB0", a socat link) may be typed in place of COM1..COM4.
    m_port = combo(this, {"COM1", "COM2", "COM3", "COM4"}, s.port, true);
    m_baud = combo(this, {"110", "300", "600", "1200", "2400", "4800", "9600", "14400", "19200",
                          "38400", "57600", "115200"},
                   QString::number(s.baudRate), true);
    m_dataBits = combo(this, {"5", "6", "7", "8"}, QString::number(int(s.dataBits)));
    // Only two and one and a half stop bits have their own item; every other value shows as "1".
    m_stopBits = combo(this, {"1", "1.5", "2"},
                       s.stopBits == QSerialPort::TwoStop            ? QStringLiteral("2")
                       : s.stopBits == QSerialPort::OneAndHalfStop ? QStringLiteral("1.5")
                                                                     : QStringLiteral("1"));
    // Parities other than odd and even show as "Yok".
    m_parity = combo(this, {"Yok", "Tek", "Çift"},
                     s.parity == QSerialPort::OddParity    ? QStringLiteral("Tek")
                     : s.parity == QSerialPort::EvenParity ? QStringLiteral("Çift")
                                                           : QStringLiteral("Yok"));
    m_dtr = combo(this, kLineControls, kLineControls.at(int(s.dtrControl)));
    m_rts = combo(this, kLineControls, kLineControls.at(int(s.rtsControl)));
    form->addRow(QStringLiteral("Port"), m_port);
    form->addRow(QStringLiteral("Hız"), m_baud);
    form->addRow(QStringLiteral("Veri Bitleri"), m_dataBits);
    form->addRow(QStringLiteral("Dur Bitleri"), m_stopBits);
    form->addRow(QStringLiteral("Eşlik"), m_parity);
    form->addRow(QStringLiteral("DTR"), m_dtr);
    form->addRow(QStringLiteral("RTS"), m_rts);
    m_cts = new QCheckBox(QStringLiteral("CTS akış denetimi"), this);
    m_dsr = new QCheckBox(QStringLiteral("DSR akış denetimi"), this);
    m_xonIn = new QCheckBox(QStringLiteral("XON/XOFF giriş"), this);
    m_xonOut = new QCheckBox(QStringLiteral("XON/XOFF çıkış"), this);
    m_cts->setChecked(s.ctsFlow);
    m_dsr->setChecked(s.dsrFlow);
    m_xonIn->setChecked(s.xonXoffIn);
    m_xonOut->setChecked(s.xonXoffOut);
    for (QCheckBox *c : {m_cts, m_dsr, m_xonIn, m_xonOut})
        form->addRow(QString(), c);
    layout->addLayout(form);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Tamam"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Vazgeç"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

PortSettings PortSettingsDialog::settings() const
{
    PortSettings s = m_initial;
    // An empty or blank port keeps the port given to the constructor.
    const QString port = m_port->currentText().trimmed();
    if (!port.isEmpty())
        s.port = port;
    bool ok = false;
    // Speed text that isn't a positive whole number, such as "96OO" or "0", keeps the given speed;
    // a typed 250000 is taken as it is.
    const int baud = m_baud->currentText().toInt(&ok);
    if (ok && baud > 0)
        s.baudRate = baud;
    // The data-bit enum values equal their bit counts, so "7" becomes QSerialPort::Data7.
    s.dataBits = QSerialPort::DataBits(m_dataBits->currentText().toInt());
    const QString stop = m_stopBits->currentText();
    s.stopBits = stop == QLatin1String("2")     ? QSerialPort::TwoStop
                 : stop == QLatin1String("1.5") ? QSerialPort::OneAndHalfStop
                                                : QSerialPort::OneStop;
    const int parity = m_parity->currentIndex();
    s.parity = parity == 1   ? QSerialPort::OddParity
               : parity == 2 ? QSerialPort::EvenParity
                             : QSerialPort::NoParity;
    s.dtrControl = PortSettings::LineControl(m_dtr->currentIndex());
    s.rtsControl = PortSettings::LineControl(m_rts->currentIndex());
    s.ctsFlow = m_cts->isChecked();
    s.dsrFlow = m_dsr->isChecked();
    s.xonXoffIn = m_xonIn->isChecked();
    s.xonXoffOut = m_xonOut->isChecked();
    return s;
}
