/*
 * Reads and writes the serial-port settings under "İletişim", mapping stored texts onto
 * PortSettings values through fixed tables of rates, parities and stop bits. LoadPortSettings
 * first checks the older field-number keys and the line-end choice, and returns their failure
 * before any port field is touched. It then keeps the pulse price and limit texts from "Genel". A
 * stored text found in no table leaves that field of the passed settings as it was, so the
 * caller's values serve as fallbacks. SavePortSettings writes the same keys back and reports
 * whether every write succeeded.
 */
#include "pipeline/PortSettingsStore.h"

#include "data/ParamStore.h"
#include "data/UserInterface.h"

#include <array>
#include <utility>

namespace {

const QString kSection = QStringLiteral("İletişim");
const QString kGeneral = QStringLiteral("Genel");

// A rate text must equal one of these numbers exactly: "9600" matches, but " 9600" does not.
constexpr std::array kRates = {600, 1200, 2400, 4800, 9600, 19200, 38400};

using LineControl = PortSettings::LineControl;

const std::array<std::pair<QSerialPort::Parity, QString>, 3> kParities = {{
    {QSerialPort::NoParity, QStringLiteral("YOK")},
    {QSerialPort::OddParity, QStringLiteral("TEK")},
    {QSerialPort::EvenParity, QStringLiteral("ÇİFT")},
}};

const std::array<std::pair<QSerialPort::StopBits, QString>, 3> kStopBits = {{
    {QSerialPort::OneStop, QStringLiteral("1")},
    {QSerialPort::OneAndHalfStop, QStringLiteral("1.5")},
    {QSerialPort::TwoStop, QStringLiteral("2")},
}};

bool isComPort(const QString &text)
{
    // Only COM1 to COM4 count, the same names devicePath maps to /dev/ttyS0 to /dev/ttyS3.
    return text.size() == 4 && text.startsWith(QLatin1String("COM")) && text[3] >= u'1'
        && text[3] <= u'4';
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

PortSettingsStore::PortSettingsStore(ParamStore *params, UserInterface *ui)
    : m_params(params), m_ui(ui)
{
}

QString PortSettingsStore::read(const char *key, const char *defaultValue)
{
    return m_params->ReadParam(kSection, QString::fromUtf8(key), QString::fromUtf8(defaultValue));
}

Status PortSettingsStore::readOlderModeKeys()
{
    // The sequence-number mode is gone, but its keys are still registered and a site whose
    // values are not whole numbers gets told so, as before.
    struct Key
    {
        const char *section;
        const char *key;
        const char *defaultValue;
    };
    static constexpr Key kFields[] = {
        {"Alanlar", "Saat", "3"},        {"Alanlar", "Tarih", "2"},
        {"Alanlar", "İç Hat", "5"},      {"Alanlar", "Dış Hat", "7"},
        {"Alanlar", "Süre", "4"},        {"Alanlar", "Kontür", "3"},
        {"Alanlar", "Santral Ek Bilgi", "0"},
        {"Alanlar 2", "Saat", "3"},      {"Alanlar 2", "Tarih", "2"},
        {"Alanlar 2", "İç Hat", "5"},    {"Alanlar 2", "Dış Hat", "7"},
        {"Alanlar 2", "Süre", "4"},      {"Alanlar 2", "Kontür", "3"},
        {"Alanlar 2", "Santral Ek Bilgi", "0"},
        {"Alanlar Komut", "Komut", "2"}, {"Alanlar Komut", "Ic Hat", "3"},
        {"Genel", "Bilgi Satırları", "1"},
    };
    // Stops at the first key whose trimmed value is not a whole number. For example, " 5 " passes
    // and "5a" fails. The values themselves are not kept.
    for (const Key &k : kFields) {
        const QString value = m_params->ReadParam(QString::fromUtf8(k.section),
                                                  QString::fromUtf8(k.key),
                                                  QString::fromUtf8(k.defaultValue));
        bool ok = false;
        value.trimmed().toInt(&ok);
        if (!ok)
            return Status::failure(QStringLiteral("\"%1\" / \"%2\" tam sayı değil: \"%3\"")
                                       .arg(QString::fromUtf8(k.section),
                                            QString::fromUtf8(k.key), value));
    }
    return {};
}

Status PortSettingsStore::LoadPortSettings(PortSettings &port)
{
    if (Status s = readOlderModeKeys(); !s)
        return s;
    m_pulsePriceText = m_params->ReadParam(kGeneral, QStringLiteral("Kontür ücreti"),
                                           QStringLiteral("10000"));
    m_pulseLimitText = m_params->ReadParam(kGeneral, QStringLiteral("Kontür limiti"),
                                           QStringLiteral("9999"));

    // A line-end choice that cannot be read fails the load with its message, before any port field
    // is set.
    Result<LineEndChoice> lineEnd = LineEndChoice::read(*m_params);
    if (!lineEnd)
        return Status::failure(lineEnd.error());
    m_lineEnd = lineEnd.value();

    const QString rate = read("Hız", "4800");
    for (int r : kRates)
        if (rate == QString::number(r))
            port.baudRate = r;

    const QString dataBits = read("Veri Biti", "8");
    // QSerialPort's DataBits values equal their bit counts (Data5 is 5, up to Data8 is 8), so the
    // number casts directly.
    for (int bits = 5; bits <= 8; ++bits)
        if (dataBits == QString::number(bits))
            port.dataBits = static_cast<QSerialPort::DataBits>(bits);

    // Exact capitals only: the default "Yok" itself leaves the parity as it was.
    const QString parity = read("Eşlik", "Yok");
    for (const auto &[value, text] : kParities)
        if (parity == text)
            port.parity = value;

    const QString portName = read("Port", "COM1");
    // Any other name, such as "COM5", keeps the port the settings already had.
    if (isComPort(portName) || portName.startsWith(u'/'))
        port.port = portName;

    const QString stopBits = read("Durak Biti", "1");
    for (const auto &[value, text] : kStopBits)
        if (stopBits == text)
            port.stopBits = value;

    const QString dtr = read("CDTR", "0");
    // Any text but "1" or "2" disables DTR, so "3", which means Toggle for RTS, is read here as
    // Disable.
    port.dtrControl = dtr == u"1"   ? LineControl::Enable
                      : dtr == u"2" ? LineControl::Handshake
                                    : LineControl::Disable;
    const QString rts = read("CRTS", "0");
    port.rtsControl = rts == u"1"   ? LineControl::Enable
                      : rts == u"2" ? LineControl::Handshake
                      : rts == u"3" ? LineControl::Toggle
                                    : LineControl::Disable;
    const QString cts = read("CTS", "0");
    port.ctsFlow = cts == u"1";
    const QString dsr = read("DSR", "0");
    port.dsrFlow = dsr == u"1";
    // Saved as "CXonXoff"/"CXonXoffOut"; the store finds either spelling.
    const QString xonXoff = read("CXOnXOff", "0");
    port.xonXoffIn = xonXoff == u"1";
    const QString xonXoffOut = read("CXOnXOffOut", "0");
    port.xonXoffOut = xonXoffOut == u"1";

    // The status line shows the texts as read, not the values applied, so an unrecognised text is
    // shown even though it was ignored.
    if (m_ui) {
        const QString sp = QStringLiteral(" ");
        m_ui->statusMessage(0, portName + sp + rate + sp + dataBits + sp + stopBits + sp + parity
                                   + " CTDR:" + dtr + " CRTS:" + rts + sp + " CTS:" + cts + sp
                                   + " DSR:" + dsr + sp + " CXonXOff:" + xonXoff + sp
                                   + " CXonOffOut:" + xonXoffOut);
    }
    return {};
}

bool PortSettingsStore::SavePortSettings(const PortSettings &port)
{
    bool ok = true;
    auto write = [&](const char *key, const QString &value) {
        // The write comes before the && so that every key is still written after an earlier
        // failure.
        ok = m_params->WriteParam(kSection, QString::fromUtf8(key), value) && ok;
    };

    // A rate outside the table, like other values with no stored text, is not written, and the
    // stored value stays.
    for (int r : kRates)
        if (port.baudRate == r)
            write("Hız", QString::number(r));
    if (port.dataBits >= QSerialPort::Data5 && port.dataBits <= QSerialPort::Data8)
        write("Veri Biti", QString::number(port.dataBits));
    for (const auto &[value, text] : kParities)
        if (port.parity == value)
            write("Eşlik", text);
    // A device path has no COM name; it is kept as it is so the next load finds it.
    if (isComPort(port.port) || port.port.startsWith(u'/'))
        write("Port", port.port);
    for (const auto &[value, text] : kStopBits)
        if (port.stopBits == value)
            write("Durak Biti", text);
    // This is the reverse of the load mapping, and a DTR Toggle, which loading never yields, is
    // written as 0.
    write("CDTR", QString::number(port.dtrControl == LineControl::Enable      ? 1
                                  : port.dtrControl == LineControl::Handshake ? 2
                                                                              : 0));
    write("CRTS", QString::number(port.rtsControl == LineControl::Enable      ? 1
                                  : port.rtsControl == LineControl::Handshake ? 2
                                  : port.rtsControl == LineControl::Toggle    ? 3
                                                                              : 0));
    write("CXonXoff", flag(port.xonXoffIn));
    write("CXonXoffOut", flag(port.xonXoffOut));
    write("CTS", flag(port.ctsFlow));
    write("DSR", flag(port.dsrFlow));
    return ok;
}
