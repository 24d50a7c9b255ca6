/*
 * Builds one button per answer in a column. Each button closes the dialog with its LayoutRunHost
 * number as the result, and "Göster" is the default. ask runs the dialog modally and turns
 * QDialog::Rejected into Cancel.
 */
#include "reports/ui/TFRSor.h"

#include "reports/layout/LayoutRun.h"

#include <QPushButton>
#include <QVBoxLayout>

TFRSor::TFRSor(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FRSor"));
    setWindowTitle(QStringLiteral("Rapor"));
    auto *column = new QVBoxLayout(this);
    struct Choice
    {
        const char *name;
        const char *caption;
        int answer;
    };
    const Choice choices[] = {
        { "BtnGoster", "Raporu Ekranda &Göster", LayoutRunHost::Show },
        { "BtnYazdir", "&Yazdır", LayoutRunHost::Print },
        { "BtnDizayn", "&Dizayn Et", LayoutRunHost::Design },
        { "BtnVazgec", "&Vazgeç", LayoutRunHost::Cancel },
    };
    for (const Choice &c : choices) {
        auto *b = new QPushButton(QString::fromUtf8(c.caption), this);
        b->setObjectName(QString::fromLatin1(c.name));
        // The answer is copied into the lambda by value, because c does not outlive the loop.
        const int answer = c.answer;
        connect(b, &QPushButton::clicked, this, [this, answer] { done(answer); });
        column->addWidget(b);
        if (answer == LayoutRunHost::Show)
            b->setDefault(true);
    }
}

int TFRSor::ask(QWidget *parent)
{
    TFRSor dialog(parent);
    const int answer = dialog.exec();
    // Closing the window is cancelling.
    return answer == QDialog::Rejected ? int(LayoutRunHost::Cancel) : answer;
}
