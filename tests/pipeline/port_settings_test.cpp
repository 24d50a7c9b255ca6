/*
 * Checks how PortSettingsStore loads and saves serial-port settings as rows of the "İletişim"
 * section, using a fresh SQLite test database for each test. Raw rows go in through ParamStore,
 * LoadPortSettings or SavePortSettings runs, and the test compares either the PortSettings struct
 * or the exact stored rows. The load cases are table-driven. A baseline port is changed by
 * `before` and the expected port by `expect`, so each case names only the field its key touches.
 * Further tests cover the "Satır Sonu" line end read from "Genel", how PortSettings maps port
 * names and flow flags by itself, and save-then-load round trips.
 */
#include "data/ParamStore.h"
#include "pipeline/PortSettingsStore.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>

// gtest calls these printers in failure messages, so a mismatch shows readable text instead of raw
// object bytes.
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// The line end goes through PrintToString so control bytes such as "\r" print escaped; the event
// character prints as a number.
static void PrintTo(const LineEndChoice &c, std::ostream *os)
{
    *os << '{' << testing::PrintToString(c.lineEnd.toStdString()) << ", " << int(c.eventChar)
        << '}';
}

// Prints every field that the comparisons cover, so a failing EXPECT_EQ on two ports shows which
// field differs.
static void PrintTo(const PortSettings &p, std::ostream *os)
{
    *os << '{' << p.port.toStdString() << ' ' << p.baudRate << ' ' << p.dataBits << " parity "
        << p.parity << " stop " << p.stopBits << " dtr " << int(p.dtrControl) << " rts "
        << int(p.rtsControl) << " cts " << p.ctsFlow << " dsr " << p.dsrFlow << " xon "
        << p.xonXoffIn << p.xonXoffOut << '}';
}

namespace {

using LineControl = PortSettings::LineControl;
using Modify = void (*)(PortSettings &);

// Both set() and rows() use this section, so the keys written by the store and by the test meet in
// the same place.
const QString kSection = QStringLiteral("İletişim");

// Members are built in declaration order: the database t comes first because params takes its db,
// ui and home, and store takes params.
struct Settings
{
    // This is EXPECT rather than ASSERT because a constructor cannot end the test; a database that
    // failed to open shows up here first, with its error text.
    Settings() { EXPECT_TRUE(t.ok()) << t.error().toStdString(); }

    // Writes the raw text under the port section without going through the port store, so the load
    // sees exactly this value.
    void set(const char *key, const char *value)
    {
        params.WriteParam(kSection, QString::fromUtf8(key), QString::fromUtf8(value));
    }

    // The stored "İletişim" rows, key spelled as written.
    std::map<QString, QString> rows()
    {
        std::map<QString, QString> out;
        // Reads the CONFIG table itself, so the test sees every key exactly as spelled; keys that
        // differ only in letter case stay separate map entries.
        QSqlQuery q = t.exec(QStringLiteral("SELECT KEYNAME, VALUESTR FROM [CONFIG] WHERE "
                                            "SECTIONSTR=?"),
                             {kSection});
        while (q.next())
            out[q.value(0).toString()] = q.value(1).toString();
        return out;
    }

    // Each Settings owns its own database, so rows never carry over between tests or between loop
    // iterations.
    TestDatabase t{Dialect::Engine::Sqlite};
    ParamStore params{&t.db(), &t.ui(), &t.home()};
    PortSettingsStore store{&params, &t.ui()};
};

// ---- load ----

struct LoadCase
{
    const char *what;
    // The key and value are written as raw text into "İletişim" before the load.
    const char *key;
    const char *value;
    Modify before; // the port's settings before the load; null keeps the defaults
    Modify expect; // what the load changes; null changes nothing
};

// A case whose `before` sets a non-default value and whose `expect` is null shows that the key was
// rejected. For example, "9" for "Veri Biti" leaves the Data7 set beforehand, and "Yok" or "tek"
// for "Eşlik" leave the parity alone, because only the upper-case "YOK", "TEK" and "ÇİFT" are
// understood. For DTR and RTS, any code outside the listed ones falls back to Disable rather than
// keeping the old value. The XON/XOFF input key is read under both spellings.
const LoadCase kLoadCases[] = {
    {"rate 600", "Hız", "600", nullptr, [](PortSettings &p) { p.baudRate = 600; }},
    {"rate 38400", "Hız", "38400", nullptr, [](PortSettings &p) { p.baudRate = 38400; }},
    {"a rate outside the list keeps the rate", "Hız", "115200",
     [](PortSettings &p) { p.baudRate = 19200; }, nullptr},
    {"a rate that is no number keeps the rate", "Hız", "hızlı",
     [](PortSettings &p) { p.baudRate = 19200; }, nullptr},
    {"5 data bits", "Veri Biti", "5", nullptr,
     [](PortSettings &p) { p.dataBits = QSerialPort::Data5; }},
    {"7 data bits", "Veri Biti", "7", nullptr,
     [](PortSettings &p) { p.dataBits = QSerialPort::Data7; }},
    {"9 data bits keep the data bits", "Veri Biti", "9",
     [](PortSettings &p) { p.dataBits = QSerialPort::Data7; }, nullptr},
    {"YOK sets no parity", "Eşlik", "YOK",
     [](PortSettings &p) { p.parity = QSerialPort::EvenParity; },
     [](PortSettings &p) { p.parity = QSerialPort::NoParity; }},
    {"TEK sets odd", "Eşlik", "TEK", nullptr,
     [](PortSettings &p) { p.parity = QSerialPort::OddParity; }},
    {"ÇİFT sets even", "Eşlik", "ÇİFT", nullptr,
     [](PortSettings &p) { p.parity = QSerialPort::EvenParity; }},
    {"the default Yok keeps the parity", "Eşlik", "Yok",
     [](PortSettings &p) { p.parity = QSerialPort::EvenParity; }, nullptr},
    {"small letters keep the parity", "Eşlik", "tek", nullptr, nullptr},
    {"COM4", "Port", "COM4", nullptr, [](PortSettings &p) { p.port = "COM4"; }},
    {"a device path", "Port", "/dev/ttyUSB0", nullptr,
     [](PortSettings &p) { p.port = "/dev/ttyUSB0"; }},
    {"COM5 keeps the port", "Port", "COM5", nullptr, nullptr},
    {"a relative name keeps the port", "Port", "ttyS1", nullptr, nullptr},
    {"1.5 stop bits", "Durak Biti", "1.5", nullptr,
     [](PortSettings &p) { p.stopBits = QSerialPort::OneAndHalfStop; }},
    {"2 stop bits", "Durak Biti", "2", nullptr,
     [](PortSettings &p) { p.stopBits = QSerialPort::TwoStop; }},
    {"3 stop bits keep the stop bits", "Durak Biti", "3",
     [](PortSettings &p) { p.stopBits = QSerialPort::TwoStop; }, nullptr},
    {"DTR enable", "CDTR", "1", nullptr,
     [](PortSettings &p) { p.dtrControl = LineControl::Enable; }},
    {"DTR handshake", "CDTR", "2", nullptr,
     [](PortSettings &p) { p.dtrControl = LineControl::Handshake; }},
    {"DTR other disables", "CDTR", "3",
     [](PortSettings &p) { p.dtrControl = LineControl::Enable; },
     [](PortSettings &p) { p.dtrControl = LineControl::Disable; }},
    {"RTS enable", "CRTS", "1", nullptr,
     [](PortSettings &p) { p.rtsControl = LineControl::Enable; }},
    {"RTS handshake", "CRTS", "2", nullptr,
     [](PortSettings &p) { p.rtsControl = LineControl::Handshake; }},
    {"RTS toggle", "CRTS", "3", nullptr,
     [](PortSettings &p) { p.rtsControl = LineControl::Toggle; }},
    {"RTS other disables", "CRTS", "4",
     [](PortSettings &p) { p.rtsControl = LineControl::Toggle; },
     [](PortSettings &p) { p.rtsControl = LineControl::Disable; }},
    {"CTS on", "CTS", "1", nullptr, [](PortSettings &p) { p.ctsFlow = true; }},
    {"CTS other is off", "CTS", "2", [](PortSettings &p) { p.ctsFlow = true; },
     [](PortSettings &p) { p.ctsFlow = false; }},
    {"DSR on", "DSR", "1", nullptr, [](PortSettings &p) { p.dsrFlow = true; }},
    {"XON/XOFF in", "CXOnXOff", "1", nullptr, [](PortSettings &p) { p.xonXoffIn = true; }},
    {"XON/XOFF in, saved spelling", "CXonXoff", "1", nullptr,
     [](PortSettings &p) { p.xonXoffIn = true; }},
    {"XON/XOFF out", "CXOnXOffOut", "1", nullptr,
     [](PortSettings &p) { p.xonXoffOut = true; }},
};

// An empty fixture, needed only because TEST_P requires a class.
class PortSettingsLoad : public testing::TestWithParam<LoadCase>
{
};

TEST_P(PortSettingsLoad, AppliesOneKey)
{
    const LoadCase &c = GetParam();
    Settings s;
    // The rate's default "4800" would otherwise change every case's baseline.
    s.set("Hız", "2400");
    // The case's own key is written after the rate, so a "Hız" case overwrites the 2400. 2400 is
    // also the rate of a default PortSettings (defaults save as "2400"), so only the key under
    // test can make the port differ from its baseline.
    s.set(c.key, c.value);
    PortSettings port;
    if (c.before)
        c.before(port);
    // The expectation starts from the port after `before`, so any key that the load rejects must
    // leave that baseline untouched.
    PortSettings expected = port;
    if (c.expect)
        c.expect(expected);

    ASSERT_TRUE(s.store.LoadPortSettings(port));
    EXPECT_EQ(port, expected);
}

// The generator names each instance by its index, because gtest test names allow only letters,
// digits and underscores, and the `what` texts have spaces.
INSTANTIATE_TEST_SUITE_P(Keys, PortSettingsLoad, testing::ValuesIn(kLoadCases),
                         [](const auto &info) { return std::to_string(info.index); });

TEST(PortSettingsLoadDefaults, AFreshDatabaseGivesDefaultsAndTheirSummary)
{
    Settings s;
    PortSettings port;
    ASSERT_TRUE(s.store.LoadPortSettings(port));

    // A fresh database differs from a default PortSettings only in the rate, because the store's
    // own default for "Hız" is 4800 while the struct's is 2400.
    PortSettings expected;
    expected.baudRate = 4800;
    EXPECT_EQ(port, expected);
    // With no "Satır Sonu" row the line end is a single CR, and the event character is 13.
    EXPECT_EQ(s.store.LineEnd(), (LineEndChoice{"\r", 13}));
    EXPECT_EQ(s.store.pulsePriceText(), "10000");
    EXPECT_EQ(s.store.pulseLimitText(), "9999");
    // The load posts its summary to status slot 0. The text is compared character for character,
    // including its labels and its double spaces.
    EXPECT_EQ(s.t.ui().lastStatus(0),
              "COM1 4800 8 1 Yok CTDR:0 CRTS:0  CTS:0  DSR:0  CXonXOff:0  CXonOffOut:0");
    // The defaults are written back, under the load's spellings.
    const auto rows = s.rows();
    // Eleven rows means one per port key: Port, Hız, Veri Biti, Durak Biti, Eşlik, CDTR, CRTS,
    // CTS, DSR and the two XON/XOFF keys. This is the same set that a save writes.
    EXPECT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows.at("CXOnXOff"), "0");
    EXPECT_EQ(rows.at("Eşlik"), "Yok");
}

// Each stored text reaches the summary as typed, even where the load rejected it: the rate 115200
// is outside the list, "tek" is lower case, and "x" is no flag. So the summary repeats the rows,
// not the resulting port.
TEST(PortSettingsLoadDefaults, TheSummaryShowsTheStoredTextsEvenWhenNotUnderstood)
{
    Settings s;
    s.set("Port", "/dev/ttyUSB0");
    s.set("Hız", "115200");
    s.set("Veri Biti", "7");
    s.set("Durak Biti", "2");
    s.set("Eşlik", "tek");
    s.set("CDTR", "1");
    s.set("CRTS", "3");
    s.set("CTS", "1");
    s.set("CXonXoff", "1");
    s.set("CXonXoffOut", "x");
    PortSettings port;
    ASSERT_TRUE(s.store.LoadPortSettings(port));
    EXPECT_EQ(s.t.ui().lastStatus(0), "/dev/ttyUSB0 115200 7 2 tek CTDR:1 CRTS:3  CTS:1  "
                                      "DSR:0  CXonXOff:1  CXonOffOut:x");
}

// The pulse price and limit live in "Genel", are read by the same load, and come back as the
// stored text, not as parsed numbers.
TEST(PortSettingsLoadDefaults, PulsePriceAndLimitAreTheStoredTexts)
{
    Settings s;
    s.params.WriteParam("Genel", "Kontür ücreti", "50000");
    s.params.WriteParam("Genel", "Kontür limiti", "999");
    PortSettings port;
    ASSERT_TRUE(s.store.LoadPortSettings(port));
    EXPECT_EQ(s.store.pulsePriceText(), "50000");
    EXPECT_EQ(s.store.pulseLimitText(), "999");
}

// ---- line end ----

struct LineEndCase
{
    // The text stored under "Satır Sonu" in "Genel"; ok says whether the whole load should succeed
    // with it.
    const char *value;
    bool ok;
    const char *lineEnd;
    int eventChar;
};

// The names CR, LF and CRLF give those bytes, and the event character is the last byte, so CRLF
// gives 10. A whole decimal code such as 3 or 126 gives that single byte. Lower case, a space, an
// empty text, trailing letters, 256 and -1 all fail.
const LineEndCase kLineEndCases[] = {
    {"CR", true, "\r", 13},      {"LF", true, "\n", 10},    {"CRLF", true, "\r\n", 10},
    {"3", true, "\x03", 3},      {"126", true, "~", 126},   {"0", true, "", 0},
    {"cr", false, nullptr, 0},   {"CR LF", false, nullptr, 0}, {"", false, nullptr, 0},
    {"13a", false, nullptr, 0},  {"256", false, nullptr, 0}, {"-1", false, nullptr, 0},
};

class LineEndSetting : public testing::TestWithParam<LineEndCase>
{
};

TEST_P(LineEndSetting, ChoosesTheLineEndOrFailsTheLoad)
{
    const LineEndCase &c = GetParam();
    Settings s;
    s.params.WriteParam("Genel", "Satır Sonu", QString::fromUtf8(c.value));
    // Setting the rate makes a successful load visible in the port, so the failure branch can show
    // the port kept its default 2400 instead.
    s.set("Hız", "9600");
    PortSettings port;
    const Status loaded = s.store.LoadPortSettings(port);

    ASSERT_EQ(loaded.ok(), c.ok) << loaded.error().toStdString();
    if (c.ok) {
        // A code of 0 is the NUL character, not an empty line end.
        const QByteArray lineEnd = c.eventChar == 0 ? QByteArray(1, '\0') : QByteArray(c.lineEnd);
        EXPECT_EQ(s.store.LineEnd(), (LineEndChoice{lineEnd, char(c.eventChar)}));
        EXPECT_EQ(port.baudRate, 9600);
    } else {
        // The error text names the key, so the user can find the row that failed.
        EXPECT_TRUE(loaded.error().contains("Satır Sonu")) << loaded.error().toStdString();
        // A failed line end leaves the store's line end default-constructed and posts no summary,
        // as well as leaving the port alone.
        EXPECT_EQ(s.store.LineEnd(), LineEndChoice{});
        EXPECT_EQ(port, PortSettings{}) << "a failed load must not touch the port";
        EXPECT_TRUE(s.t.ui().lastStatus(0).isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Values, LineEndSetting, testing::ValuesIn(kLineEndCases),
                         [](const auto &info) { return std::to_string(info.index); });

// The load also reads "İç Hat" in section "Alanlar 2" and needs a whole number there. "beş" fails
// the entire load, names the key in the error, and leaves the port as it was.
TEST(PortSettingsLoadFailure, AnOlderModeKeyThatIsNoWholeNumberFailsTheLoad)
{
    Settings s;
    s.params.WriteParam("Alanlar 2", "İç Hat", "beş");
    s.set("Hız", "9600");
    PortSettings port;
    const Status loaded = s.store.LoadPortSettings(port);
    ASSERT_FALSE(loaded.ok());
    EXPECT_TRUE(loaded.error().contains("İç Hat")) << loaded.error().toStdString();
    EXPECT_EQ(port, PortSettings{});
}

// ---- the port itself ----

TEST(PortSettingsDevice, ComNamesMapToSerialDevicesAndPathsStay)
{
    // COM1 and COM4 become /dev/ttyS with the number minus one, giving ttyS0 and ttyS3. COM5 and
    // COM10 stay as typed, and any path is used unchanged.
    const std::pair<const char *, const char *> cases[] = {
        {"COM1", "/dev/ttyS0"}, {"COM4", "/dev/ttyS3"},   {"/dev/pts/7", "/dev/pts/7"},
        {"COM5", "COM5"},       {"COM10", "COM10"},
    };
    for (const auto &[name, device] : cases) {
        PortSettings p;
        p.port = name;
        EXPECT_EQ(p.devicePath(), device) << name;
    }
}

// QSerialPort holds only one flow-control mode. Any hardware handshake (CTS, DSR, DTR handshake or
// RTS toggle) gives HardwareControl, and it beats XON/XOFF when both are set. A plain Enable on
// DTR and RTS only drives those lines and is not flow control.
TEST(PortSettingsDevice, FlowControlKeysMapToTheNearestSetting)
{
    struct Case
    {
        const char *what;
        Modify set;
        QSerialPort::FlowControl expected;
    };
    const Case cases[] = {
        {"nothing", [](PortSettings &) {}, QSerialPort::NoFlowControl},
        {"CTS", [](PortSettings &p) { p.ctsFlow = true; }, QSerialPort::HardwareControl},
        {"DSR", [](PortSettings &p) { p.dsrFlow = true; }, QSerialPort::HardwareControl},
        {"DTR handshake", [](PortSettings &p) { p.dtrControl = LineControl::Handshake; },
         QSerialPort::HardwareControl},
        {"RTS toggle", [](PortSettings &p) { p.rtsControl = LineControl::Toggle; },
         QSerialPort::HardwareControl},
        {"DTR and RTS enabled", [](PortSettings &p) {
             p.dtrControl = LineControl::Enable;
             p.rtsControl = LineControl::Enable;
         }, QSerialPort::NoFlowControl},
        {"XON/XOFF out", [](PortSettings &p) { p.xonXoffOut = true; },
         QSerialPort::SoftwareControl},
        {"both kinds: hardware wins", [](PortSettings &p) {
             p.xonXoffIn = true;
             p.ctsFlow = true;
         }, QSerialPort::HardwareControl},
    };
    for (const Case &c : cases) {
        PortSettings p;
        c.set(p);
        EXPECT_EQ(p.flowControl(), c.expected) << c.what;
    }
}

// ---- save ----

struct SaveCase
{
    const char *what;
    Modify set;
    const char *key;
    const char *value; // null: the key is not written
};

// Values the load would reject are not written at all: 115200 is outside the rate list, and space
// parity has no stored word. COM3 and a /dev path are written but COM9 is not, just as the load
// accepts COM4 but keeps the port for COM5. Parity is written in upper case, the only form the
// load understands.
const SaveCase kSaveCases[] = {
    {"rate", [](PortSettings &p) { p.baudRate = 19200; }, "Hız", "19200"},
    {"a rate outside the list", [](PortSettings &p) { p.baudRate = 115200; }, "Hız", nullptr},
    {"data bits", [](PortSettings &p) { p.dataBits = QSerialPort::Data6; }, "Veri Biti", "6"},
    {"odd parity", [](PortSettings &p) { p.parity = QSerialPort::OddParity; }, "Eşlik", "TEK"},
    {"even parity", [](PortSettings &p) { p.parity = QSerialPort::EvenParity; }, "Eşlik",
     "ÇİFT"},
    {"space parity", [](PortSettings &p) { p.parity = QSerialPort::SpaceParity; }, "Eşlik",
     nullptr},
    {"a COM port", [](PortSettings &p) { p.port = "COM3"; }, "Port", "COM3"},
    {"a device path", [](PortSettings &p) { p.port = "/dev/ttyUSB0"; }, "Port",
     "/dev/ttyUSB0"},
    {"a port name without a path", [](PortSettings &p) { p.port = "COM9"; }, "Port", nullptr},
    {"1.5 stop bits", [](PortSettings &p) { p.stopBits = QSerialPort::OneAndHalfStop; },
     "Durak Biti", "1.5"},
    {"DTR handshake", [](PortSettings &p) { p.dtrControl = LineControl::Handshake; }, "CDTR",
     "2"},
    {"RTS toggle", [](PortSettings &p) { p.rtsControl = LineControl::Toggle; }, "CRTS", "3"},
    {"RTS enable", [](PortSettings &p) { p.rtsControl = LineControl::Enable; }, "CRTS", "1"},
    {"XON/XOFF in", [](PortSettings &p) { p.xonXoffIn = true; }, "CXonXoff", "1"},
    {"XON/XOFF out", [](PortSettings &p) { p.xonXoffOut = true; }, "CXonXoffOut", "1"},
    {"CTS", [](PortSettings &p) { p.ctsFlow = true; }, "CTS", "1"},
    {"DSR", [](PortSettings &p) { p.dsrFlow = true; }, "DSR", "1"},
};

class PortSettingsSave : public testing::TestWithParam<SaveCase>
{
};

// Each case checks only its own key. The defaults of every other field are covered by the spelling
// test below.
TEST_P(PortSettingsSave, WritesOneKey)
{
    const SaveCase &c = GetParam();
    Settings s;
    PortSettings port;
    c.set(port);
    ASSERT_TRUE(s.store.SavePortSettings(port));
    const auto rows = s.rows();
    const auto it = rows.find(QString::fromUtf8(c.key));
    if (c.value) {
        ASSERT_NE(it, rows.end()) << c.key;
        EXPECT_EQ(it->second, QString::fromUtf8(c.value));
    } else {
        EXPECT_EQ(it, rows.end()) << c.key << " written as " << it->second.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, PortSettingsSave, testing::ValuesIn(kSaveCases),
                         [](const auto &info) { return std::to_string(info.index); });

// A save writes the upper-case "YOK" and the spellings "CXonXoff" and "CXonXoffOut", unlike the
// load's "Yok" and "CXOnXOff". The whole map is compared, so any extra row would fail.
TEST(PortSettingsSaveSpelling, DefaultsAreWrittenUnderTheSavedSpellings)
{
    Settings s;
    ASSERT_TRUE(s.store.SavePortSettings(PortSettings{}));
    const std::map<QString, QString> expected = {
        {"Hız", "2400"}, {"Veri Biti", "8"}, {"Eşlik", "YOK"},      {"Port", "COM1"},
        {"Durak Biti", "1"}, {"CDTR", "0"},  {"CRTS", "0"},         {"CXonXoff", "0"},
        {"CXonXoffOut", "0"}, {"CTS", "0"},  {"DSR", "0"},
    };
    EXPECT_EQ(s.rows(), expected);
}

// The load creates the load-spelled XON/XOFF rows. The save must replace them, or two rows would
// hold one setting. The reload then proves the load reads the saved spelling.
TEST(PortSettingsSaveSpelling, SavingReplacesTheLoadSpellingInsteadOfAddingARow)
{
    Settings s;
    PortSettings port;
    ASSERT_TRUE(s.store.LoadPortSettings(port)); // creates "CXOnXOff" and "CXOnXOffOut"
    port.xonXoffIn = true;
    ASSERT_TRUE(s.store.SavePortSettings(port));

    const auto rows = s.rows();
    EXPECT_EQ(rows.count("CXOnXOff"), 0u);
    EXPECT_EQ(rows.count("CXOnXOffOut"), 0u);
    EXPECT_EQ(rows.at("CXonXoff"), "1");
    EXPECT_EQ(rows.at("CXonXoffOut"), "0");

    PortSettings again;
    ASSERT_TRUE(s.store.LoadPortSettings(again));
    EXPECT_TRUE(again.xonXoffIn);
}

// a turns on every flag and uses non-default values; b uses the remaining enum values; the third
// pass checks the plain defaults.
TEST(PortSettingsRoundTrip, WhatIsSavedLoadsBackTheSame)
{
    PortSettings a;
    a.port = "/dev/ttyUSB1";
    a.baudRate = 38400;
    a.dataBits = QSerialPort::Data7;
    a.parity = QSerialPort::EvenParity;
    a.stopBits = QSerialPort::TwoStop;
    a.dtrControl = LineControl::Enable;
    a.rtsControl = LineControl::Handshake;
    a.ctsFlow = true;
    a.dsrFlow = true;
    a.xonXoffIn = true;
    a.xonXoffOut = true;
    PortSettings b;
    b.port = "COM2";
    b.baudRate = 600;
    b.dataBits = QSerialPort::Data5;
    b.parity = QSerialPort::OddParity;
    b.stopBits = QSerialPort::OneAndHalfStop;
    b.rtsControl = LineControl::Toggle;

    for (const PortSettings &saved : {a, b, PortSettings{}}) {
        Settings s;
        ASSERT_TRUE(s.store.SavePortSettings(saved));
        // The cache is cleared so the load reads the rows the save wrote, rather than values
        // remembered from the save.
        s.params.ClearParamCache();
        PortSettings loaded;
        loaded.parity = QSerialPort::MarkParity; // "YOK" must really set none
        ASSERT_TRUE(s.store.LoadPortSettings(loaded));
        EXPECT_EQ(loaded, saved);
    }
}

} // namespace
