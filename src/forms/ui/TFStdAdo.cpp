#include "forms/ui/TFStdAdo.h"

#include "data/TFSDM.h"
#include "data/UserInterface.h"
#include "security/SystemPasswords.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

TFStdAdo::TFStdAdo(TFSDM &sdm, QWidget *parent)
    : TFStdDao(sdm, parent), m_set(&sdm.DB(), sdm.ui())
{
    m_set.ePacketRecords = 100;
    setDataSet(&m_set);
    m_extraLabel = new QLabel(this);
    m_extraLabel->setObjectName(QStringLiteral("EkFilitre"));
    m_extraLabel->hide();
    m_extraButton = new QPushButton(QStringLiteral("..."), this);
    m_extraButton->setObjectName(QStringLiteral("SBEkFilitre"));
    m_extraButton->setToolTip(QStringLiteral("Ek Filitreler Girmenizi Sağlar"));
    m_extraButton->setAutoDefault(false);
    searchBar()->addWidget(m_extraLabel);
    searchBar()->addWidget(m_extraButton);
    connect(m_extraButton, &QPushButton::clicked, this, &TFStdAdo::SBEkFilitreClick);
}

std::unique_ptr<OpenableForm> TFStdAdo::forTable(TFSDM &sdm, const QString &table)
{
    auto form = std::make_unique<TFStdAdo>(sdm);
    form->tDBG().eTableName = table;
    return form;
}

void TFStdAdo::FormShow()
{
    m_baseFilter = m_set.eFilter;
    m_baseKnown = true;
    TFStdDao::FormShow();
}

void TFStdAdo::SBEkFilitreClick()
{
    SystemPasswords passwords(sdm().params(), sdm().messages());
    if (!passwords.AskPassword(QStringLiteral("Ek Filitre Şifresi")))
        return;
    const std::optional<QString> typed = sdm().ui()->inputText(
        QStringLiteral("Ek Filitreyi Giriniz"), QStringLiteral("Ek Filitre"), m_extra, false);
    if (!typed || typed->trimmed() == m_extra)
        return;
    setExtraFilter(typed->trimmed());
}

void TFStdAdo::setExtraFilter(const QString &condition)
{
    m_extra = condition.trimmed();
    m_extraLabel->setText(m_extra);
    m_extraLabel->setVisible(!m_extra.isEmpty());
    showFailure(RefreshList());
}

Status TFStdAdo::RefreshList()
{
    if (!m_baseKnown) {
        m_baseFilter = m_set.eFilter;
        m_baseKnown = true;
    }
    // The condition is the password-holder's own, so it runs as written.
    QString filter = m_baseFilter.trimmed();
    if (!m_extra.isEmpty())
        filter = filter.isEmpty() ? m_extra
                                  : QLatin1Char('(') + filter + QStringLiteral(") AND (") + m_extra
                                        + QLatin1Char(')');
    if (filter != m_set.eFilter) {
        m_set.eFilter = filter;
        m_set.Close();
    }
    // A list narrowed by the extra filter is never cut.
    const int limit = MaxRecords;
    if (!m_extra.isEmpty())
        MaxRecords = 0;
    const Status s = TFStdDao::RefreshList();
    MaxRecords = limit;
    return s;
}
