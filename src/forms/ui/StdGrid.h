#pragma once

#include "forms/GridExport.h"

#include <QHash>
#include <QIdentityProxyModel>
#include <QTableView>

#include <functional>
#include <optional>

class FilterHeader;
class TDDSet;
struct TDDField;

// The list grid of table screens: a view over a dataset with a filter row in its header,
// sorting by header clicks (done on the server by the screen), multi-select rows, a text
// shown when the list is empty, column captions, and a column layout kept in a file.
class StdGrid : public QTableView
{
    Q_OBJECT
public:
    explicit StdGrid(QWidget *parent = nullptr);

    void setDataSet(TDDSet *set);
    TDDSet *dataSet() const { return m_set; }
    FilterHeader *filterHeader() const { return m_header; }

    // What a cell shows instead of its value (a password masked); nullopt shows the value.
    using DisplayText = std::function<std::optional<QString>(int row, const QString &field)>;
    void setDisplayText(DisplayText display) { m_captions->display = std::move(display); }

    // Which rows may be changed in the grid, whatever opens the editor (a key, a
    // double-click, a screen's own setting of its triggers); unset, the dataset decides.
    using EditGate = std::function<bool(int row)>;
    void setEditGate(EditGate gate) { m_captions->editGate = std::move(gate); }

    void setEmptyText(const QString &text) { m_emptyText = text; }
    const QString &emptyText() const { return m_emptyText; }
    void setCaption(const QString &field, const QString &caption);
    QString caption(const QString &field) const;
    // The dataset's field shown in a column; empty past the last one.
    QString fieldAt(int column) const;
    int columnOf(const QString &field) const;

    // The columns as the person sees them: visible ones, in their order, with captions
    // and widths.
    QList<GridColumn> shownColumns() const;
    // Shows the given fields in that order, every other one hidden; an empty list shows all.
    void showColumns(const QStringList &fields);
    // Column widths, order and visibility as an opaque text, and back.
    QString saveLayout() const;
    bool restoreLayout(const QString &layout);
    // Widens every shown column that is narrower than its title or the data in sight;
    // no column is made narrower.
    void widenToContents();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    class Captions : public QIdentityProxyModel
    {
    public:
        using QIdentityProxyModel::QIdentityProxyModel;
        QVariant headerData(int section, Qt::Orientation o, int role) const override;
        QVariant data(const QModelIndex &index, int role) const override;
        Qt::ItemFlags flags(const QModelIndex &index) const override;
        bool setData(const QModelIndex &index, const QVariant &value, int role) override;
        const TDDField *field(int column) const;
        QHash<QString, QString> captions;
        TDDSet *set = nullptr;
        DisplayText display;
        EditGate editGate;
    };

    TDDSet *m_set = nullptr;
    Captions *m_captions;
    FilterHeader *m_header;
    QString m_emptyText;
};
