#pragma once

#include <QDialog>

class QPushButton;

class HomeFolder;
class Messages;
class ParamStore;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QStackedWidget;

// The database choice ("Database Seç"): a SQLite file of the home folder's "DB/" or a
// database on a PostgreSQL server, written to Database.ini; also makes a new file or a new
// company on the server. The opener reconnects after an accepted choice.
class TFDYSec : public QDialog
{
    Q_OBJECT
public:
    TFDYSec(ParamStore &params, const HomeFolder &home, Messages &messages,
            QWidget *parent = nullptr);

    QRadioButton *fileChoice() const { return m_fileChoice; }
    QRadioButton *serverChoice() const { return m_serverChoice; }
    QListWidget *files() const { return m_files; }
    QListWidget *catalogues() const { return m_catalogues; }
    QLineEdit *serverEdit() const { return m_server; }
    QLineEdit *loginEdit() const { return m_login; }
    QLineEdit *passwordEdit() const { return m_password; }

    void fillFiles();
    // "DB &Göster"
    bool showCatalogues();
    // "&Seç": writes the choice after the question; true when it was confirmed.
    bool choose();
    // The file page's "Yeni Veritabanı Dosyası".
    bool createFile();
    // "Yeni Şirket Kur".
    bool createCompany();
    // One click on a new installation: a new database file in the home folder's DB/, chosen
    // for every later start without the question; true when it was made.
    bool startWithNewFile();
    // The accepted choice is a database file this dialog made a moment ago.
    bool choseNewFile() const { return m_choseNewFile; }

private:
    bool checkServer();
    QString dbFolder() const;
    bool confirm(const QString &name);
    void writeServer();
    void writeFileChoice(const QString &name);
    bool makeFile(const QString &name);

    ParamStore &m_params;
    const HomeFolder &m_home;
    Messages &m_messages;
    QRadioButton *m_fileChoice;
    QRadioButton *m_serverChoice;
    QStackedWidget *m_pages;
    QListWidget *m_files;
    QLineEdit *m_server;
    QLineEdit *m_login;
    QLineEdit *m_password;
    QListWidget *m_catalogues;
    bool m_cataloguesLoaded = false;
    bool m_choseNewFile = false;
};
