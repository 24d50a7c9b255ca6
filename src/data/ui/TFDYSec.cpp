/*
 * A dialog that chooses the database the program opens at start: a SQLite file in the home DB
 * folder or a catalogue on a PostgreSQL server. Its fields start from the database ini in
 * ParamStore. The choice is written back there, and the param cache is cleared after each write to
 * the engine flag. A stacked widget holds the file page at index 0 and the server page at index 1,
 * switched by the radio buttons. The dialog is accepted only when Seç, the quick-start button or
 * company creation returns true; making a new file only adds it to the list.
 */
#include "data/ui/TFDYSec.h"

#include "data/DatabaseChoice.h"
#include "data/HomeFolder.h"
#include "data/Messages.h"
#include "data/NewDatabase.h"
#include "data/ParamStore.h"
#include "data/ServerDatabases.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// The ini section that holds the server name, login, password and chosen catalogue.
const QString kServerSection = QStringLiteral("SQL Server Params");
} // namespace

// The widgets are built first and the signals connected, then the stored values are loaded.
// Because checking a radio fires its toggled handler, choosing the server page at start can
// already query the server for its catalogues.
TFDYSec::TFDYSec(ParamStore &params, const HomeFolder &home, Messages &messages,
                 QWidget *parent)
    : QDialog(parent), m_params(params), m_home(home), m_messages(messages)
{
    setObjectName(QStringLiteral("FDYSec"));
    setWindowTitle(QStringLiteral("Database Seç"));
    resize(520, 420);
    auto *layout = new QVBoxLayout(this);

    auto *quick = new QHBoxLayout;
    auto *quickText = new QLabel(QStringLiteral("İlk kurulumda: ev klasöründe yeni bir "
                                                "veritabanı dosyası yaratılır ve program "
                                                "açılır."),
                                 this);
    quickText->setWordWrap(true);
    auto *startNew = new QPushButton(QStringLiteral("Yeni Veritabanıyla &Başla"), this);
    startNew->setObjectName(QStringLiteral("BYeniBasla"));
    // The tooltip shows where the quick-start file will be created.
    startNew->setToolTip(m_home.filePath(QStringLiteral("DB")));
    quick->addWidget(quickText, 1);
    quick->addWidget(startNew);
    layout->addLayout(quick);

    auto *kind = new QGroupBox(QStringLiteral("Aktif Database"), this);
    auto *kindLayout = new QHBoxLayout(kind);
    m_fileChoice = new QRadioButton(QStringLiteral("SQLite (Veritabanı Dosyası)"), kind);
    m_serverChoice = new QRadioButton(QStringLiteral("PostgreSQL Sunucusu"), kind);
    kindLayout->addWidget(m_fileChoice);
    kindLayout->addWidget(m_serverChoice);
    layout->addWidget(kind);

    m_pages = new QStackedWidget(this);
    auto *filePage = new QWidget(m_pages);
    auto *fileLayout = new QVBoxLayout(filePage);
    m_files = new QListWidget(filePage);
    auto *newFile = new QPushButton(QStringLiteral("Yeni Veritabanı &Dosyası"), filePage);
    fileLayout->addWidget(m_files);
    fileLayout->addWidget(newFile);
    m_pages->addWidget(filePage);

    auto *serverPage = new QWidget(m_pages);
    auto *serverLayout = new QVBoxLayout(serverPage);
    auto *form = new QFormLayout;
    m_server = new QLineEdit(serverPage);
    m_login = new QLineEdit(serverPage);
    m_password = new QLineEdit(serverPage);
    m_password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Sunucu Adı / IP"), m_server);
    form->addRow(QStringLiteral("Kullanıcı Adı"), m_login);
    form->addRow(QStringLiteral("Kullanıcı Şifresi"), m_password);
    serverLayout->addLayout(form);
    auto *serverButtons = new QHBoxLayout;
    auto *show = new QPushButton(QStringLiteral("DB &Göster"), serverPage);
    auto *company = new QPushButton(QStringLiteral("Yeni Şirket Kur"), serverPage);
    serverButtons->addWidget(show);
    serverButtons->addWidget(company);
    serverLayout->addLayout(serverButtons);
    m_catalogues = new QListWidget(serverPage);
    m_catalogues->setToolTip(QStringLiteral("Database "));
    serverLayout->addWidget(m_catalogues);
    m_pages->addWidget(serverPage);
    layout->addWidget(m_pages, 1);

    auto *bar = new QHBoxLayout;
    bar->addStretch(1);
    auto *chooseButton = new QPushButton(QStringLiteral("&Seç"), this);
    auto *cancel = new QPushButton(QStringLiteral("&Vazgeç"), this);
    chooseButton->setAutoDefault(false);
    bar->addWidget(chooseButton);
    bar->addWidget(cancel);
    layout->addLayout(bar);

    // The two radios share one group box and exclude each other, so this single handler is enough
    // to switch pages both ways.
    connect(m_fileChoice, &QRadioButton::toggled, this,
            [this](bool on) { m_pages->setCurrentIndex(on ? 0 : 1); });
    // The catalogues are fetched automatically only on the first switch and only when a server
    // name is filled in. The DB Göster button or Enter fetches them again.
    connect(m_serverChoice, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_cataloguesLoaded && !m_server->text().isEmpty())
            showCatalogues();
    });
    connect(m_server, &QLineEdit::returnPressed, this, &TFDYSec::showCatalogues);
    connect(show, &QPushButton::clicked, this, &TFDYSec::showCatalogues);
    connect(company, &QPushButton::clicked, this, [this] {
        if (createCompany())
            accept();
    });
    connect(newFile, &QPushButton::clicked, this, &TFDYSec::createFile);
    connect(startNew, &QPushButton::clicked, this, [this] {
        if (startWithNewFile())
            accept();
    });
    connect(chooseButton, &QPushButton::clicked, this, [this] {
        if (choose())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The default is "1", so an ini without this key starts on the server page.
    const bool server =
        m_params.ReadDatabaseIni(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"),
                                 QStringLiteral("1")) == QLatin1String("1");
    m_server->setText(m_params.ReadDatabaseIni(kServerSection, QStringLiteral("Server Name"), {}));
    m_login->setText(
        m_params.ReadDatabaseIni(kServerSection, QStringLiteral("Login Name"), QStringLiteral("SA")));
    // The stored value is shown as it is and written back unchanged by writeServer.
    m_password->setText(
        m_params.ReadDatabaseIni(kServerSection, QStringLiteral("Numeric Pswd Encrypted"), {}));
    fillFiles();
    (server ? m_serverChoice : m_fileChoice)->setChecked(true);
    // Needed for the server case: checking the server radio never toggles the file radio, so the
    // page would otherwise stay at index 0.
    m_pages->setCurrentIndex(server ? 1 : 0);
}

QString TFDYSec::dbFolder() const
{
    return m_home.ensureFolder(QStringLiteral("DB"));
}

// Only names accepted by isDatabaseFileName are listed, in name order. The file named in the ini
// is selected by its file name part only, compared case-insensitively; the default is
// DB/VARNELO.MDB. When nothing matches, no row is current.
void TFDYSec::fillFiles()
{
    m_files->clear();
    const QString current = QFileInfo(m_params.ReadDatabaseIni(
        QStringLiteral("Hotel"), QStringLiteral("Veri Tabanı Dosyası"),
        QStringLiteral("DB/VARNELO.MDB"))).fileName();
    const QStringList names = QDir(dbFolder()).entryList(QDir::Files, QDir::Name);
    for (const QString &name : names) {
        if (!isDatabaseFileName(name))
            continue;
        m_files->addItem(name);
        if (name.compare(current, Qt::CaseInsensitive) == 0)
            m_files->setCurrentRow(m_files->count() - 1);
    }
}

// The server name and the login are required; an empty password is allowed.
bool TFDYSec::checkServer()
{
    if (m_server->text().trimmed().isEmpty()) {
        m_messages.ShowError(QStringLiteral("Önce Server Adını Yazınız"));
        return false;
    }
    if (m_login->text().trimmed().isEmpty()) {
        m_messages.ShowError(QStringLiteral("Önce User Adını Yazınız"));
        return false;
    }
    return true;
}

// The login is trimmed, but the password is kept exactly as typed, spaces included.
static ConnectionSettings serverSettings(const QString &server, const QString &login,
                                         const QString &password)
{
    ConnectionSettings s;
    s.engine = Dialect::Engine::Postgres;
    splitHostPort(server.trimmed(), &s.host, &s.port);
    s.login = login.trimmed();
    s.password = password;
    return s;
}

bool TFDYSec::showCatalogues()
{
    if (!checkServer())
        return false;
    Messages::BusyScope busy(m_messages);
    const Result<QStringList> names = ServerDatabases::listCatalogues(
        serverSettings(m_server->text(), m_login->text(), m_password->text()));
    // On failure the earlier list and the loaded flag stay as they were.
    if (!names) {
        m_messages.ShowError(names.error());
        return false;
    }
    m_catalogues->clear();
    m_catalogues->addItems(*names);
    m_cataloguesLoaded = true;
    const QString current = m_params.ReadDatabaseIni(
        kServerSection, QStringLiteral("Database Name"), QStringLiteral("SERVER"));
    // MatchFixedString compares whole names without regard to case. The stored catalogue, "SERVER"
    // by default, is selected when present.
    const QList<QListWidgetItem *> found = m_catalogues->findItems(current, Qt::MatchFixedString);
    if (!found.isEmpty())
        m_catalogues->setCurrentItem(found.first());
    return true;
}

bool TFDYSec::confirm(const QString &name)
{
    return m_messages.AskYesNo(QStringLiteral("Açılıştaki Varsayılan Şirketi ") + name
                               + QStringLiteral(" Olarak Seçtiniz ;\r Tüm Kullanıcılar Sisteme "
                                                "Tekrar Girdiğinde Bu Şirkette Çalışacaklar ! "
                                                "\rEmin misiniz ?"));
}

void TFDYSec::writeServer()
{
    m_params.WriteDatabaseIni(kServerSection, QStringLiteral("Server Name"),
                              m_server->text().trimmed());
    m_params.WriteDatabaseIni(kServerSection, QStringLiteral("Login Name"),
                              m_login->text().trimmed());
    m_params.WriteDatabaseIni(kServerSection, QStringLiteral("Numeric Pswd Encrypted"),
                              m_password->text());
}

// Both kinds need a current selection and a Yes to the confirmation before anything is written.
// The server kind also needs catalogues that were listed in this dialog.
bool TFDYSec::choose()
{
    const bool server = m_serverChoice->isChecked();
    QString name;
    if (server) {
        if (!checkServer())
            return false;
        if (!m_cataloguesLoaded || !m_catalogues->currentItem()) {
            m_messages.ShowError(QStringLiteral("Önce Databaseleri Seçiniz"));
            return false;
        }
        name = m_catalogues->currentItem()->text();
    } else {
        if (!m_files->currentItem()) {
            m_messages.ShowError(QStringLiteral("Önce Veritabanı Dosyasını Seçiniz"));
            return false;
        }
        name = m_files->currentItem()->text();
    }
    if (!confirm(name))
        return false;
    if (!server) {
        writeFileChoice(name);
        return true;
    }
    // The engine flag, the connection fields and the catalogue are all written before the cache is
    // cleared, so later reads see the whole new choice.
    m_params.WriteDatabaseIni(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"),
                              QStringLiteral("1"));
    writeServer();
    m_params.WriteDatabaseIni(kServerSection, QStringLiteral("Database Name"), name);
    m_params.ClearParamCache();
    return true;
}

// The path is stored relative to the home folder: choosing VARNELO.db writes DB/VARNELO.db with
// the engine flag set to 0.
void TFDYSec::writeFileChoice(const QString &name)
{
    m_params.WriteDatabaseIni(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"),
                              QStringLiteral("0"));
    m_params.WriteDatabaseIni(QStringLiteral("Hotel"), QStringLiteral("Veri Tabanı Dosyası"),
                              QStringLiteral("DB/") + name);
    m_params.ClearParamCache();
}

// Returns false without a user interface or when the input is cancelled or blank. A typed "OTEL"
// becomes "OTEL.db". The new file is only selected in the list; the person must still press Seç.
bool TFDYSec::createFile()
{
    const std::optional<QString> typed = m_messages.ui()
        ? m_messages.ui()->inputText(QStringLiteral("Yeni Veritabanı"),
                                     QStringLiteral("Dosya Adını Giriniz"),
                                     QStringLiteral("VARNELO.db"), false)
        : std::nullopt;
    if (!typed || typed->trimmed().isEmpty())
        return false;
    QString name = typed->trimmed();
    if (!isDatabaseFileName(name))
        name += QStringLiteral(".db");
    // Only a plain name: the file stays inside DB/.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.startsWith(QLatin1Char('.'))) {
        m_messages.ShowError(QStringLiteral("Dosya adı klasör içeremez: ") + name);
        return false;
    }
    if (!makeFile(name))
        return false;
    fillFiles();
    const QList<QListWidgetItem *> found = m_files->findItems(name, Qt::MatchFixedString);
    if (!found.isEmpty())
        m_files->setCurrentItem(found.first());
    return true;
}

bool TFDYSec::makeFile(const QString &name)
{
    const QString path = QDir(dbFolder()).filePath(name);
    // An existing file is never overwritten.
    if (QFileInfo::exists(path)) {
        m_messages.ShowError(QStringLiteral("Bu dosya zaten var: ") + name);
        return false;
    }
    ConnectionSettings s;
    s.engine = Dialect::Engine::Sqlite;
    s.filePath = path;
    Messages::BusyScope busy(m_messages);
    if (Status st = createNewDatabase(s); !st) {
        m_messages.ShowError(st.error());
        return false;
    }
    return true;
}

bool TFDYSec::startWithNewFile()
{
    // A file already there may be another site's data: the new one takes the next free name.
    const QDir folder(dbFolder());
    QString name = QStringLiteral("VARNELO.db");
    // When VARNELO.db and VARNELO2.db exist, the loop stops at VARNELO3.db.
    for (int n = 2; QFileInfo::exists(HomeFolder::findCaseInsensitive(folder.path(), name)); ++n)
        name = QStringLiteral("VARNELO%1.db").arg(n);
    if (!makeFile(name))
        return false;
    // Unlike choose(), this path writes the choice without asking for confirmation.
    writeFileChoice(name);
    // A file of its own has no hotel system whose night audit writes the business date: the
    // program date is the workstation's.
    m_params.WriteDatabaseIni(QStringLiteral("Otel"),
                              QStringLiteral("Program Tarihi Gece Raporu Alınca Değişsin"),
                              QStringLiteral("0"));
    m_choseNewFile = true;
    return true;
}

// The server flag and connection fields are written and the cache cleared before the code is asked
// for. They stay written even when the person then cancels or the creation fails.
bool TFDYSec::createCompany()
{
    if (!checkServer())
        return false;
    if (!m_messages.AskYesNo(QStringLiteral("Yeni Şirket Kurulacaktır ; Emin misiniz")))
        return false;
    m_params.WriteDatabaseIni(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"),
                              QStringLiteral("1"));
    writeServer();
    m_params.ClearParamCache();
    const std::optional<QString> typed = m_messages.ui()
        ? m_messages.ui()->inputText(QStringLiteral("Şirket Kodunu Giriniz"),
                                     QStringLiteral("Boşluk veya Noktalama İşareti Olmamalıdır"),
                                     {}, false)
        : std::nullopt;
    if (!typed || typed->trimmed().isEmpty())
        return false;
    const QString code = typed->trimmed();
    // The code is written into the creation script, so nothing but a plain name may pass.
    if (!ServerDatabases::isPlainCompanyCode(code)) {
        m_messages.ShowError(QStringLiteral("Şirket kodu yalnız harf, rakam ve alt çizgi "
                                            "içerebilir."));
        return false;
    }
    Status st;
    {
        Messages::BusyScope busy(m_messages);
        // The catalogue is created from DB/dbscript.sql in the home folder under the checked code.
        st = ServerDatabases::createCompany(
            serverSettings(m_server->text(), m_login->text(), m_password->text()),
            m_home.filePath(QStringLiteral("DB/dbscript.sql")), code);
    }
    if (!st) {
        m_messages.ShowError(st.error());
        return false;
    }
    // The new company becomes the stored catalogue only if the person agrees. The dialog is
    // accepted either way.
    if (m_messages.AskYesNo(
            QStringLiteral("Bu şirketin tüm sistemde geçerli olmasını ister misiniz?")))
        m_params.WriteDatabaseIni(kServerSection, QStringLiteral("Database Name"), code);
    m_messages.ShowInfo(code + QStringLiteral(" Kodlu Şirket Başarıyla Yaratılmıştır."));
    return true;
}
