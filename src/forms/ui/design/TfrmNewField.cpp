/*
 * A tool dialog asking for a field's name and kind. The kind combo's index is looked up in
 * FormDesignMode::fieldClasses(), so the order of the shown kinds must match that list. "Tamam"
 * closes the dialog only when the trimmed name is not blank; "İptal" rejects.
 */
#include "forms/ui/design/TfrmNewField.h"

#include "forms/ui/design/FormDesignMode.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TfrmNewField::TfrmNewField(QWidget *parent) : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("frmNewField"));
    setWindowTitle(QStringLiteral("<Yeni Alan>"));
    auto *form = new QFormLayout(this);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("txtName"));
    m_type = new QComboBox(this);
    // Index 0 is String, 4 is Blob; fieldClass() uses this index, not the text.
    m_type->setObjectName(QStringLiteral("txtFieldType"));
    // The shown kinds, in the order of their field classes.
    m_type->addItems({ QStringLiteral("String"), QStringLiteral("Integer"),
        QStringLiteral("Float"), QStringLiteral("DateTime"), QStringLiteral("Blob") });
    form->addRow(QStringLiteral("Alan Adı :"), m_name);
    form->addRow(QStringLiteral("Alan Tipi :"), m_type);
    auto *buttons = new QHBoxLayout;
    auto *cancel = new QPushButton(QStringLiteral("İptal"), this);
    auto *ok = new QPushButton(QStringLiteral("Tamam"), this);
    ok->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    form->addRow(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // With a blank or all-space name the click does nothing and the dialog stays open.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (!m_name->text().trimmed().isEmpty())
            accept();
    });
}

QString TfrmNewField::fieldName() const
{
    // Trimmed the same way as the check on "Tamam", so an accepted dialog never returns an empty
    // name.
    return m_name->text().trimmed();
}

QString TfrmNewField::fieldClass() const
{
    // QList::value gives an empty string when the index is out of range, for example -1 or past
    // the end of fieldClasses().
    return FormDesignMode::fieldClasses().value(m_type->currentIndex());
}
