#pragma once

#include "data/TDDSet.h"
#include "forms/ui/TFStdDao.h"

#include <QHash>

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;

// The later standard-grid list screen: the list's dataset `tDBG` is its own (a subclass
// sets its table, order, filter and distinct select), and a password-holder may join a
// free condition of his own, the extra filter, to every SELECT of the list.
class TFStdAdo : public TFStdDao
{
    Q_OBJECT
public:
    explicit TFStdAdo(TFSDM &sdm, QWidget *parent = nullptr);
    // The bare screen of a plain table, which the form openers name after the table.
    static std::unique_ptr<OpenableForm> forTable(TFSDM &sdm, const QString &table);

    FormPermissions::FormKind formKind() const override
    {
        return FormPermissions::FormKind::StdList;
    }

    TDDSet &tDBG() { return m_set; }
    QLabel *EkFilitre() const { return m_extraLabel; }
    QPushButton *SBEkFilitre() const { return m_extraButton; }
    const QString &extraFilter() const { return m_extra; }

    // SBEkFilitre: after the password "Ek Filitre Şifresi", the condition is edited in an
    // input box; a changed one refreshes the list.
    void SBEkFilitreClick();
    void setExtraFilter(const QString &condition);

    // The dataset's own filter as it was at show time, the extra filter joined with AND.
    Status RefreshList() override;

    // The automatic record page: the dataset's fields, two to a row, when the screen has
    // no record page of its own; a table of four fields or fewer has none.
    void RFOlustur();
    // What a field is to the automatic record page: tag 98 starts a new block of fields,
    // 99 leaves the field out. A field looked up in another table (listQuery's lookups)
    // is chosen there, by its shown value, and writes its key.
    void setFieldTag(const QString &field, int tag);
    QPushButton *statusIcon(const QString &name) const;

protected:
    void FormShow() override;
    void beforePages() override;
    bool isLaterGeneration() const override { return true; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TDDSet m_set;
    bool m_baseKnown = false;
    QString m_baseFilter;
    QString m_extra;
    QLabel *m_extraLabel;
    QPushButton *m_extraButton;
    QList<QPushButton *> m_icons;
    QHash<QString, int> m_tags; // by upper-case field name
    QComboBox *lookupEditor(const ListQuery::Lookup &lookup, QWidget *parent);
};
