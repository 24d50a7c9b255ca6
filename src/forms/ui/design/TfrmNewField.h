#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

// "<Yeni Alan>": the name and the kind of a field to add to a data source's dataset.
class TfrmNewField : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmNewField(QWidget *parent);

    QString fieldName() const;
    // TStringField, TIntegerField, TFloatField, TDateTimeField or TBlobField.
    QString fieldClass() const;
    QLineEdit *txtName() const { return m_name; }
    QComboBox *txtFieldType() const { return m_type; }

private:
    QLineEdit *m_name;
    QComboBox *m_type;
};
