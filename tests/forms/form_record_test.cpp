/*
 * Tests FormRecord's text helpers for the comma-separated list of mandatory fields and for the
 * semicolon-separated label=caption entries.
 */
#include "forms/FormRecord.h"

#include <gtest/gtest.h>

namespace {

TEST(FormRecordTexts, MandatoryFieldsMatchWholeNames)
{
    // The text is split on commas rather than searched, which is why DI and AD are not found.
    // Blanks around names are trimmed and empty parts dropped.
    const QStringList fields = FormRecord::mandatoryFields("ADI,KODU,");
    EXPECT_EQ(fields, (QStringList { "ADI", "KODU" }));
    EXPECT_FALSE(fields.contains("DI")) << "a name inside another is not mandatory";
    EXPECT_FALSE(fields.contains("AD"));
    EXPECT_EQ(FormRecord::mandatoryFields(" ADI , ,"), QStringList { "ADI" });
    EXPECT_EQ(FormRecord::mandatoryText({ "ADI", "KODU" }), "ADI,KODU,");
}

TEST(FormRecordTexts, LabelEntriesAndRenames)
{
    using Entries = QList<QPair<QString, QString>>;
    // Parts without '=' and empty parts are skipped. Only the first '=' splits, so Label2's
    // caption keeps 'a=b'.
    EXPECT_EQ(FormRecord::labelEntries("Label1=Ad;Label9=X;bozuk;;Label2=a=b;"),
        (Entries { { "Label1", "Ad" }, { "Label9", "X" }, { "Label2", "a=b" } }));
    // Renaming removes any earlier entry for the label and appends the new one. The steps go
    // Label1=Ad;Label2=Soyad; then Label2=Soyad;Label1=Adı; then the final text.
    QString labels = FormRecord::renamedLabel("Label1=Ad;", "Label2", "Soyad");
    labels = FormRecord::renamedLabel(labels, "Label1", "Adı");
    labels = FormRecord::renamedLabel(labels, "Label1", "İsim");
    EXPECT_EQ(labels, "Label2=Soyad;Label1=İsim;") << "one entry per label";
}

} // namespace
