#pragma once

#include <QDialog>

class HomeFolder;
class Messages;
class QLabel;
class QPlainTextEdit;
class QTabWidget;

// "Help": a screen's manual text ("Help/" + the screen's component name) beside the
// user's own notes on it (the same path with "Ek"). Shown without blocking.
class TFHelp : public QDialog
{
    Q_OBJECT
public:
    TFHelp(const HomeFolder &home, Messages &messages, QWidget *parent = nullptr);

    // Loads the screen's files and shows the manual page.
    void showFor(const QString &screenName);

    QString helpPath() const;
    QPlainTextEdit *HelpText = nullptr;
    QPlainTextEdit *KullaniciText = nullptr;
    QTabWidget *pages() const { return m_pages; }

    void makeWritable(); // "Yazılabilir Yap"
    void saveBoth();     // "Kaydet"
    void closeClick();   // "&Close"

private:
    bool saveText(const QString &path, const QString &text);

    const HomeFolder &m_home;
    Messages &m_messages;
    QTabWidget *m_pages;
    QLabel *m_screen;
};
