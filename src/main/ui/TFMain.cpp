#include "main/ui/TFMain.h"

#include "data/TFSDM.h"
#include "data/ui/WidgetUserInterface.h"
#include "main/ProgramInfo.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QStatusBar>

TFMain::TFMain(TFSDM &sdm, WidgetUserInterface &ui, QWidget *parent)
    : QMainWindow(parent), m_sdm(sdm)
{
    setObjectName(QStringLiteral("FMain"));
    setWindowTitle(ProgramInfo::ApplicationTitle);
    m_gorusmeler = new QPlainTextEdit(this);
    m_gorusmeler->setObjectName(QStringLiteral("Gorusmeler"));
    m_gorusmeler->setReadOnly(true);
    m_gorusmeler->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_gorusmeler->setLineWrapMode(QPlainTextEdit::NoWrap);
    setCentralWidget(m_gorusmeler);
    statusBar()->setObjectName(QStringLiteral("SB"));
    ui.setStatusBar(statusBar());
    resize(1000, 640);
}
