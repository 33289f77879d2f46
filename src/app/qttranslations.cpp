#include "app/qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace tireon {

bool installQtTranslations(QCoreApplication &app, const QLocale &locale)
{
    auto translator = std::make_unique<QTranslator>(&app);
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        return false;
    // The application owns it from here on.
    return app.installTranslator(translator.release());
}

} // namespace tireon
