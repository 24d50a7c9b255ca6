/*
 * The guest list over CIN, ordered by room, with a name search. Enter in the base's search box is
 * caught by this form's event filter, which runs findName. findName builds a case-folded LIKE over
 * the five name columns and reopens the list. Closing the form clears the search filter.
 */
#include "hotel/ui/TFInfoRack.h"

#include "data/TFSDM.h"

#include <QKeyEvent>
#include <QLineEdit>

TFInfoRack::TFInfoRack(TFSDM &sdm, QWidget *parent)
    : TFStdDao(sdm, parent), m_stays(&sdm.DB(), sdm.ui())
{
    setObjectName(QStringLiteral("FInfoRack"));
    setWindowTitle(QStringLiteral("Misafir Listesi"));
    m_stays.eTableName = QStringLiteral("CIN");
    m_stays.eOrder = QStringLiteral("ODANO");
    m_stays.ePacketRecords = 100;
    setDataSet(&m_stays);
    // Installed after the base's own, so Enter reaches this one first.
    EAra()->installEventFilter(this);
}

Status TFInfoRack::findName(const QString &text)
{
    const Dialect &dialect = sdm().DB().dialect();
    QString filter;
    // Empty text leaves the filter empty, which lists every stay again.
    if (!text.isEmpty()) {
        // The typed text is a bound value inside the pattern, never part of the statement.
        QStringList names;
        // Each of MADI1 to MADI5 is compared, so a match in any one name column keeps the stay.
        for (int i = 1; i <= 5; ++i)
            names << dialect.caseFold(QStringLiteral("MADI%1").arg(i)) + QStringLiteral(" LIKE ")
                         + dialect.caseFold(QStringLiteral(":ARA"));
        filter = QLatin1Char('(') + names.join(QStringLiteral(" OR ")) + QLatin1Char(')');
        // Wrapped in '%' so the text matches anywhere in a name. For example, "ali" becomes
        // "%ali%".
        m_stays.setParam(QStringLiteral("ARA"), QLatin1Char('%') + text + QLatin1Char('%'));
    }
    m_stays.eFilter = filter;
    m_stays.Close();
    return RefreshList();
}

bool TFInfoRack::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EAra() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            showFailure(findName(EAra()->text()));
            // Consumed, so the base's own Enter handling does not run as well.
            return true;
        }
    }
    return TFStdDao::eventFilter(watched, event);
}

void TFInfoRack::FormClose()
{
    // Cleared before the base closes, so the name search does not carry over to the next time the
    // list opens.
    m_stays.eFilter.clear();
    TFStdDao::FormClose();
}
