/*
 * Builds a modal dialog in three bands. At the top is a 41-pixel title bar whose label copies the
 * window title on show. Below it is the Panel3 content area that subclasses fill. At the bottom is
 * a 41-pixel button bar whose Kaydet accepts and whose Vazgeç rejects. On each show, a set Gate
 * can apply the group's rights for this caption to Kaydet and to every markDataAware control. This
 * needs both permissions and params, security switched on, and the Yetkilendirme flag set. Enter
 * with no modifier moves focus to the next control, unless a grid or a multi-line editor has the
 * focus.
 */
#include "forms/ui/TFSimple.h"

#include "data/ParamStore.h"
#include "data/UserInterface.h"
#include "security/FormPermissions.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
// The dynamic property name that markDataAware sets and applyGate reads back.
const char *const kDataAware = "dataAware";
} // namespace

TFSimple::TFSimple(const QString &caption, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(caption);
    // With CustomizeWindowHint and only a title hint, the title bar shows no close, minimize or
    // maximize buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(484, 384);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    setFont(font);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *panel2 = new QWidget(this);
    panel2->setObjectName(QStringLiteral("Panel2"));
    panel2->setFixedHeight(41);
    auto *titleRow = new QHBoxLayout(panel2);
    m_title = new QLabel(QStringLiteral("Adı"), panel2);
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPixelSize(17);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    titleRow->addWidget(m_title, 1);
    m_help = new QPushButton(QStringLiteral("&Help"), panel2);
    m_help->setObjectName(QStringLiteral("SBHelp"));
    m_help->setFlat(true);
    m_help->hide(); // shown by a subclass that has a help note
    titleRow->addWidget(m_help);
    outer->addWidget(panel2);

    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("Panel3"));
    m_contentLayout = new QVBoxLayout(m_content);
    outer->addWidget(m_content, 1);

    auto *panel1 = new QWidget(this);
    panel1->setObjectName(QStringLiteral("Panel1"));
    panel1->setFixedHeight(41);
    auto *buttons = new QHBoxLayout(panel1);
    buttons->addStretch(1);
    m_post = new QPushButton(QStringLiteral("&Kaydet"), panel1);
    m_post->setObjectName(QStringLiteral("BtnPost"));
    m_cancel = new QPushButton(QStringLiteral("&Vazgeç"), panel1);
    m_cancel->setObjectName(QStringLiteral("BtnVazgec"));
    // Neither button is default or auto-default, so Enter never presses Kaydet. keyPressEvent
    // turns Enter into a focus move instead.
    for (QPushButton *b : { m_post, m_cancel }) {
        b->setFocusPolicy(Qt::ClickFocus); // not tab stops
        b->setAutoDefault(false);
        b->setDefault(false);
        buttons->addWidget(b);
    }
    outer->addWidget(panel1);
    connect(m_post, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFSimple::markDataAware(QWidget *widget)
{
    widget->setProperty(kDataAware, true);
}

void TFSimple::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Read at show time, so a title set by a subclass after construction still reaches the bar.
    m_title->setText(windowTitle());
    applyGate();
    // The form name is recorded whenever permissions are given, even if applyGate returned early.
    if (m_gate.permissions)
        m_gate.permissions->recordFormName(windowTitle());
}

void TFSimple::applyGate()
{
    // A missing gate part, security switched off, or the flag at its default "0" leaves every
    // control as designed.
    if (!m_gate.permissions || !m_gate.params || !m_gate.permissions->securityOn()
        || !m_gate.params->ReadFlag(
            QStringLiteral("Sipmle Formlar"), QStringLiteral("Yetkilendirme"), QStringLiteral("0")))
        return;
    const QString caption = windowTitle();
    if (m_gate.ui)
        m_gate.ui->statusMessage(0,
            QStringLiteral("User : ") + m_gate.group + QStringLiteral("    Form : ") + caption
                + QStringLiteral("  ve  ") + caption + QStringLiteral(" Menu "));
    const FormRights rights = m_gate.permissions->rightsFor(m_gate.group, caption);
    // When the rights come from a row, its add right decides. Otherwise any level above zero
    // allows saving, so a level of 0 disables Kaydet.
    const bool mayPost = rights.fromRow ? rights.add : m_gate.level > 0;
    m_post->setEnabled(mayPost);
    for (QWidget *w : findChildren<QWidget *>()) {
        if (w == m_post || w == m_cancel || !w->property(kDataAware).toBool())
            continue;
        // Item views stay enabled so they can still be scrolled, and only lose editing. Other
        // tagged controls are disabled outright.
        if (auto *view = qobject_cast<QAbstractItemView *>(w))
            view->setEditTriggers(
                mayPost ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
        else
            w->setEnabled(mayPost);
    }
    // Vazgeç is always enabled, so a user without the right to save can still leave the dialog.
    m_cancel->setEnabled(true);
}

void TFSimple::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QWidget *focus = focusWidget();
    // A grid and a multi-line box keep Enter for themselves.
    const bool keepsEnter = qobject_cast<QAbstractItemView *>(focus)
        || qobject_cast<QPlainTextEdit *>(focus) || qobject_cast<QTextEdit *>(focus);
    // Enter with Shift or Ctrl, and any Enter while a grid or text box has focus, go to QDialog's
    // own handling.
    if (enter && event->modifiers() == Qt::NoModifier && !keepsEnter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}
