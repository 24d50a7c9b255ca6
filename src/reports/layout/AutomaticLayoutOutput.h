#pragma once

#include "reports/ReportOutput.h"
#include "reports/layout/AutomaticLayout.h"
#include "reports/layout/LayoutEngine.h"

#include <QLocale>

#include <functional>

class HomeFolder;
class Messages;

// Output kind "Ekran II": the report's records shown through a layout built from its text
// template ("Tsr/"), kept in "FR3/" under the template's name when none is there yet, so it
// can be refined in the designer and run by name later.
class AutomaticLayoutOutput : public ReportOutput
{
public:
    using Shower = std::function<void(const PreparedReport &report)>;

    AutomaticLayoutOutput(const HomeFolder &home, Messages *messages, Shower show);

    void setLocale(const QLocale &locale) { m_locale = locale; }
    // The user, the report dialog's condition description, the organisation.
    void setTexts(const AutomaticLayout::Texts &texts) { m_texts = texts; }

    void addLine(const QString &) override { }
    Status finish(const ReportJob &job, ReportRows *rows) override;

    // The layout built on the last finish, as shown.
    const ReportLayout &layout() const { return m_layout; }

private:
    const HomeFolder &m_home;
    Messages *m_messages;
    Shower m_show;
    QLocale m_locale;
    AutomaticLayout::Texts m_texts;
    ReportLayout m_layout;
};
