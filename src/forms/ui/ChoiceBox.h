#pragma once

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QWheelEvent>

// A record-page text field with a drop-down list of values to pick from; anything else
// may still be typed. It wraps the line edit the screen has already bound to the field,
// so the value goes through that one binding, and it keeps still while that line edit is
// read-only, as the editors beside it do.
class ChoiceBox : public QComboBox
{
public:
    // Takes the bound line edit's place in its layout, its label pointing here.
    explicit ChoiceBox(QLineEdit *bound) : QComboBox(bound->parentWidget())
    {
        setObjectName(QStringLiteral("CB") + bound->objectName());
        if (QLayout *layout = bound->parentWidget()->layout())
            delete layout->replaceWidget(bound, this);
        for (QLabel *label : parentWidget()->findChildren<QLabel *>())
            if (label->buddy() == bound)
                label->setBuddy(this);
        setLineEdit(bound);
        // A completed word would show more than the field was given.
        setCompleter(nullptr);
        setInsertPolicy(QComboBox::NoInsert);
        connect(this, &QComboBox::activated, this, [this](int index) {
            // A value picked from the list is typed as a whole.
            emit lineEdit()->textEdited(itemText(index));
        });
    }
    void showPopup() override
    {
        if (!lineEdit()->isReadOnly())
            QComboBox::showPopup();
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (lineEdit()->isReadOnly())
            return event->ignore();
        QComboBox::keyPressEvent(event);
    }
    void wheelEvent(QWheelEvent *event) override
    {
        if (lineEdit()->isReadOnly())
            return event->ignore();
        QComboBox::wheelEvent(event);
    }
};
