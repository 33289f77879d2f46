/*
 * Turns the text of an environment variable into the kernel level to run. choose() does the
 * matching on a value and a level list passed in, so its result does not depend on the real
 * environment or processor; fromEnvironment() supplies both and sends any warning to standard
 * error.
 */
#include "cipher/kernelcap.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace tireon::kernelcap {

namespace {

constexpr batchinverse::Level kLevels[] = {batchinverse::Level::Portable, batchinverse::Level::Pclmul,
                                           batchinverse::Level::Avx2, batchinverse::Level::Avx512};

QString levelNames()
{
    QStringList names;
    for (batchinverse::Level level : kLevels)
        names << QString::fromLatin1(batchinverse::levelName(level));
    return names.join(QStringLiteral(", "));
}

} // namespace

Choice choose(const char *value, const std::vector<batchinverse::Level> &available)
{
    // front() on an empty vector is undefined, so an empty list falls back to Portable.
    const batchinverse::Level fastest = available.empty() ? batchinverse::Level::Portable : available.front();
    // A null value converts to a null QString, so unset, empty and all-blank values leave by the
    // same return.
    const QString text = QString::fromLocal8Bit(value).trimmed();
    if (text.isEmpty())
        return {fastest, QString()};
    for (batchinverse::Level named : kLevels) {
        if (text.compare(QLatin1String(batchinverse::levelName(named)), Qt::CaseInsensitive) != 0)
            continue;
        // The levels are ordered, so the first available one at or below the named one is its cap.
        for (batchinverse::Level level : available)
            if (static_cast<int>(level) <= static_cast<int>(named)) {
                // With Avx2, Pclmul and Portable available, "avx512" stops at Avx2 and warns,
                // while "PCLMUL" passes over Avx2 and returns Pclmul silently.
                if (level == named)
                    return {level, QString()};
                return {level, QCoreApplication::translate("CipherMessages",
                                                           "%1=%2: у процессора нет этого уровня, работает %3")
                                   .arg(QLatin1String(kVariable), text, QLatin1String(batchinverse::levelName(level)))};
            }
        // Reached only when no available level is at or below the named one, as with an empty
        // list.
        return {batchinverse::Level::Portable, QString()};
    }
    return {fastest,
            QCoreApplication::translate("CipherMessages", "%1=%2: неизвестный уровень (известны: %3), работает %4")
                .arg(QLatin1String(kVariable), text, levelNames(), QLatin1String(batchinverse::levelName(fastest)))};
}

batchinverse::Level fromEnvironment()
{
    const Choice choice = choose(std::getenv(kVariable), batchinverse::availableLevels());
    if (!choice.warning.isEmpty())
        std::fputs((QStringLiteral("tireon: ") + choice.warning + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
    return choice.level;
}

} // namespace tireon::kernelcap
