/*
 * Sets the process-wide default locale and window icon, then loads and installs Qt's own Russian
 * translation; the locale and icon stay set even when that load fails.
 */
#include "app/application_setup.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace app {

bool setUpApplication(QApplication &application)
{
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    QLocale::setDefault(russian);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tabel.svg")));

    auto *translator = new QTranslator(&application);
    if (!translator->load(russian, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Deleted only on failure; once installed, the application parent owns it.
        delete translator;
        return false;
    }
    QApplication::installTranslator(translator);
    return true;
}

} // namespace app
