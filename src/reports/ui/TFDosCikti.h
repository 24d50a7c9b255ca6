#pragma once

#include <QDialog>

#include <optional>

class QComboBox;

// The printer selection of raw output: the CUPS queues, the default one first chosen; a
// device path ("/dev/usb/lp0") may be typed in instead.
class TFDosCikti : public QDialog
{
    Q_OBJECT
public:
    explicit TFDosCikti(QWidget *parent = nullptr);

    QComboBox *PCB = nullptr;

    // The printer for a requested name: the queue equal to it, else the first containing
    // it; otherwise the selection is shown. nullopt when it is cancelled.
    static std::optional<QString> choose(const QString &requested, QWidget *parent = nullptr);
    static std::optional<QString> match(const QStringList &printers, const QString &requested);
};
