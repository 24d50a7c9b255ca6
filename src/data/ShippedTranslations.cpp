/*
 * Loads a language's translation list from the program's resources once and keeps it for the rest
 * of the run. parse sorts each line into a plain text, looked up exactly in a hash, or a text with
 * %1 to %9 marks, turned into an anchored pattern with one lazy capture per mark. find tries the
 * exact text first and then the patterns in file order, filling the translation's marks with the
 * captured values. findCaption strips accelerator marks and prefers a screen's own entry.
 */
#include "data/ShippedTranslations.h"

#include <QFile>
#include <QMutex>

#include <map>

namespace {

QString unescaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar next = text.at(++i);
        if (next == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (next == QLatin1Char('t'))
            out += QLatin1Char('\t');
        else if (next == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        else
            out += c, out += next;
    }
    return out;
}

const QRegularExpression &valueMark()
{
    // The mark takes one digit only, so %10 reads as mark 1 followed by a literal 0.
    static const QRegularExpression mark(QStringLiteral("%([1-9])"));
    return mark;
}

} // namespace

const ShippedTranslations &ShippedTranslations::of(const QString &language)
{
    // The mutex guards the shared map, since any thread may ask for a language first. std::map
    // keeps its nodes in place, so a returned reference stays valid while more languages load.
    static QMutex lock;
    static std::map<QString, ShippedTranslations> loaded;
    const QMutexLocker locker(&lock);
    // Keys are trimmed and upper-cased, so " en " and "EN" share one entry and one resource file.
    const QString key = language.trimmed().toUpper();
    auto it = loaded.find(key);
    if (it == loaded.end()) {
        QFile file(QStringLiteral(":/Lng/%1.txt").arg(key));
        // A missing resource stores an empty list, so the file is not looked for again.
        it = loaded.emplace(key, file.open(QIODevice::ReadOnly) ? parse(file.readAll())
                                                                  : ShippedTranslations())
                 .first;
    }
    return it->second;
}

QString ShippedTranslations::find(const QString &turkish) const
{
    if (const auto it = m_texts.constFind(turkish); it != m_texts.cend())
        return it.value();
    for (const Pattern &p : m_patterns) {
        const QRegularExpressionMatch m = p.turkish.match(turkish);
        if (!m.hasMatch())
            continue;
        QString out = p.translation;
        // From the highest number down, so that %1 does not take the start of a %10.
        for (int n = 9; n >= 1; --n) {
            // at is the position of mark n among the captures, so capture at + 1 holds value n.
            // Example: "%2 of %1" has marks [2, 1], and value 1 comes from capture 2.
            const qsizetype at = p.marks.indexOf(n);
            if (at < 0)
                continue;
            // A value that is itself a listed text (a screen's caption) is shown translated.
            const QString value = m.captured(int(at) + 1);
            const QString translated = find(value);
            out.replace(QLatin1Char('%') + QString::number(n),
                        translated.isEmpty() ? value : translated);
        }
        return out;
    }
    return {};
}

QString ShippedTranslations::findCaption(const QString &caption, const QString &screen) const
{
    QString plain = caption;
    // QChar(1) holds each doubled ampersand while the single ones are removed, and then becomes
    // one ampersand: "Save && &Close" becomes "Save & Close".
    plain.replace(QLatin1String("&&"), QString(QChar(1)));
    plain.remove(QLatin1Char('&'));
    plain.replace(QChar(1), QLatin1Char('&'));
    plain = plain.trimmed();
    // A screen's own entries are whole texts: a pattern would take the screen's name for
    // one of its values.
    if (!screen.isEmpty()) {
        const QString prefix = screen + QLatin1Char('|');
        for (const QString &text : { caption, plain })
            if (const QString own = m_texts.value(prefix + text); !own.isEmpty())
                return own;
    }
    if (const QString exact = find(caption); !exact.isEmpty())
        return exact;
    return find(plain);
}

ShippedTranslations ShippedTranslations::parse(const QByteArray &text)
{
    ShippedTranslations out;
    for (const QString &line : QString::fromUtf8(text).split(QLatin1Char('\n'))) {
        const QString l = QString(line).remove(QLatin1Char('\r'));
        if (l.trimmed().isEmpty() || l.startsWith(QLatin1Char('#')))
            continue;
        const int tab = l.indexOf(QLatin1Char('\t'));
        // A line needs text on both sides of its first tab, so one that starts with a tab or ends
        // right after it is skipped.
        if (tab <= 0 || tab >= l.size() - 1)
            continue;
        const QString turkish = unescaped(l.left(tab));
        const QString translation = unescaped(l.mid(tab + 1));
        if (!turkish.contains(valueMark())) {
            out.m_texts.insert(turkish, translation);
            continue;
        }
        Pattern p;
        QString expression = QStringLiteral("^");
        qsizetype from = 0;
        for (auto it = valueMark().globalMatch(turkish); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            // The literal stretches are escaped and each mark becomes a lazy capture: "A %1 B %2"
            // gives "^A (.*?) B (.*?)$".
            expression += QRegularExpression::escape(turkish.mid(from, m.capturedStart() - from))
                + QStringLiteral("(.*?)");
            p.marks << m.captured(1).toInt();
            from = m.capturedEnd();
        }
        expression += QRegularExpression::escape(turkish.mid(from)) + QStringLiteral("$");
        // Nothing but values would match every text, its own values included.
        if (QString(turkish).remove(valueMark()).trimmed().isEmpty())
            continue;
        // DotMatchesEverything lets a captured value span line breaks.
        p.turkish = QRegularExpression(expression, QRegularExpression::DotMatchesEverythingOption);
        p.translation = translation;
        out.m_patterns << p;
    }
    return out;
}
