#pragma once

#include "data/RecordChange.h"
#include "data/Result.h"
#include "data/SchemaTypes.h"
#include "data/SqlComposer.h"
#include "data/TDDField.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

class TVarneloDB;
class UserInterface;

// The dataset of every table, list and query: composes its SELECT from its properties at each
// open, holds the rows in memory with a current record, and writes inserts, changes and
// deletes back with the program's rules (allowed kinds, zero-fill, branch stamping, key
// numbering, text widths, record history). It is also the model behind table screens.
class TDDSet : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum TeFilterOption {
        foNotUseFilter = 0x1,
        foNotUseUserFilter = 0x2,
        foNotUseSubeFilter = 0x4,
    };
    Q_DECLARE_FLAGS(TeFilterOptions, TeFilterOption)

    enum UpdateKind { ukModify = 0x1, ukInsert = 0x2, ukDelete = 0x4 };
    Q_DECLARE_FLAGS(UpdateKinds, UpdateKind)

    enum State { dsInactive, dsBrowse, dsEdit, dsInsert };

    // The user's handlers. A failing before-handler stops the operation with its message.
    struct Events
    {
        std::function<Status(TDDSet &)> BeforeOpen;
        std::function<void(TDDSet &)> AfterOpen;
        std::function<void(TDDSet &)> AfterClose;
        std::function<Status(TDDSet &)> BeforeInsert;
        std::function<Status(TDDSet &)> BeforeEdit;
        std::function<Status(TDDSet &)> BeforeDelete;
        std::function<Status(TDDSet &)> BeforePost;
        std::function<void(TDDSet &)> OnNewRecord;
        std::function<void(TDDSet &)> AfterPost;
        std::function<void(TDDSet &)> AfterDelete;
    };

    explicit TDDSet(TVarneloDB *connection = nullptr, UserInterface *ui = nullptr,
                    QObject *parent = nullptr);
    ~TDDSet() override;

    QString eTableName;
    QString eFilter;  // screen filter; may hold parameters such as ":KODU"
    QString eOrder;
    QString eTop;     // row limit: a whole number, or empty
    QString eColumns; // empty: every column
    bool eNotClrCT = false;
    bool eSubeZorunlu = false;
    bool eDistinct = false;
    bool eNotSetNumFZero = false;
    // Rows read per trip when the dataset feeds a list; 0 reads every row at open. Later
    // rows come as the list scrolls or the record moves there, each trip a statement of
    // its own with LIMIT and OFFSET: no read stays open on the database between trips,
    // because an open read on the SQLite file would hold off the capture's writes. Only a
    // statement the dataset composes itself is paged, and not a DISTINCT one.
    int ePacketRecords = 0;
    QString eFilterUser;
    QString eFilterSube;
    TeFilterOptions eFilterOptions;
    UpdateKinds eAllowedUpdateKinds = UpdateKinds(ukModify | ukInsert | ukDelete);

    Events events;

    TVarneloDB *connection() const { return m_db; }
    void setConnection(TVarneloDB *db) { m_db = db; }
    UserInterface *userInterface() const { return m_ui; }

    // The statement: composed at open when empty, cleared at close unless eNotClrCT.
    const QString &commandText() const { return m_commandText; }
    void setCommandText(const QString &sql) { m_commandText = sql; }
    QString composeStatement() const;
    // What a trip of a paged list runs for `rows` rows from `offset` (rows < 0: every row
    // left); empty when the dataset is not paging.
    QString pageStatement(qint64 rows, int offset) const;
    // A value for a ":NAME" parameter of the statement; always bound, never spliced in.
    void setParam(const QString &name, const QVariant &value);
    void clearParams() { m_params.clear(); }
    const QHash<QString, QVariant> &params() const { return m_params; }

    // A field a record must not leave empty; a post that leaves it empty fails naming the
    // label, and the record stays as it is being edited.
    void setRequired(const QString &field, const QString &label, bool required = true);
    bool isRequired(const QString &field) const;

    // The declared fields, for EnsureTableColumns.
    void AddFieldDef(const ColumnDef &field) { m_fieldDefs << field; }
    const QList<ColumnDef> &FieldDefs() const { return m_fieldDefs; }

    Status Open();
    // Changes not yet posted are dropped.
    void Close();
    bool Active() const { return m_state != dsInactive; }
    State state() const { return m_state; }

    // A refused change (eAllowedUpdateKinds) is a silent abort: a failure with no message.
    static bool isSilentAbort(const Status &s) { return !s.ok() && s.error().isEmpty(); }
    Status Append();
    Status Insert(); // a new record before the current one
    Status Edit();
    Status Post();
    void Cancel();
    Status Delete();

    // The rows read so far; see ePacketRecords.
    int RecordCount() const { return int(m_rows.size()); }
    bool MoreRows() const { return m_moreRows; }
    // Reads the rows that paging has not read yet.
    Status FetchAll();
    int RecNo() const { return m_current; } // 0-based; -1 when empty
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    // Moving away from a record being edited posts it first; a failed post stays put.
    Status First();
    Status Last();
    Status Next();
    Status Prior();
    Status MoveTo(int row);

    const QList<TDDField> &Fields() const { return m_fields; }
    int FieldIndex(const QString &name) const; // -1 when there is none
    QVariant FieldByName(const QString &name) const;
    QVariant OldValue(const QString &name) const;
    // Puts a browsing dataset into edit first; the value is converted to the field's kind.
    Status SetFieldValue(const QString &name, const QVariant &value);
    QVariant value(int row, int column) const;

    QString TableNameFind() const;
    // Shows the counter's failure and gives 0 then.
    qint64 NextKeyNumber();

    // The model behind table screens.
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool canFetchMore(const QModelIndex &parent = {}) const override;
    void fetchMore(const QModelIndex &parent = {}) override;
    bool setData(const QModelIndex &index, const QVariant &value,
                 int role = Qt::EditRole) override;

private:
    Status ensureConnection();
    Status runSelect(const QString &sql, class QSqlRecord *record, QList<QVariantList> &rows);
    SqlComposer::Parts pagedParts() const;
    QString pageKey(const SqlComposer::Parts &paged) const;
    // Reads up to count more rows of a paged statement (all that are left when count < 0).
    Status fetchRows(int count);
    Status checkBrowseMode();
    Status startNewRecord(bool atEnd); // at the end, or before the current record
    void setCurrent(int row);
    void describeFields(const class QSqlRecord &record);
    void zeroFill();
    void stampBranch(bool newRecord);
    void numberKey();
    void cutTextWidths();
    QStringList keyFields() const;
    void handOver(const RecordChange &change);
    RecordChange changeOf(RecordChange::Kind kind, const QVariantList &oldValues,
                          const QVariantList &newValues) const;
    void show(const QString &text) const;

    TVarneloDB *m_db;
    UserInterface *m_ui;
    QString m_commandText;
    QHash<QString, QVariant> m_params;
    QList<ColumnDef> m_fieldDefs;
    QHash<QString, QString> m_required; // upper-case field name -> the label a refusal names

    State m_state = dsInactive;
    QList<TDDField> m_fields;
    QList<QVariantList> m_rows;
    QVariantList m_editOld; // the current row as it was before Edit or Insert
    bool m_modified = false;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;

    bool m_paged = false; // false: every row was read at open
    SqlComposer::Parts m_page; // the paged statement as it was at open
    QString m_pageKey;         // empty: pages are read whole, not their keys first
    int m_rowCap = -1;  // eTop while paging; -1: none
    int m_serverRows = 0; // the offset of the next trip
    bool m_moreRows = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TDDSet::TeFilterOptions)
Q_DECLARE_OPERATORS_FOR_FLAGS(TDDSet::UpdateKinds)

// Closes the dataset and opens it again.
Status ReopenDataSet(TDDSet &dataset);
