#pragma once

#include <QObject>

class QWidget;
class TFSDM;

// Shows every window in the user's language. When a window appears, the captions of its
// actions and menus, labels, buttons, group boxes, tabs, tool tips and grid columns, and its
// title, are taken from the screen's rows of the caption table and else from the shipped
// translation; texts with neither stay as they are. While the language is Turkish nothing
// is touched.
class ScreenLanguage : public QObject
{
public:
    // Watches the windows of the whole application until destroyed.
    explicit ScreenLanguage(TFSDM &sdm, QObject *parent = nullptr);
    ~ScreenLanguage() override;

    // One window at once, in the current language.
    static void translate(TFSDM &sdm, QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TFSDM &m_sdm;
};
