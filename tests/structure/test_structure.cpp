// The source keeps its layers: dependencies run one way and no two parts
// include each other, directly or round a loop.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <functional>

namespace {

// TABEL_SOURCE_DIR is supplied at build time; only files under its src folder are scanned.
const QString kSource = QStringLiteral(TABEL_SOURCE_DIR "/src");

// A part is a header with its source file: "ui/entry/record_editor_dialog".
struct Includes
{
    // Keys are paths under src without their extension, so a header and its .cpp merge into one
    // part; a file with no includes still gets an empty entry.
    QHash<QString, QSet<QString>> parts; // part -> parts it includes
};

Includes readIncludes()
{
    // Only quoted includes ending in .h at the start of a line count; angle-bracket includes are
    // ignored, and the capture drops the ".h".
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"]+)\\.h\""),
                                            QRegularExpression::MultilineOption);
    Includes result;
    QDirIterator it(kSource, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QString part = QDir(kSource).relativeFilePath(path);
        // Strips ".cpp" (4 characters) or ".h" (2), e.g. "ui/entry/record_editor_dialog.cpp"
        // becomes "ui/entry/record_editor_dialog".
        part.chop(part.endsWith(QLatin1String(".cpp")) ? 4 : 2);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(path));
        const QString text = QString::fromUtf8(file.readAll());
        auto &targets = result.parts[part];
        for (auto m = include.globalMatch(text); m.hasNext();) {
            const QString target = m.next().captured(1);
            // A target is kept only if its header exists under src; a .cpp including its own
            // header is not a dependency.
            if (target != part && QFile::exists(kSource + QLatin1Char('/') + target + ".h"))
                targets.insert(target);
        }
    }
    return result;
}

// "ui/entry/record_editor_dialog" -> "ui/entry"; "main" -> "".
QString folderOf(const QString &part)
{
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash);
}

// A loop through `from`, as "a -> b -> a", or empty.
QStringList findLoop(const QHash<QString, QSet<QString>> &graph)
{
    // A missing node reads as 0, meaning not yet visited; nodes that appear only as targets get an
    // empty target set from graph.value.
    QHash<QString, int> state; // 1 on the path, 2 done
    QStringList path;
    std::function<QStringList(const QString &)> visit = [&](const QString &node) -> QStringList {
        state[node] = 1;
        path << node;
        QStringList targets(graph.value(node).begin(), graph.value(node).end());
        // Sorting targets here and the start nodes below makes the reported loop the same on every
        // run.
        targets.sort();
        for (const QString &next : targets) {
            if (state.value(next) == 1)
                return path.mid(path.indexOf(next)) << next;
            if (state.value(next) == 0) {
                const QStringList loop = visit(next);
                if (!loop.isEmpty())
                    return loop;
            }
        }
        path.removeLast();
        state[node] = 2;
        return {};
    };
    QStringList nodes = graph.keys();
    nodes.sort();
    for (const QString &node : nodes) {
        if (state.value(node) == 0) {
            const QStringList loop = visit(node);
            if (!loop.isEmpty())
                return loop;
        }
    }
    return {};
}

} // namespace

class TestStructure : public QObject
{
    Q_OBJECT

private slots:
    // Each data row gives a folder and the other folders it may include; folders without a row,
    // such as app or the other ui folders, are not checked here.
    void layersIncludeOnlyWhatIsBelowThem_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("allowed");
        // Each layer may include itself and what is listed; ui's subsystems may
        // include one another as long as no loop forms (checked below).
        const QStringList base{"core"};
        QTest::newRow("core") << "core" << base;
        QTest::newRow("db") << "db" << QStringList{"core"};
        QTest::newRow("models") << "models" << QStringList{"db", "core"};
        QTest::newRow("ui/widgets") << "ui/widgets" << QStringList{"models", "db", "core"};
        QTest::newRow("report") << "report" << QStringList{"ui/widgets", "models", "db", "core"};
        QTest::newRow("export") << "export" << QStringList{"ui/widgets", "core"};
    }

    void layersIncludeOnlyWhatIsBelowThem()
    {
        QFETCH(QString, folder);
        QFETCH(QStringList, allowed);
        const Includes includes = readIncludes();
        QStringList wrong;
        for (auto it = includes.parts.begin(); it != includes.parts.end(); ++it) {
            if (folderOf(it.key()) != folder)
                continue;
            for (const QString &target : it.value()) {
                const QString to = folderOf(target);
                // A target in the same folder is always allowed; any other folder must be listed.
                if (to != folder && !allowed.contains(to))
                    wrong << it.key() + " -> " + target;
            }
        }
        wrong.sort();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }

    void nothingBelowTheProgramIncludesIt()
    {
        const Includes includes = readIncludes();
        QStringList wrong;
        for (auto it = includes.parts.begin(); it != includes.parts.end(); ++it) {
            const QString from = folderOf(it.key());
            // Parts in app and parts at the top level of src, such as "main", may include app.
            if (from == QLatin1String("app") || from.isEmpty())
                continue;
            for (const QString &target : it.value())
                if (folderOf(target) == QLatin1String("app"))
                    wrong << it.key() + " -> " + target;
        }
        wrong.sort();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }

    void noIncludeLoops()
    {
        const Includes includes = readIncludes();
        const QStringList partLoop = findLoop(includes.parts);
        QVERIFY2(partLoop.isEmpty(), qPrintable(partLoop.join(QStringLiteral(" -> "))));

        // Folder graph: an edge wherever any part includes a part in another folder. Edges inside
        // one folder are dropped, so a folder never loops onto itself. A folder loop can exist
        // without a part loop, e.g. a/x -> b/y together with b/z -> a/w.
        QHash<QString, QSet<QString>> folders;
        for (auto it = includes.parts.begin(); it != includes.parts.end(); ++it)
            for (const QString &target : it.value())
                if (folderOf(target) != folderOf(it.key()))
                    folders[folderOf(it.key())].insert(folderOf(target));
        const QStringList folderLoop = findLoop(folders);
        QVERIFY2(folderLoop.isEmpty(), qPrintable(folderLoop.join(QStringLiteral(" -> "))));
    }

    void sqlTextStaysInTheDataLayer()
    {
        // The keyword must follow an opening double quote on the same line, so only text inside
        // string literals is flagged; matching ignores case.
        static const QRegularExpression sql(
            QStringLiteral("\"[^\"]*\\b(select\\s|insert\\s+into\\b|update\\s+\\w+\\s+set\\b|"
                           "delete\\s+from\\b|pg_advisory)"),
            QRegularExpression::CaseInsensitiveOption);
        QStringList wrong;
        QDirIterator it(kSource, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString part = QDir(kSource).relativeFilePath(path);
            // SQL text is allowed only under db/.
            if (part.startsWith(QLatin1String("db/")))
                continue;
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
            for (int i = 0; i < lines.size(); ++i) {
                const QString line = lines.at(i).trimmed();
                // Lines that start with // are skipped; a hit is reported as path:line, counting
                // lines from 1.
                if (!line.startsWith(QLatin1String("//")) && sql.match(line).hasMatch())
                    wrong << QStringLiteral("%1:%2").arg(part).arg(i + 1);
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }
};

// Runs without a GUI application, since the tests only read files.
QTEST_GUILESS_MAIN(TestStructure)
#include "test_structure.moc"
