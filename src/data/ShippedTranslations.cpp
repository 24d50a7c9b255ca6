#include "data/ShippedTranslations.h"

#include <QFile>
#include <QMutex>

#include <map>

const ShippedTranslations &ShippedTranslations::of(const QString &language)
{
    static QMutex lock;
    static std::map<QString, ShippedTranslations> loaded;
    const QMutexLocker locker(&lock);
    const QString key = language.trimmed().toUpper();
    auto it = loaded.find(key);
    if (it == loaded.end()) {
        QFile file(QStringLiteral(":/Lng/%1.txt").arg(key));
        it = loaded.emplace(key, file.open(QIODevice::ReadOnly) ? parse(file.readAll())
                                                                  : ShippedTranslations())
                 .first;
    }
    return it->second;
}

QString ShippedTranslations::findCaption(const QString &caption) const
{
    if (const QString exact = find(caption); !exact.isEmpty())
        return exact;
    QString plain = caption;
    plain.replace(QLatin1String("&&"), QString(QChar(1)));
    plain.remove(QLatin1Char('&'));
    plain.replace(QChar(1), QLatin1Char('&'));
    return find(plain.trimmed());
}

ShippedTranslations ShippedTranslations::parse(const QByteArray &text)
{
    ShippedTranslations out;
    for (const QString &line : QString::fromUtf8(text).split(QLatin1Char('\n'))) {
        const QString l = QString(line).remove(QLatin1Char('\r'));
        if (l.trimmed().isEmpty() || l.startsWith(QLatin1Char('#')))
            continue;
        const int tab = l.indexOf(QLatin1Char('\t'));
        if (tab > 0 && tab < l.size() - 1)
            out.m_texts.insert(l.left(tab), l.mid(tab + 1));
    }
    return out;
}
