#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class FormDesignMode;
class QComboBox;
class QTabBar;
class QTableWidget;

// The design mode's property inspector ("Özellikler"): the controls of the screen in a
// combo box, and the filtered properties of the selected ones under their Turkish names,
// each with an editor. Bindings offer the data sources and fields, and the new ones.
class TfrmObjectInspector : public QWidget
{
    Q_OBJECT
public:
    TfrmObjectInspector(FormDesignMode &mode, QWidget *form);

    void rebuildComponents();
    // Empty: the screen itself, which shows but cannot be changed.
    void showControls(const QList<QWidget *> &controls);
    // The values again, after a control moved.
    void refresh();

    QComboBox *cmbObjectInspector() const { return m_combo; }
    QTableWidget *cmpObjectInspector() const { return m_grid; }
    // The Turkish names shown, top to bottom.
    QStringList shownNames() const;
    // The editor of a property's value, found by its path ("DataBinding.DataField").
    QWidget *editorOf(const QString &path) const;
    // The choices a value list offers.
    QStringList choicesOf(const QString &path) const;

private:
    void build();
    QWidget *makeEditor(const QString &path);
    void commit(const QString &path, const QVariant &value);
    void chooseNewDataSource(const QString &path);
    void chooseNewField(const QString &path);

    FormDesignMode &m_mode;
    QComboBox *m_combo = nullptr;
    QTabBar *m_tabs = nullptr;
    QTableWidget *m_grid = nullptr;
    QList<QPointer<QWidget>> m_controls;
    QStringList m_paths;
    bool m_filling = false;
};
