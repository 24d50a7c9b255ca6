#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class ReportRows;

// One dataset a layout reads ("frDB" … "frDB6"), held in memory: the pass walks records
// more than once (a master-detail, sums) and pages need them in any order.
class LayoutDataset
{
public:
    enum class FieldType { Text, Integer, Float, DateTime };

    LayoutDataset() = default;
    // Field types unknown are told from the first record that has a value.
    LayoutDataset(QStringList fields, QList<QVariantList> records, QList<FieldType> types = {});
    // Reads the remaining records of a source from its first one.
    static LayoutDataset readAll(ReportRows &rows);

    const QStringList &fields() const { return m_fields; }
    int count() const { return int(m_records.size()); }
    int indexOf(const QString &field) const; // -1 when there is none; any letter case
    QVariant value(int record, int field) const;
    QVariant value(int record, const QString &field) const;
    FieldType type(int field) const;
    bool isNumeric(int field) const; // whole or floating-point values in the field

    // A detail of another dataset: its records whose detailFields equal the master
    // record's masterFields (names separated by ";").
    QString master;
    QStringList masterFields;
    QStringList detailFields;

private:
    QStringList m_fields;
    QList<QVariantList> m_records;
    QList<FieldType> m_types;
};

// The named datasets of a run, "frDB" the master.
class LayoutData
{
public:
    void bind(const QString &name, std::shared_ptr<LayoutDataset> dataset);
    std::shared_ptr<LayoutDataset> find(const QString &name) const; // null when not bound
    // The detail records that belong to the master's current record.
    QList<int> detailRecords(const QString &detail, int masterRecord) const;

private:
    QHash<QString, std::shared_ptr<LayoutDataset>> m_sets; // keyed in lower case
};
