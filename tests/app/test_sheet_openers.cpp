// What the daily sheet sets up before it shows another window, and what it
// restores afterwards.
#include "db/database.h"
#include "support/modal_driver.h"
#include "support/pages_reference.h"
#include "support/pages_reports.h"
#include "support/pages_shares.h"
#include "support/pages_sheet.h"
#include "support/test_main.h"
#include "support/test_program.h"
#include "ui/entry/hour_work_list_window.h"
#include "ui/entry/operation_chooser_dialog.h"
#include "ui/entry/painting_operator_window.h"
#include "ui/reference/nomenclature_group_list_dialog.h"
#include "ui/reference/worker_list_dialog.h"
#include "ui/reports/reports_window.h"
#include "ui/sheet/daily_sheet_window.h"
#include "ui/timesheets/nomenclature_timesheet_window.h"
#include "ui/timesheets/payroll_summary_window.h"
#include "ui/timesheets/piecework_timesheet_window.h"
#include "ui/timesheets/shift_timesheet_window.h"
#include "ui/widgets/data_grid.h"
#include "ui/widgets/lookup_combo_box.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

namespace {

// The menu item at a path such as {"Табель", "Табель хоз. работ", "По людям"}.
QAction *menuItem(QMenuBar *bar, const QStringList &path)
{
    // Walks the path one level at a time: it matches the text among the current actions, then
    // descends into that action's submenu.
    QList<QAction *> actions = bar->actions();
    QAction *found = nullptr;
    for (const QString &text : path) {
        found = nullptr;
        for (QAction *a : actions) {
            // There is no break, so when two items share a text the last one wins.
            if (a->text() == text)
                found = a;
        }
        if (!found)
            return nullptr;
        // An item without a submenu leaves an empty list, so any longer path returns nullptr. For
        // {"Справочники", "Рабочие"}, the top-level item is matched, then its menu's actions, and
        // the Рабочие action is returned.
        actions = found->menu() ? found->menu()->actions() : QList<QAction *>{};
    }
    return found;
}

} // namespace

class SheetOpenersTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TABEL_REQUIRE_DATABASE(); }

    // Each row gives a menu path, the object name of the window it shows, a caption (an empty one
    // is not checked) and the expected tag. Every row expects tag 0.
    void menuOpensItsWindow_data()
    {
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption"); // empty: the window's own
        QTest::addColumn<int>("tag");
        QTest::newRow("workers") << QStringList{"Справочники", "Рабочие"} << "TForm5"
                                 << "" << 0;
        QTest::newRow("products") << QStringList{"Справочники", "Изделия"} << "TForm3"
                                  << "" << 0;
        QTest::newRow("prices") << QStringList{"Справочники", "Цены"} << "TForm4"
                                << "" << 0;
        QTest::newRow("kinds") << QStringList{"Справочники", "Операции"} << "TForm8"
                               << "" << 0;
        QTest::newRow("groups") << QStringList{"Справочники", "Ном. группы"} << "TForm26"
                                << "" << 0;
        QTest::newRow("reports") << QStringList{"Отчеты", "Сводные отчеты"} << "TForm18"
                                 << "" << 0;
    }
    void menuOpensItsWindow()
    {
        QFETCH(QStringList, path);
        QFETCH(QString, window);
        QFETCH(QString, caption);
        QFETCH(int, tag);
        TestProgram t;
        t.activateSheet();
        QAction *action = menuItem(SheetPage().menuBar(), path);
        QVERIFY(action);
        QString shownName;
        QString shownCaption;
        // Starts at -1, which matches no expected tag, so a handler that never ran cannot pass the
        // tag check.
        int shownTag = -1;
        // The handler is registered before the trigger. QTRY_COMPARE then polls, because shownName
        // stays empty until the modal actually appears.
        onNextModal([&](QDialog *d) {
            shownName = d->objectName();
            shownCaption = d->windowTitle();
            shownTag = static_cast<widgets::Form *>(d)->tag();
            d->reject();
        });
        action->trigger();
        QTRY_COMPARE(shownName, window);
        if (!caption.isEmpty())
            QCOMPARE(shownCaption, caption);
        QCOMPARE(shownTag, tag);
        QVERIFY(t.messages.boxes.isEmpty());
    }

    void listsAreOpenWhileShownAndClosedAfter()
    {
        TestProgram t;
        t.db.addWorker(QStringLiteral("Иванов И.И."));
        t.activateSheet();
        // The list's buttons are altered the way another caller would leave them. The handler then
        // checks that opening from the menu restores the caption, the default flag and the add
        // button.
        WorkerListDialog *workers = workerList();
        workerListPage(workers).change()->setText(QStringLiteral("Выбрать"));
        workerListPage(workers).add()->hide();
        int rows = -1;
        onNextModal([&](QDialog *d) {
            // Read while the list is shown: the one worker added above gives 1.
            rows = t.program->database().Workers->recordCount();
            QCOMPARE(workerListPage(workers).change()->text(), QStringLiteral("Изменить"));
            QVERIFY(!workerListPage(workers).change()->isDefault());
            QVERIFY(workerListPage(workers).add()->isVisibleTo(workers));
            d->reject();
        });
        SheetPage().openMenu({QStringLiteral("Справочники"), QStringLiteral("Рабочие")});
        QCOMPARE(rows, 1);
        QVERIFY(!t.program->database().Workers->isOpen());

        NomenclatureGroupListDialog *groups = nomenclatureGroupList();
        // The group is added after the dialog exists but before it is shown, so a count of at
        // least 1 proves the dataset is read at show time.
        t.db.addGroup(QStringLiteral("Рамы"));
        bool open = false;
        onNextModal([&](QDialog *d) {
            open = groups->listDataset()->isOpen() && groups->listDataset()->recordCount() >= 1;
            d->reject();
        });
        SheetPage().openMenu({QStringLiteral("Справочники"), QStringLiteral("Ном. группы")});
        QVERIFY(open);
        QVERIFY(!groups->listDataset()->isOpen());
    }

    void reportsPeriodIsThePreviousMonth()
    {
        TestProgram t;
        t.activateSheet();
        QDate from, to;
        onNextModal([&](QDialog *d) {
            const ReportsPage reports;
            from = reports.from()->date();
            to = reports.to()->date();
            d->reject();
        });
        SheetPage().openMenu({QStringLiteral("Отчеты"), QStringLiteral("Сводные отчеты")});
        const QDate today = QDate::currentDate();
        // For example, on 15 March this gives a to date of 1 March and a from date of 1 February.
        QCOMPARE(to, QDate(today.year(), today.month(), 1));
        QCOMPARE(from, to.addMonths(-1));
    }

    void paintingAndCrewHelperModes_data()
    {
        QTest::addColumn<bool>("painting");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<double>("factor");
        // Each row holds the mode, the window caption it sets and the share factor it sets.
        QTest::newRow("painting") << true << "Оператор покраски" << 1.2;
        QTest::newRow("crew helper") << false << "Подсобный рабочий" << 0.7;
    }
    void paintingAndCrewHelperModes()
    {
        QFETCH(bool, painting);
        QFETCH(QString, caption);
        QFETCH(double, factor);
        TestProgram t;
        t.db.addWorker(QStringLiteral("Прежний П.П."));
        t.activateSheet();
        const PaintingPage window = PaintingPage::shown();
        // A worker left by the last showing.
        QVERIFY(whileModal<PaintingOperatorWindow>(
            [] { SheetPage().crewHelper(); },
            [&](PaintingOperatorWindow *) {
                // This first showing leaves a worker picked, so the checks below prove the next
                // showing clears it.
                QVERIFY(whileModal<WorkerListDialog>(
                    [&] { window.pickWorker()->click(); },
                    [&](WorkerListDialog *list) {
                        QVERIFY(t.program->database().Workers->locate(
                            QStringLiteral("fio"), QStringLiteral("Прежний П.П.")));
                        workerListPage(list).change()->click();
                    }));
                QCOMPARE(window.worker()->text(), QStringLiteral("Прежний П.П."));
            }));
        // Each mode sets the chooser's filter whatever the last showing left.
        findControl<db::Dataset>(findWindow("TForm134"), "painting")->setFiltered(!painting);
        QString seenCaption;
        onNextModal([&](QDialog *d) {
            seenCaption = d->windowTitle();
            // The factor is compared exactly as a double against the row's 1.2 or 0.7.
            QCOMPARE(qobject_cast<PaintingOperatorWindow *>(d)->shareFactor(), factor);
            QVERIFY(window.worker()->text().isEmpty());
            QCOMPARE(qobject_cast<PaintingOperatorWindow *>(d)->workerId(), 0);
            // The rows dataset is closed and its p_id parameter is 0, so no earlier worker's
            // shares are still loaded.
            QVERIFY(!window.rows()->isOpen());
            QCOMPARE(window.rows()->param(QStringLiteral("p_id")).toInt(), 0);
            d->reject();
        });
        if (painting)
            SheetPage().painting();
        else
            SheetPage().crewHelper();
        // The caption tells the two modes apart, since the same window class serves both.
        QCOMPARE(seenCaption, caption);
        // Painting mode keeps the chooser to the painting kinds; crew mode lists all.
        db::Dataset *ops = findControl<db::Dataset>(findWindow("TForm134"), "painting");
        // The filter state was set to the opposite just before, so this passes only if each mode
        // sets it itself.
        QCOMPARE(ops->filtered(), painting);
        if (painting)
            QCOMPARE(ops->filter(), QStringLiteral("v_id=2 or v_id=3"));
        // The sheet's shift is read again afterwards.
        QVERIFY(SheetPage().records()->isOpen());
    }

    void hourBasedWorkGetsTheSheetsDate()
    {
        TestProgram t;
        t.activateSheet();
        // A date far from today is used, so a window that shows the current date instead would
        // fail the comparison.
        SheetPage().date()->setDate(QDate(2026, 11, 3));
        QDate seen;
        onNextModal([&](QDialog *d) {
            seen = HourWorkListPage(d).date()->date();
            d->reject();
        });
        SheetPage().hourWork();
        QCOMPARE(seen, QDate(2026, 11, 3));
    }
};

TABEL_TEST(SheetOpenersTest)
#include "test_sheet_openers.moc"
