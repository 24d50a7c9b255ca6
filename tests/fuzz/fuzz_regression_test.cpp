// Every input kept for a fuzz target (the seeds, and each crash a fuzz run found) replayed in
// the ordinary build: a crash once found stays a test case.
#include "FuzzTargets.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class FuzzRegression : public testing::TestWithParam<Fuzz::Named>
{
};

TEST_P(FuzzRegression, EveryKeptInputRunsThrough)
{
    const QDir corpus(QStringLiteral(SANTRAL_FUZZ_CORPUS "/") + GetParam().name);
    const QStringList files = corpus.entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty()) << "no inputs in " << corpus.path().toStdString();
    for (const QString &name : files) {
        QFile f(corpus.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray input = f.readAll();
        SCOPED_TRACE(name.toStdString());
        GetParam().run(reinterpret_cast<const uint8_t *>(input.constData()), size_t(input.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegression, testing::ValuesIn(Fuzz::kTargets),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
