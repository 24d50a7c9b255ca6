// TDDSet: changing rows and writing them back, and the model's editing side.
#include "data/TDDSet.h"

#include "data/FieldValue.h"
#include "data/KeyCounter.h"
#include "data/RowWriter.h"
#include "data/Schema.h"
#include "data/TVarneloDB.h"
#include "data/UserInterface.h"

namespace {

const QString kClosed = QStringLiteral("Veri kümesi kapalı");

} // namespace

// Failures from the counter, branch stamping and record history go through here: to the user
// interface when there is one, otherwise to Qt's warning log.
void TDDSet::show(const QString &text) const
{
    if (m_ui)
        m_ui->showError(text);
    else
        qWarning("%s", qPrintable(text));
}

Status TDDSet::Append()
{
    return startNewRecord(true);
}

Status TDDSet::Insert()
{
    return startNewRecord(false);
}

// Shared start of Append and Insert. A pending edit is posted first by checkBrowseMode; the
// permission and BeforeInsert checks run before the model hears of any row, and the key and branch
// are filled only after OnNewRecord has run.
Status TDDSet::startNewRecord(bool atEnd)
{
    if (!Active())
        return Status::failure(kClosed);
    if (Status s = checkBrowseMode(); !s)
        return s;
    // The empty message marks a silent abort (see isSilentAbort), so callers can refuse without
    // telling the user.
    if (!eAllowedUpdateKinds.testFlag(ukInsert))
        return Status::failure(QString());
    // With 5 rows and the current row at 2, Append puts the new row at 5, while Insert puts it at
    // 2 and pushes the old row 2 to 3. Insert on an empty dataset uses 0.
    const int at = atEnd ? int(m_rows.size()) : (m_current < 0 ? 0 : m_current);
    if (events.BeforeInsert)
        if (Status s = events.BeforeInsert(*this); !s)
            return s;
    beginInsertRows({}, at, at);
    // The new row and its snapshot hold one null per field, so Post sees every old value as empty.
    m_rows.insert(at, QVariantList(m_fields.size()));
    endInsertRows();
    m_current = at;
    m_bof = m_eof = false;
    m_editOld = QVariantList(m_fields.size());
    m_state = dsInsert;
    if (events.OnNewRecord)
        events.OnNewRecord(*this);
    numberKey();
    stampBranch(true);
    // Values set while a record starts do not make it worth writing on their own.
    m_modified = false;
    return {};
}

Status TDDSet::Edit()
{
    if (!Active())
        return Status::failure(kClosed);
    // No new snapshot is taken, so the old values stay as they were when editing began.
    if (m_state == dsEdit || m_state == dsInsert)
        return {};
    // Editing an empty dataset starts a new record, which depends on ukInsert rather than
    // ukModify.
    if (m_rows.isEmpty())
        return Append();
    if (!eAllowedUpdateKinds.testFlag(ukModify))
        return Status::failure(QString());
    if (events.BeforeEdit)
        if (Status s = events.BeforeEdit(*this); !s)
            return s;
    // Cancel restores this snapshot, and Post writes it as the old values and records it in the
    // history.
    m_editOld = m_rows.at(m_current);
    m_state = dsEdit;
    m_modified = false;
    return {};
}

// A new record is removed from the rows and the model; an edit gets its snapshot back. In any
// other state there is nothing to undo and the state is left as it is.
void TDDSet::Cancel()
{
    if (m_state == dsInsert) {
        beginRemoveRows({}, m_current, m_current);
        m_rows.removeAt(m_current);
        endRemoveRows();
        // setCurrent is given the same index, which now holds the row after the removed one; Eof
        // and Bof are both true only when no rows remain.
        setCurrent(m_current);
        m_eof = m_bof = m_rows.isEmpty();
    } else if (m_state == dsEdit) {
        m_rows[m_current] = m_editOld;
        emit dataChanged(index(m_current, 0), index(m_current, int(m_fields.size()) - 1));
    } else {
        return;
    }
    m_state = dsBrowse;
    m_editOld.clear();
    m_modified = false;
}

// Outside edit or insert there is nothing to write and success is returned. Any failing step
// leaves the dataset in edit or insert, keeping values already filled in by zero-fill and branch
// stamping.
Status TDDSet::Post()
{
    if (m_state != dsEdit && m_state != dsInsert)
        return {};
    if (!eNotSetNumFZero)
        zeroFill();
    if (Status s = ensureConnection(); !s)
        return s;
    stampBranch(false);
    // BeforePost runs before the required-field check, so a handler can still fill a required
    // field.
    if (events.BeforePost)
        if (Status s = events.BeforePost(*this); !s)
            return s;
    // After setRequired("kodu", "Code"), a KODU of "  " fails naming Code; required fields that
    // are not in this result are skipped.
    for (auto it = m_required.cbegin(); it != m_required.cend(); ++it) {
        const int i = FieldIndex(it.key());
        const QVariant v = i < 0 ? QVariant() : m_rows.at(m_current).at(i);
        if (i >= 0 && (v.isNull() || v.toString().trimmed().isEmpty()))
            return Status::failure(QStringLiteral("'%1' alanına bir değer girilmelidir").arg(it.value()));
    }
    cutTextWidths();

    RowWriter::Row row;
    row.table = TableNameFind();
    row.keyFields = keyFields();
    QList<int> columns;
    // Only columns of the table itself are written; columns keeps their indexes so an assigned
    // identity can be put back in the row.
    for (int i = 0; i < m_fields.size(); ++i) {
        if (!m_fields.at(i).inTable)
            continue;
        columns << i;
        row.fields << m_fields.at(i);
        row.oldValues << m_editOld.at(i);
        row.newValues << m_rows.at(m_current).at(i);
    }
    if (columns.isEmpty())
        return Status::failure(QStringLiteral("Bu liste bir tabloya yazılamaz: ") + row.table);

    const bool inserting = m_state == dsInsert;
    if (inserting) {
        Result<QVariant> given = RowWriter::insert(*m_db, row);
        if (!given)
            return Status::failure(given.error());
        // The value the database assigned goes into every identity column of the row.
        for (int i : columns)
            if (m_fields.at(i).type == ColumnType::Identity && !given.value().isNull())
                m_rows[m_current][i] = FieldValue::fromDatabase(given.value(),
                                                               ColumnType::Identity);
    } else if (Status s = RowWriter::update(*m_db, row); !s) {
        return s;
    }

    // The change is built after the identity is filled in, so a new record's history carries its
    // assigned key.
    const RecordChange change =
        changeOf(inserting ? RecordChange::Kind::Insert : RecordChange::Kind::Edit, m_editOld,
                 m_rows.at(m_current));
    // The dataset is back in browse before handOver and AfterPost run, so a handler can start a
    // new edit.
    m_state = dsBrowse;
    m_editOld.clear();
    m_modified = false;
    emit dataChanged(index(m_current, 0), index(m_current, int(m_fields.size()) - 1));
    handOver(change);
    if (events.AfterPost)
        events.AfterPost(*this);
    return {};
}

Status TDDSet::Delete()
{
    if (!Active())
        return Status::failure(kClosed);
    // An unposted new record is only dropped: nothing reaches the database, and neither ukDelete
    // nor the delete handlers are consulted.
    if (m_state == dsInsert) {
        Cancel();
        return {};
    }
    if (m_rows.isEmpty())
        return Status::failure(QStringLiteral("Silinecek kayıt yok"));
    if (!eAllowedUpdateKinds.testFlag(ukDelete))
        return Status::failure(QString());
    Cancel(); // an edit in progress is dropped; the row as read is deleted
    if (events.BeforeDelete)
        if (Status s = events.BeforeDelete(*this); !s)
            return s;
    if (Status s = ensureConnection(); !s)
        return s;

    // The values are copied before the row is removed; the history gets them as both old and new
    // values.
    const QVariantList values = m_rows.at(m_current);
    RowWriter::Row row;
    row.table = TableNameFind();
    row.keyFields = keyFields();
    for (int i = 0; i < m_fields.size(); ++i) {
        if (!m_fields.at(i).inTable)
            continue;
        row.fields << m_fields.at(i);
        row.oldValues << values.at(i);
    }
    if (row.fields.isEmpty())
        return Status::failure(QStringLiteral("Bu liste bir tabloya yazılamaz: ") + row.table);
    if (Status s = RowWriter::remove(*m_db, row); !s)
        return s;

    const RecordChange change = changeOf(RecordChange::Kind::Delete, values, values);
    beginRemoveRows({}, m_current, m_current);
    m_rows.removeAt(m_current);
    if (m_serverRows > 0)
        --m_serverRows; // the rows after it moved one place up on the server
    endRemoveRows();
    setCurrent(m_current);
    m_eof = m_bof = m_rows.isEmpty();
    handOver(change);
    if (events.AfterDelete)
        events.AfterDelete(*this);
    return {};
}

// --- the program's rules for new and posted records ---------------------------------------

void TDDSet::zeroFill()
{
    QVariantList &row = m_rows[m_current];
    for (int i = 0; i < m_fields.size(); ++i) {
        const TDDField &f = m_fields.at(i);
        // Fields naming another record (…ID) stay empty: 0 would point at no record.
        if (f.isNumeric() && row.at(i).isNull()
            && !f.name.contains(QLatin1String("ID"), Qt::CaseInsensitive))
            row[i] = FieldValue::zero(f.type);
    }
}

void TDDSet::stampBranch(bool newRecord)
{
    // Stamping needs eSubeZorunlu, a connection with a non-blank branch, and a SUBEID field in the
    // result.
    if (!eSubeZorunlu || !m_db || m_db->eSUBEID.trimmed().isEmpty())
        return;
    const int i = FieldIndex(QStringLiteral("SUBEID"));
    if (i < 0)
        return;
    // A new record is always stamped; a posted one only when its SUBEID is null or 0, so a SUBEID
    // of 3 is kept.
    const QVariant current = m_rows.at(m_current).at(i);
    // An empty branch is as unset as 0, which is all the old rule looked at.
    if (!newRecord && !current.isNull() && current.toLongLong() != 0)
        return;
    Result<QVariant> branch = FieldValue::convert(m_db->eSUBEID.trimmed(), m_fields.at(i).type);
    // A conversion failure is only shown: the field keeps its value and the post goes on.
    if (!branch) {
        show(QStringLiteral("Şube numarası alana yazılamadı; ") + branch.error());
        return;
    }
    m_rows[m_current][i] = branch.value();
}

void TDDSet::numberKey()
{
    if (m_fields.isEmpty())
        return;
    // Only the first field is numbered, and only when its name ends in ID and it is Integer or
    // BigInt; FisID, upper-cased to FISID, has ID at index 3 = 5 − 2.
    const TDDField &first = m_fields.first();
    const QString name = first.name.toUpper();
    const bool keyName = name.size() >= 2 && name.indexOf(QLatin1String("ID")) == name.size() - 2;
    if (!keyName || (first.type != ColumnType::Integer && first.type != ColumnType::BigInt))
        return;
    Result<qint64> next = KeyCounter::next(*m_db, TableNameFind(), first.name);
    if (!next) {
        // The key stays empty rather than 0, so the post is refused instead of clashing.
        show(QStringLiteral("Sıradaki Fis No Okunamıyor; Sayaclar Dosyasına Bakım "
                            "Yaptırınız.(")
             + next.error() + QLatin1Char(')'));
        return;
    }
    m_rows[m_current][0] = QVariant(qlonglong(next.value()));
}

qint64 TDDSet::NextKeyNumber()
{
    // The key field is the first field read, else the first declared field, else the first column
    // of the table in the schema. Unlike numberKey, neither its name nor its type is checked.
    QString keyField;
    if (!m_fields.isEmpty())
        keyField = m_fields.first().name;
    else if (!m_fieldDefs.isEmpty())
        keyField = m_fieldDefs.first().name;
    else if (const TableDef *t = Schema::table(TableNameFind()); t && !t->columns.isEmpty())
        keyField = t->columns.first().name;
    Result<qint64> next = keyField.isEmpty() || !m_db
                              ? Result<qint64>::failure(QStringLiteral("Anahtar alanı yok"))
                              : KeyCounter::next(*m_db, TableNameFind(), keyField);
    if (!next) {
        show(QStringLiteral("Sıradaki Fis No Okunamıyor; Sayaclar Dosyasına Bakım "
                            "Yaptırınız.(")
             + next.error() + QLatin1Char(')'));
        return 0;
    }
    return next.value();
}

void TDDSet::cutTextWidths()
{
    // The server refuses longer texts; the file database would keep them whole.
    QVariantList &row = m_rows[m_current];
    for (int i = 0; i < m_fields.size(); ++i) {
        const TDDField &f = m_fields.at(i);
        // Only table text columns with a positive width are cut: with width 10, a 12-character
        // text keeps its first 10 characters.
        if (f.inTable && f.type == ColumnType::Text && f.width > 0 && !row.at(i).isNull()
            && row.at(i).toString().size() > f.width)
            row[i] = row.at(i).toString().left(f.width);
    }
}

QStringList TDDSet::keyFields() const
{
    // The key is the table's single primary key from the schema. The list is empty when the table
    // is unknown, has no key, or the key is not a writable column of this result.
    const TableDef *t = Schema::table(TableNameFind());
    if (!t || t->primaryKey.isEmpty())
        return {};
    const int i = FieldIndex(t->primaryKey);
    if (i < 0 || !m_fields.at(i).inTable)
        return {};
    return {m_fields.at(i).name};
}

RecordChange TDDSet::changeOf(RecordChange::Kind kind, const QVariantList &oldValues,
                              const QVariantList &newValues) const
{
    RecordChange c;
    c.kind = kind;
    c.table = TableNameFind();
    // The history key is the first value of the new values, and every field is recorded, those
    // outside the table too; value(i) gives null past the end of a list.
    c.key = newValues.value(0);
    for (int i = 0; i < m_fields.size(); ++i)
        c.fields << RecordChange::Field{m_fields.at(i).name, m_fields.at(i).type,
                                        oldValues.value(i), newValues.value(i)};
    return c;
}

void TDDSet::handOver(const RecordChange &change)
{
    // Nothing is handed over without a user code, a hook, or a real change. A hook failure is only
    // shown, so the post or delete that called it still succeeds.
    if (!m_db || m_db->eUserCode.isEmpty() || !m_db->recordChangeHook || !change.hasChanges())
        return;
    if (Status s = m_db->recordChangeHook(change); !s)
        show(QStringLiteral("Log Kaydedilemedi; ") + s.error());
}

// --- the model --------------------------------------------------------------------------

int TDDSet::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TDDSet::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

void TDDSet::setRequired(const QString &field, const QString &label, bool required)
{
    // Names are stored upper-cased, so lookups ignore case; an empty label falls back to the field
    // name.
    if (required)
        m_required.insert(field.toUpper(), label.isEmpty() ? field : label);
    else
        m_required.remove(field.toUpper());
}

bool TDDSet::isRequired(const QString &field) const
{
    return m_required.contains(field.toUpper());
}

QVariant TDDSet::data(const QModelIndex &index, int role) const
{
    // Display and edit both get the stored value unformatted.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return value(index.row(), index.column());
}

QVariant TDDSet::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Row headers count from 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    return section >= 0 && section < m_fields.size() ? m_fields.at(section).name : QVariant();
}

Qt::ItemFlags TDDSet::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const bool newRow = m_state == dsInsert && index.row() == m_current;
    // Only table columns are editable: on the record being inserted always, elsewhere only when
    // ukModify is allowed.
    if (m_fields.at(index.column()).inTable
        && (newRow || eAllowedUpdateKinds.testFlag(ukModify)))
        f |= Qt::ItemIsEditable;
    return f;
}

bool TDDSet::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= m_rows.size())
        return false;
    // MoveTo posts a pending edit on another row first; if that post fails the current record
    // stays, and the edit is refused.
    if (!MoveTo(index.row()) || m_current != index.row())
        return false;
    return SetFieldValue(m_fields.at(index.column()).name, value).ok();
}
