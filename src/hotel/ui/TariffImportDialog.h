#pragma once

#include "pipeline/TariffImport.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class TFSDM;

// "Tarife İçe Aktar": a destination list from a CSV file, shown before it is stored, with
// the refused lines by number; storing is offered only when no line is refused.
class TariffImportDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TariffImportDialog(TFSDM &sdm, QWidget *parent = nullptr);

    // Reads and previews the file; false when it cannot be read.
    bool load(const QString &path);
    // Stores the previewed rows; the message says how it went.
    bool store();

    QTableWidget *preview() const { return m_preview; }
    QPlainTextEdit *refusedLines() const { return m_refused; }
    QPushButton *storeButton() const { return m_store; }
    QCheckBox *replaceBox() const { return m_replace; }

private:
    void choose();

    TFSDM &m_sdm;
    TariffImport::Parsed m_parsed;
    QLineEdit *m_path;
    QLabel *m_found;
    QTableWidget *m_preview;
    QPlainTextEdit *m_refused;
    QCheckBox *m_replace;
    QPushButton *m_store;
};
