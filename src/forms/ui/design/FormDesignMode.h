#pragma once

#include "data/Result.h"
#include "forms/DesignedControl.h"
#include "forms/ui/design/TfrmObjectInspector.h"
#include "forms/ui/design/TfrmToolForm.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>

class FormDesigner;
class QWidget;
class TDDSet;
class TFSDM;
class TFStdDev;

// The run-time design mode of one table screen: the designer on the screen, the tool window
// with its palette, commands and component list, and the property inspector. It places new
// controls, names them, keeps the clipboard, makes new data sources and fields, and saves
// the design into FORMDETAY and FORMLAR. One screen at a time is designed; closing the tool
// window ends the mode without saving.
class FormDesignMode : public QObject
{
    Q_OBJECT
public:
    // Ends the mode on another screen first.
    static FormDesignMode *start(TFStdDev &form);
    static FormDesignMode *current();
    ~FormDesignMode() override;
    void stop();

    TFStdDev &form() const { return *m_form; }
    TFSDM &sdm() const;
    FormDesigner &designer() const { return *m_designer; }
    TfrmToolForm *toolWindow() const { return m_tool; }
    TfrmObjectInspector *inspector() const { return m_inspector; }

    // The lowest free name of the class's kind; empty when none is free.
    QString uniqueName(const QString &className) const;
    // A new control of the class at a point of the container, named, selected and listed;
    // null when no name is free (it is discarded).
    QWidget *place(const QString &className, QWidget *container, const QPoint &at);

    // "Save to file": every listed control and its children, then the window.
    Status save();
    // "Load from file": the form's saved controls that it lacks are made again.
    void loadFromFile();
    void cut();
    void copy();
    void paste();
    // The form's caption while designing.
    QString selectionDescription() const;

    // The inspector's side.
    static QStringList propertyPaths(const QWidget *control);
    QVariant property(const QWidget *control, const QString &path) const;
    // A failure leaves the control as it was and says why.
    Status setProperty(QWidget *control, const QString &path, const QVariant &value);
    // The data sources a binding may name, and the dataset behind one (null for none).
    QStringList dataSourceNames() const;
    TDDSet *dataSetOf(const QString &sourceName) const;
    // The statement on a fresh dataset of the main connection, journalled before it runs.
    Status runStatement(TDDSet &set, const QString &sql);
    // A dataset over the statement, opened, and its data source's new name.
    Result<QString> newDataSource(const QString &sql);
    // A field added to the dataset behind the source: declared and given its column.
    Status newField(const QString &sourceName, const QString &field, const QString &fieldClass);
    static const QStringList &fieldClasses();

signals:
    void ended();

private:
    explicit FormDesignMode(TFStdDev &form);
    void begin();
    void selectionChanged();
    void controlChanged(QWidget *control);
    void listControl(QWidget *control);
    void saveControl(QWidget *control, QStringList &saved, QStringList &failures);

    TFStdDev *m_form; // the mode lives inside the screen
    FormDesigner *m_designer = nullptr;
    QPointer<TfrmToolForm> m_tool;
    QPointer<TfrmObjectInspector> m_inspector;
    QString m_title;
    int m_page = 0;
    QStringList m_deleted; // designed controls deleted since the mode began
    bool m_stopping = false;
};
