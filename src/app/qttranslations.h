#pragma once

#include <QLocale>

class QCoreApplication;

namespace tireon {

// Qt's own texts (standard buttons, file dialogs) in the language of `locale`,
// from the translations Qt is installed with; true when they were found.
// Without them Qt keeps its English texts.
bool installQtTranslations(QCoreApplication &app, const QLocale &locale = QLocale::system());

} // namespace tireon
