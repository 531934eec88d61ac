#include "support/test_main.h"

#include "app/application_setup.h"
#include "db/connection.h"

#include <QApplication>
#include <QStringList>
#include <QTest>

#include <vector>

namespace tabel::test {

namespace {
std::vector<std::pair<QString, TestFactory>> &registry()
{
    static std::vector<std::pair<QString, TestFactory>> tests;
    return tests;
}
} // namespace

void registerTest(const char *name, TestFactory factory)
{
    registry().emplace_back(QString::fromLatin1(name), std::move(factory));
}

} // namespace tabel::test

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // The tests see what users see: Russian dates, numbers and Qt texts.
    if (!app::setUpApplication(app))
        qWarning("Qt's Russian translation is missing (qt6-translations-l10n)");
    // A money value bound as a double fails the test that reaches it.
    db::setStrictBinding(true);

    // "-class Name" picks classes; everything else goes to QTest as is.
    QStringList only;
    QStringList args;
    for (int i = 0; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("-class") && i + 1 < argc)
            only << QString::fromLocal8Bit(argv[++i]);
        else
            args << arg;
    }

    int failed = 0;
    int run = 0;
    for (const auto &[name, factory] : tabel::test::registry()) {
        if (!only.isEmpty() && !only.contains(name))
            continue;
        auto test = factory();
        ++run;
        if (QTest::qExec(test.get(), args) != 0)
            ++failed;
    }
    if (run == 0) {
        qWarning("no test class ran");
        return 1;
    }
    return failed == 0 ? 0 : 1;
}
