#pragma once

#include <QHash>
#include <QWidget>

#include <functional>

class FormDesignMode;
class QAbstractButton;
class QAction;
class QButtonGroup;
class QListWidget;
class QMenu;
class QTabWidget;

// The design mode's tool window: the command buttons, the "Standart" palette of editors,
// the list of the controls placed or designed on the screen, and its pop-up menu. Closing
// it ends the design mode.
class TfrmToolForm : public QWidget
{
    Q_OBJECT
public:
    TfrmToolForm(FormDesignMode &mode, QWidget *form);

    // A command by its button hint ("Save to file" ...).
    QAction *command(const QString &hint) const { return m_commands.value(hint); }
    QMenu *pmnMain() const { return m_menu; }
    QAbstractButton *paletteButton(const QString &className) const;
    QListWidget *cmpList() const { return m_list; }

    void addComponent(QWidget *control);
    void renameComponent(QWidget *control);
    QList<QWidget *> components() const;
    void resetPalette();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QAction *addCommand(const QString &hint, const QString &text, std::function<void()> run);
    void buildPalette();
    void buildMenu();
    void lock(bool on);

    FormDesignMode &m_mode;
    QHash<QString, QAction *> m_commands;
    QTabWidget *m_pages = nullptr;
    QButtonGroup *m_palette = nullptr;
    QListWidget *m_list = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_lock = nullptr;
};
