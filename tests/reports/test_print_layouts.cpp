// The print layouts as values: no window of their own, and each printing
// made from what its printer asked for, not from the previous one.
#include "report_fixture.h"

#include "app/program.h"
#include "db/database.h"
#include "db/dataset.h"
#include "report/shift_timesheet_report.h"
#include "support/test_main.h"
#include "support/test_program.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

class PrintLayoutsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase() { TABEL_REQUIRE_DATABASE(); }

    // The layouts live inside the windows that print them: the program has
    // no hidden window for any of them.
    void layoutsAreNoWindows()
    {
        TestProgram t;
        QStringList windows;
        for (const QWidget *w : QApplication::topLevelWidgets())
            windows << w->objectName();
        QVERIFY(windows.contains(QStringLiteral("TForm18")));
        QVERIFY(windows.contains(QStringLiteral("TForm19")));
        for (const char *layout : {"TForm15", "TForm16", "TForm17", "TForm20", "TForm21"})
            QVERIFY2(!windows.contains(QLatin1String(layout)), layout);
    }

    // The timesheet's print, asked for March and then for April, prints each
    // month's title and rows: nothing of the first printing stays behind.
    void shiftTimesheetPrintsTheMonthAsked()
    {
        TestProgram t;
        const int ivanov = t.db.addWorker(QStringLiteral("Иванов И.И."));
        const int petrov = t.db.addWorker(QStringLiteral("Петров П.П."));
        t.db.exec(
            QStringLiteral("insert into accounts_dep.h_tabel(w_id, month, year, smena, d1, d2) "
                           "values(?, 3, 2024, 1, 8, 4), (?, 4, 2024, 2, 6, null)"),
            {ivanov, petrov});
        report::ShiftTimesheetReport report(t.program->database());
        db::Dataset *dataset = report.dataset();

        struct Month
        {
            int month;
            QString title;
            QString row;
        };
        const QList<Month> months{{3, "Март 2024 г.", "Иванов И.И. 8 4 12"},
                                  {4, "Апрель 2024 г.", "Петров П.П. 6 6"}};
        for (const Month &m : months) {
            dataset->close();
            dataset->setParam(QStringLiteral("mnth"), m.month);
            dataset->setParam(QStringLiteral("yea"), 2024);
            dataset->open();
            report.setTitle(m.title);
            QVERIFY2(report.preparePages(), qPrintable(report.errorText()));
            const QString pdf = m_dir.filePath(QStringLiteral("month%1.pdf").arg(m.month));
            QString error;
            QVERIFY2(report.pages().writePdf(pdf, &error), qPrintable(error));
            const QStringList pages = pdfPages(pdf);
            QCOMPARE(pages.size(), 1);
            const QStringList lines = pageLines(pages.first());
            QVERIFY2(lines.value(0).startsWith(m.title + QStringLiteral(" 1 2 3 ")),
                     qPrintable(lines.value(0)));
            QCOMPARE(lines.mid(1), (QStringList{m.row, QStringLiteral("1")}));
        }
        dataset->close();
    }
};

TABEL_TEST(PrintLayoutsTest)

#include "test_print_layouts.moc"
