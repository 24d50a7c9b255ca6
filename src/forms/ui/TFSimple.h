#pragma once

#include <QDialog>
#include <QString>

class FormPermissions;
class ParamStore;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;
class UserInterface;

// The base of the small modal dialogs: a bold title bar, the subclass's content, a
// "&Kaydet"/"&Vazgeç" bar, Enter moving to the next control and the optional permission
// gate. It saves nothing itself: the opener reads the result.
class TFSimple : public QDialog
{
    Q_OBJECT
public:
    // Who is looking, for the permission gate; without it the dialog stays as designed.
    struct Gate
    {
        FormPermissions *permissions = nullptr;
        ParamStore *params = nullptr;
        UserInterface *ui = nullptr;
        QString group;
        int level = 0;
    };

    explicit TFSimple(const QString &caption, QWidget *parent = nullptr);

    void setGate(const Gate &gate) { m_gate = gate; }

    // Panel3: where a subclass puts its controls.
    QWidget *content() const { return m_content; }
    QVBoxLayout *contentLayout() const { return m_contentLayout; }
    QLabel *titleLabel() const { return m_title; }
    QPushButton *postButton() const { return m_post; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *helpButton() const { return m_help; }

    // A control that edits data follows "&Kaydet" when the permission gate runs.
    static void markDataAware(QWidget *widget);

protected:
    // FormShow: subclasses fill their controls after calling this.
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applyGate();

    Gate m_gate;
    QLabel *m_title;
    QWidget *m_content;
    QVBoxLayout *m_contentLayout;
    QPushButton *m_post;
    QPushButton *m_cancel;
    QPushButton *m_help;
};
