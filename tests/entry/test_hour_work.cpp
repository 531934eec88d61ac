// Utility work and average piece rate: the day's list, the entry window, the
// timesheet day of every change and the month's average piece rate.
#include "core/reserved_ids.h"
#include "db/database.h"
#include "db/dataset.h"
#include "entry/server_refusal.h"
#include "support/dataset_values.h"
#include "support/keyboard.h"
#include "support/modal_driver.h"
#include "support/pages_reference.h"
#include "support/pages_shares.h"
#include "support/pages_sheet.h"
#include "support/test_main.h"
#include "support/test_program.h"
#include "ui/entry/hour_work_entry_dialog.h"
#include "ui/entry/hour_work_list_window.h"
#include "ui/reference/nomenclature_group_list_dialog.h"
#include "ui/reference/worker_list_dialog.h"
#include "ui/sheet/daily_sheet_window.h"
#include "ui/widgets/data_grid.h"
#include "ui/widgets/lookup_combo_box.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Short local names for the two hour-work kinds. The kind column and the drop-down's item data
// hold these ids.
constexpr int kUtilityWork = core::kUtilityWorkOperation;
constexpr int kAveragePieceRate = core::kAveragePieceRateOperation;

// The day every row goes on unless a test moves the list's date. Its day of the month is 10, so
// its timesheet column is d10.
const QDate kTuesday(2026, 3, 10);

// The list from the daily sheet's button, on `date`.
void inList(TestProgram &t, const QDate &date, const std::function<void(HourWorkListPage &)> &fn)
{
    SheetPage sheet;
    // The date is set on the sheet before the button is pressed, so the list opens on that date
    // and shows that day's rows.
    sheet.date()->setDate(date);
    QVERIFY(whileModal<HourWorkListWindow>([&sheet] { sheet.hourWork(); },
                                           [&](HourWorkListWindow *w) {
                                               HourWorkListPage list(w);
                                               fn(list);
                                           }));
}

// Opens the entry dialog through `opener`, the list's add or change button, and runs `fn` while it
// is modal. The callers then check whether save closed it.
void throughEntry(QPushButton *opener, const std::function<void(HourWorkEntryPage &)> &fn)
{
    QVERIFY(whileModal<HourWorkEntryDialog>([opener] { opener->click(); },
                                            [&](HourWorkEntryDialog *w) {
                                                HourWorkEntryPage entry(w);
                                                fn(entry);
                                            }));
}

// The page keeps only the window, so the mode is read through a cast back to the dialog.
HourWorkEntryDialog::Mode modeOf(const HourWorkEntryPage &entry)
{
    return qobject_cast<HourWorkEntryDialog *>(entry.window)->mode();
}

void pickWorker(TestProgram &t, const HourWorkEntryPage &entry, const QString &fio)
{
    QVERIFY(whileModal<WorkerListDialog>([entry] { entry.pickWorker()->click(); },
                                         [&](WorkerListDialog *list) {
                                             // The worker is located in the program's own Workers
                                             // dataset and then taken with the list's change
                                             // button.
                                             QVERIFY(t.program->database().Workers->locate(
                                                 QStringLiteral("fio"), fio));
                                             workerListPage(list).change()->click();
                                         }));
    // The picked worker lands in the entry's own box.
    QCOMPARE(entry.worker()->text(), fio.trimmed());
}

// `groups` is the group window, found by its object name before it opens. Its dataset is
// positioned before the change button takes the group into the entry.
void pickGroup(const HourWorkEntryPage &entry, NomenclatureGroupListDialog *groups,
               const QString &caption)
{
    QVERIFY(whileModal<NomenclatureGroupListDialog>([entry] { entry.pickGroup()->click(); },
                                                    [&](NomenclatureGroupListDialog *list) {
                                                        QVERIFY(groups->listDataset()->locate(
                                                            QStringLiteral("s_caption"), caption));
                                                        groupListPage(list).change()->click();
                                                    }));
    QCOMPARE(entry.group()->text(), caption);
}

// The user chooses a kind in the drop-down.
void chooseKind(const HourWorkEntryPage &entry, int kind)
{
    // Fails the test when the kind is not in the drop-down.
    const int index = entry.kind()->findData(kind);
    QVERIFY(index >= 0);
    entry.kind()->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice.
    // Emitting it by hand runs the dialog's handling of a chosen kind, including the sum box
    // update.
    emit entry.kind()->activated(index);
}

void typeHours(const HourWorkEntryPage &entry, const QString &hours)
{
    // Cleared first because the entry opens with 0 in the box, so typing does not append to the
    // old text.
    entry.hours()->clear();
    typeText(entry.hours(), hours);
}

// One hour row as a user enters it. The kind defaults to utility work, which needs no drop-down
// choice, and night to unchecked.
struct Row
{
    QString worker;
    QString group;
    int kind = kUtilityWork;
    QString hours;
    bool night = false;
};

// "Добавить" in the list, the row filled in as a user would, "Записать".
void addRow(TestProgram &t, const HourWorkListPage &list, const Row &row)
{
    throughEntry(list.add(), [&](HourWorkEntryPage &entry) {
        pickWorker(t, entry, row.worker);
        pickGroup(entry, findWindow<NomenclatureGroupListDialog>("TForm26"), row.group);
        // A new entry starts on utility work, so the drop-down is only touched for another kind.
        if (row.kind != kUtilityWork)
            chooseKind(entry, row.kind);
        typeHours(entry, row.hours);
        entry.night()->setChecked(row.night);
        entry.save()->click();
        // A closed dialog after save means the row was accepted; a refusal leaves it open.
        QVERIFY(!entry.window->isVisible());
    });
}

// A one-cell list no timesheet row produces, since real cells are hour counts or "-".
const QStringList kNoRow{QStringLiteral("no row")};

// The hour-work timesheet row's cells of the given days ("-" for a day without
// hours); kNoRow without the row.
QStringList hourRow(TestProgram &t, int worker, int kind, int group, const QList<int> &days)
{
    QStringList cells;
    // One column name d<day> per requested day, in the order given.
    for (int d : days)
        cells << QStringLiteral("d%1").arg(d);
    // The row is keyed by worker, kind and group, and only rows with smena 0 are read.
    const auto rows = t.db.rows(QStringLiteral("select %1 from accounts_dep.h_tabel where "
                                               "w_id=? and i_type=? and id_nom=? and smena=0")
                                    .arg(cells.join(QLatin1Char(','))),
                                {worker, kind, group});
    if (rows.isEmpty())
        return kNoRow;
    QStringList out;
    // Cells come back in the order of `days`. A NULL cell, a day without hours, becomes "-".
    for (const QVariant &cell : rows.first())
        out << (cell.isNull() ? QStringLiteral("-") : cell.toString());
    return out;
}

int fatigueCount(TestProgram &t)
{
    // Counts every hour row in fatigue, whatever its day or month.
    return t.db.scalar(QStringLiteral("select count(*) from accounts_dep.fatigue")).toInt();
}

// The average-piece-rate statement as it was first written, products listed
// without a join; the figures must not change without them.
const char *kGivenAverageRate =
    "UPDATE accounts_dep.fatigue f SET price=coalesce((select case when "
    "coalesce(sum(s.time),0)::numeric(10,2)=0 then 0 else  coalesce(sum((s.kol_vo-s.brak)*"
    "((s.cena+s.cena*f.i_night*0.2)*(case when f.i_holiday = 0 then 1 else 2 end)))/sum(time),"
    "0)::numeric(10,2) end as price  from accounts_dep.smena s, accounts_dep.izdel gas, "
    "accounts_dep.person p where  s.data<? and s.data>=? and p.id=s.w_id and p.id=f.id_p "
    "group by p.id order by fio),0) where i_mnth = ? and i_year = ? and id_o =7778";

// Lists each hour row of the month of `first` as "id=price" in id order. The price is the server's
// text, so no digits are lost when two lists are compared.
QStringList monthPrices(TestProgram &t, const QDate &first)
{
    QStringList out;
    for (const QVariantList &r : t.db.rows(QStringLiteral("select id, price::text from "
                                                          "accounts_dep.fatigue where "
                                                          "i_mnth=? and i_year=? order by id"),
                                           {first.month(), first.year()}))
        out << r[0].toString() + QLatin1Char('=') + r[1].toString();
    return out;
}

} // namespace

class HourWorkTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TABEL_REQUIRE_DATABASE(); }

    // The list's day-off box and the entry's night box both scale the price stored with the row.
    // The sum box shown before saving includes neither.
    void kindPriceAndTheTimesheetDayOfANewRow_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("dayOff");
        QTest::addColumn<bool>("night");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("sum"); // the entry's sum box for 8 hours
        QTest::newRow("working day") << kUtilityWork << false << false << "100"
                                     << "800";
        QTest::newRow("day off") << kUtilityWork << true << false << "200"
                                 << "800";
        QTest::newRow("night") << kUtilityWork << false << true << "120"
                               << "800";
        // Utility work's 100 doubles on a day off and rises by a fifth at night: 100 × 2 × 1.2 =
        // 240. Eight hours give the sum box 800 in every utility row.
        QTest::newRow("night on a day off") << kUtilityWork << true << true << "240"
                                            << "800";
        // The sum box shows 960, so this kind offers 120 an hour. The stored price with both
        // factors is 120 × 2 × 1.2 = 288.
        QTest::newRow("average rate, night on a day off")
            << kAveragePieceRate << true << true << "288"
            << "960";
    }
    void kindPriceAndTheTimesheetDayOfANewRow()
    {
        QFETCH(int, kind);
        QFETCH(bool, dayOff);
        QFETCH(bool, night);
        QFETCH(QString, price);
        QFETCH(QString, sum);
        TestProgram t;
        const int worker = t.db.addWorker(QStringLiteral("Иванов И.И."));
        const int group = t.db.addGroup(QStringLiteral("Каркасы"));
        t.activateSheet();
        inList(t, kTuesday, [&](HourWorkListPage &list) {
            // The day off is chosen in the list before the entry opens; the entry takes it from
            // there.
            list.dayOff()->setChecked(dayOff);
            throughEntry(list.add(), [&](HourWorkEntryPage &entry) {
                // A new entry opens in NewRow mode on utility work, with 0 hours, a price of 100,
                // a zero sum and night enabled.
                QCOMPARE(modeOf(entry), HourWorkEntryDialog::Mode::NewRow);
                QCOMPARE(entry.kind()->keyValue().toInt(), kUtilityWork);
                QCOMPARE(entry.kind()->currentText(), QStringLiteral("Хоз. работы"));
                QCOMPARE(entry.hours()->text(), QStringLiteral("0"));
                QCOMPARE(entry.price()->text(), QStringLiteral("100"));
                QCOMPARE(entry.sum()->text(), QStringLiteral("0"));
                QVERIFY(entry.night()->isEnabled());
                pickWorker(t, entry, QStringLiteral("Иванов И.И."));
                pickGroup(entry, findWindow<NomenclatureGroupListDialog>("TForm26"),
                          QStringLiteral("Каркасы"));
                typeHours(entry, QStringLiteral("8"));
                // The kind is chosen after the hours, so the sum box must follow a kind change as
                // well as typed hours.
                if (kind != kUtilityWork)
                    chooseKind(entry, kind);
                // The sum follows the hours as typed and the kind chosen.
                QCOMPARE(entry.sum()->text(), sum);
                entry.night()->setChecked(night);
                entry.save()->click();
                QVERIFY(!entry.window->isVisible());
            });
            QCOMPARE(fieldValues(list.rows(), QStringLiteral("fio")), QStringList{"Иванов И.И."});
            // The list's sum is the hours times the stored price, with the day-off and night
            // factors included.
            QCOMPARE(list.rows()->number(QStringLiteral("summ")), 8 * price.toDouble());
            // The day-off column shows "+" only on a day-off row.
            QCOMPARE(list.grid()->cellText(0, QStringLiteral("s_holiday")),
                     dayOff ? QStringLiteral("+") : QString());
        });
        // The stored row holds group, kind, worker, the date with its month and year split out,
        // shift 1, the hours, the price and the two flags as 0 or 1.
        const auto rows = t.db.rows(QStringLiteral(
            "select id_nom, id_o, id_p, d_date, i_mnth, i_year, i_smena, cnt, price::text, "
            "i_holiday, i_night from accounts_dep.fatigue"));
        QCOMPARE(rows.size(), 1);
        const QVariantList &r = rows[0];
        QCOMPARE(r[0].toInt(), group);
        QCOMPARE(r[1].toInt(), kind);
        QCOMPARE(r[2].toInt(), worker);
        QCOMPARE(r[3].toDate(), kTuesday);
        QCOMPARE(r[4].toInt(), 3);
        QCOMPARE(r[5].toInt(), 2026);
        QCOMPARE(r[6].toInt(), 1);
        QCOMPARE(r[7].toInt(), 8);
        QCOMPARE(r[8].toDouble(), price.toDouble());
        QCOMPARE(r[9].toInt(), dayOff ? 1 : 0);
        QCOMPARE(r[10].toInt(), night ? 1 : 0);
        // The timesheet row for this worker, kind and group holds the 8 hours in the day-10
        // column, with month, year and night flag.
        const auto cell = t.db.rows(
            QStringLiteral(
                "select d10, month, year, i_night from accounts_dep.h_tabel where w_id=? and "
                "i_type=? and id_nom=? and smena=0"),
            {worker, kind, group});
        QCOMPARE(cell.size(), 1);
        QStringList got;
        for (const QVariant &v : cell[0])
            got << v.toString();
        QCOMPARE(got, (QStringList{"8", "3", "2026", night ? "1" : "0"}));
        QVERIFY(t.messages.boxes.isEmpty());
    }

    // 33.3333 with its factors gives digits beyond cents, and fatigue must keep them as
    // hourWorkPrice computes them.
    void priceIsWrittenExactly_data()
    {
        QTest::addColumn<bool>("dayOff");
        QTest::addColumn<bool>("night");
        QTest::addColumn<QString>("price");
        QTest::newRow("night") << false << true << "39.99996";
        QTest::newRow("night on a day off") << true << true << "79.99992";
        QTest::newRow("day off") << true << false << "66.6666";
    }
    void priceIsWrittenExactly()
    {
        QFETCH(bool, dayOff);
        QFETCH(bool, night);
        QFETCH(QString, price);
        TestProgram t;
        t.db.addWorker(QStringLiteral("Иванов И.И."));
        t.db.addGroup(QStringLiteral("Каркасы"));
        // Gives utility work a price of 33.3333 an hour, which the entry then offers.
        t.db.exec(QStringLiteral("update accounts_dep.norm set price=33.3333 where o_id=7777"));
        t.activateSheet();
        inList(t, kTuesday, [&](HourWorkListPage &list) {
            list.dayOff()->setChecked(dayOff);
            addRow(t, list,
                   {QStringLiteral("Иванов И.И."), QStringLiteral("Каркасы"), kUtilityWork,
                    QStringLiteral("3"), night});
        });
        // Read as text, so the comparison sees the stored digits, such as 39.99996, rather than a
        // float rounded for display.
        QCOMPARE(
            t.db.scalar(QStringLiteral("select price::text from accounts_dep.fatigue")).toString(),
            price);
        QVERIFY(t.messages.boxes.isEmpty());
    }

    void changeMadeMeanwhileAtAnotherWorkstationIsNotOverwritten_data()
    {
        QTest::addColumn<bool>("beforeOpening"); // the list still shows the old hours
        QTest::newRow("while the entry is open") << false;
        QTest::newRow("after the list was read") << true;
    }
    void changeMadeMeanwhileAtAnotherWorkstationIsNotOverwritten()
    {
        QFETCH(bool, beforeOpening);
        TestProgram t;
        const int worker = t.db.addWorker(QStringLiteral("Иванов И.И."));
        const int group = t.db.addGroup(QStringLiteral("Каркасы"));
        t.activateSheet();
        // Run on the test's own connection, standing for another workstation that sets the row to
        // 6 hours.
        const QString otherChange =
            QStringLiteral("update accounts_dep.fatigue set cnt=6 where id_p=?");
        inList(t, kTuesday, [&](HourWorkListPage &list) {
            addRow(t, list,
                   {QStringLiteral("Иванов И.И."), QStringLiteral("Каркасы"), kUtilityWork,
                    QStringLiteral("5")});
            // Here the change comes before the entry opens, so the list and the entry both still
            // show 5.
            if (beforeOpening)
                t.db.exec(otherChange, {worker});
            throughEntry(list.change(), [&](HourWorkEntryPage &entry) {
                QCOMPARE(entry.hours()->text(), QStringLiteral("5"));
                if (!beforeOpening)
                    t.db.exec(otherChange, {worker}); // the test's own second connection
                typeHours(entry, QStringLiteral("7"));
                entry.save()->click();
                QVERIFY(!entry.window->isVisible());
            });
            // Saving 7 over a row changed since it was read is refused with a message to reopen
            // it. The entry closes anyway, and the row keeps 6.
            QCOMPARE(t.messages.lines(),
                     QStringList{QStringLiteral("Ошибка: Позиция изменена на другом рабочем "
                                                "месте. Откройте её заново.")});
            // The list shows the other workstation's hours; opened again, the row takes the change.
            QCOMPARE(list.rows()->integer(QStringLiteral("cnt")), 6);
            QCOMPARE(t.db.scalar(QStringLiteral("select cnt from accounts_dep.fatigue")).toInt(),
                     6);
            // Reopened, the entry reads the current 6, and its save of 7 is accepted.
            throughEntry(list.change(), [&](HourWorkEntryPage &entry) {
                QCOMPARE(entry.hours()->text(), QStringLiteral("6"));
                typeHours(entry, QStringLiteral("7"));
                entry.save()->click();
                QVERIFY(!entry.window->isVisible());
            });
        });
        // A single box, so the second save gave no message.
        QCOMPARE(t.messages.boxes.size(), 1);
        QCOMPARE(t.db.scalar(QStringLiteral("select cnt from accounts_dep.fatigue")).toInt(), 7);
        // The timesheet day follows the accepted save: 7 hours on day 10.
        QCOMPARE(hourRow(t, worker, kUtilityWork, group, {10}), (QStringList{"7"}));
    }

    void rowDeletedMeanwhileIsNeitherChangedNorDeleted()
    {
        TestProgram t;
        t.db.addWorker(QStringLiteral("Иванов И.И."));
        t.db.addGroup(QStringLiteral("Каркасы"));
        t.activateSheet();
        // The only question this test raises is the delete's confirmation; it is answered yes.
        t.messages.answers << true;
        const QString deleteElsewhere = QStringLiteral("delete from accounts_dep.fatigue");
        inList(t, kTuesday, [&](HourWorkListPage &list) {
            addRow(t, list,
                   {QStringLiteral("Иванов И.И."), QStringLiteral("Каркасы"), kUtilityWork,
                    QStringLiteral("5")});
            // The row vanishes while the entry is open. Its save is refused, the entry closes and
            // the list rereads to nothing.
            throughEntry(list.change(), [&](HourWorkEntryPage &entry) {
                t.db.exec(deleteElsewhere);
                typeHours(entry, QStringLiteral("7"));
                entry.save()->click();
                QVERIFY(!entry.window->isVisible());
            });
            QCOMPARE(list.rows()->recordCount(), 0);
            addRow(t, list,
                   {QStringLiteral("Иванов И.И."), QStringLiteral("Каркасы"), kUtilityWork,
                    QStringLiteral("4")});
            // This time the row vanishes while the list still shows it.
            t.db.exec(deleteElsewhere);
            // The list still shows the row; deleting it asks, then finds it gone.
            list.remove()->click();
            QCOMPARE(list.rows()->recordCount(), 0);
        });
        // The change gets an error. The delete, once confirmed, adds no second message for a row
        // already gone.
        QCOMPARE(t.messages.lines(), (QStringList{"Ошибка: Позиция уже удалена из списка.",
                                                  "Удаление: Удалить позицию из списка?"}));
        // Neither the refused change nor the delete left a row.
        QCOMPARE(fatigueCount(t), 0);
    }

    void timesheetDayFollowsAddChangeAndDelete()
    {
        TestProgram t;
        const int a = t.db.addWorker(QStringLiteral("Аверин А.А."));
        const int b = t.db.addWorker(QStringLiteral("Борисов Б.Б."));
        const int g1 = t.db.addGroup(QStringLiteral("Каркасы"));
        const int g2 = t.db.addGroup(QStringLiteral("Рамы"));
        // Days 10 and 11, the list's first day and the next, read from every timesheet row below.
        const QList<int> days{10, 11};
        const QString aa = QStringLiteral("Аверин А.А.");
        t.activateSheet();
        // Two yes answers, one for each delete below.
        t.messages.answers << true << true;
        inList(t, kTuesday, [&](HourWorkListPage &list) {
            addRow(t, list, {aa, QStringLiteral("Каркасы"), kUtilityWork, QStringLiteral("4")});
            addRow(t, list, {aa, QStringLiteral("Каркасы"), kUtilityWork, QStringLiteral("3")});
            // Two rows of one worker, kind and group on one day add up in one timesheet cell: 4 +
            // 3 = 7.
            QCOMPARE(hourRow(t, a, kUtilityWork, g1, days), (QStringList{"7", "-"}));
            list.date()->setDate(kTuesday.addDays(1));
            addRow(t, list, {aa, QStringLiteral("Каркасы"), kUtilityWork, QStringLiteral("2")});
            QCOMPARE(hourRow(t, a, kUtilityWork, g1, days), (QStringList{"7", "2"}));
            // The list now holds only the next day's row; its id is kept to find it again later.
            const int nextDayRow = list.rows()->integer(QStringLiteral("id"));
            list.date()->setDate(kTuesday);
            // Back on day 10, the list shows both rows again.
            QCOMPARE(list.rows()->recordCount(), 2);

            // The 3 hours move to another group: both groups' day is recomputed.
            QVERIFY(list.rows()->locate(QStringLiteral("cnt"), 3));
            throughEntry(list.change(), [&](HourWorkEntryPage &entry) {
                // Opened for change, the entry shows the row's worker and hours and keeps night
                // disabled.
                QCOMPARE(modeOf(entry), HourWorkEntryDialog::Mode::ChangeRow);
                QCOMPARE(entry.worker()->text(), aa);
                QCOMPARE(entry.hours()->text(), QStringLiteral("3"));
                QVERIFY(!entry.night()->isEnabled());
                pickGroup(entry, findWindow<NomenclatureGroupListDialog>("TForm26"),
                          QStringLiteral("Рамы"));
                entry.save()->click();
            });
            // Каркасы keeps the other 4 hours on day 10 and its 2 on day 11, while Рамы gets 3 on
            // day 10.
            QCOMPARE(hourRow(t, a, kUtilityWork, g1, days), (QStringList{"4", "2"}));
            QCOMPARE(hourRow(t, a, kUtilityWork, g2, days), (QStringList{"3", "-"}));

            // The 4 hours go to another worker: the day empties, the row keeps its other day.
            QVERIFY(list.rows()->locate(QStringLiteral("cnt"), 4));
            throughEntry(list.change(), [&](HourWorkEntryPage &entry) {
                pickWorker(t, entry, QStringLiteral("Борисов Б.Б."));
                entry.save()->click();
            });
            QCOMPARE(hourRow(t, a, kUtilityWork, g1, days), (QStringList{"-", "2"}));
            // The hours leave the old worker's day and land on a new timesheet row for the new
            // worker.
            QCOMPARE(hourRow(t, b, kUtilityWork, g1, days), (QStringList{"4", "-"}));

            // Deleting the last hours of a row removes the row.
            QVERIFY(list.rows()->locate(QStringLiteral("cnt"), 3));
            list.remove()->click();
            // With no hours left on any day, the timesheet row itself is removed.
            QCOMPARE(hourRow(t, a, kUtilityWork, g2, days), kNoRow);
            list.date()->setDate(kTuesday.addDays(1));
            QVERIFY(list.rows()->locate(QStringLiteral("id"), nextDayRow));
            list.remove()->click();
            QCOMPARE(list.rows()->recordCount(), 0);
        });
        // Once the next day's row is deleted, the first worker has no hours left in that group, so
        // that row goes too.
        QCOMPARE(hourRow(t, a, kUtilityWork, g1, days), kNoRow);
        QCOMPARE(hourRow(t, b, kUtilityWork, g1, days), (QStringList{"4", "-"}));
        // Only the moved 4-hour row survives in fatigue. The two boxes shown were the two delete
        // questions.
        QCOMPARE(fatigueCount(t), 1);
        QCOMPARE(t.messages.boxes.size(), 2);
    }

    // Two months, the second in December, so the next month's first day falls in the following
    // year.
    void averagePieceRateOfTheListsMonth_data()
    {
        QTest::addColumn<QDate>("listDate");
        QTest::newRow("March") << QDate(2026, 3, 17);
        QTest::newRow("December") << QDate(2025, 12, 17);
    }
    void averagePieceRateOfTheListsMonth()
    {
        QFETCH(QDate, listDate);
        const QDate first(listDate.year(), listDate.month(), 1);
        // The month's last day, used for the rows on the month's edge.
        const QDate last = first.addMonths(1).addDays(-1);
        TestProgram t;
        const int a = t.db.addWorker(QStringLiteral("Аверин А.А."));
        const int b = t.db.addWorker(QStringLiteral("Борисов Б.Б."));
        const int group = t.db.addGroup(QStringLiteral("Каркасы"));
        const int product = t.db.addProduct(QStringLiteral("КР-1"), group);
        t.db.addProduct(QStringLiteral("КР-2"), group);
        const int op = t.db.addOperation(product, t.db.addKind(QStringLiteral("Резка")), 0,
                                         QStringLiteral("60"));
        // 19 records of 600 over 8 hours and a painting share of 600 on the last day:
        // 12,000 over 160 hours.
        for (int i = 0; i < 19; ++i) {
            TestDatabase::Record r{first.addDays(i), 1, a, product, op, QStringLiteral("60")};
            // The first record makes 12 pieces with 2 rejected, so 10 × 60 = 600 like the rest.
            // Only if rejects are deducted does the average stay 12,000 / 160 = 75.
            r.kolVo = i == 0 ? 12 : 10;
            r.brak = i == 0 ? 2 : 0;
            t.db.addRecord(r);
        }
        // The painting share goes on the last day with shift 2 and counts in the month's average
        // like any record.
        t.db.addRecord({last, 2, a, 7780, 7780, QStringLiteral("600")});
        // Records just outside the month would pull the average up.
        for (const QDate &d : {first.addDays(-1), last.addDays(1)})
            t.db.addRecord({d, 1, a, product, op, QStringLiteral("1000"), 10, 0, 0, 1});
        // Inserts an 8-hour row priced 120 straight into fatigue, on `day` with its month and year
        // and the given day-off and night flags.
        const auto addHours = [&](int worker, int kind, const QDate &day, int holiday, int night) {
            t.db.exec(QStringLiteral("insert into accounts_dep.fatigue(id_nom, id_o, id_p, "
                                     "d_date, i_mnth, i_year, cnt, price, i_holiday, i_night) "
                                     "values(?, ?, ?, ?, ?, ?, 8, 120, ?, ?)"),
                      {group, kind, worker, day, day.month(), day.year(), holiday, night});
        };
        // The four flag combinations of the first worker are expected at 75, 75 × 1.2 = 90 at
        // night, 75 × 2 = 150 on a day off and 75 × 2 × 1.2 = 180 with both.
        addHours(a, kAveragePieceRate, first, 0, 0);
        addHours(a, kAveragePieceRate, first.addDays(1), 0, 1);
        addHours(a, kAveragePieceRate, first.addDays(2), 1, 0);
        addHours(a, kAveragePieceRate, last, 1, 1);
        // The second worker has no records, so the sum of time is 0 and the price becomes 0.
        addHours(b, kAveragePieceRate, first, 0, 0);
        // A utility-work row and an average-rate row of the next month must both keep their 120.
        addHours(a, kUtilityWork, first, 0, 0);
        addHours(a, kAveragePieceRate, last.addDays(1), 0, 0);
        t.activateSheet();
        inList(t, listDate, [&](HourWorkListPage &list) {
            // The button recomputes the month of the list's date, a day that has no hour rows of
            // its own.
            list.averageRate()->click();
            QCOMPARE(list.rows()->recordCount(), 0); // nothing on the list's own day
        });
        const auto prices = t.db.rows(
            QStringLiteral("select price::numeric::text from accounts_dep.fatigue order by id"));
        QStringList got;
        for (const QVariantList &r : prices)
            got << QString::number(r[0].toDouble());
        QCOMPARE(got, (QStringList{"75", "90", "150", "180", "0", "120", "120"}));

        // The statement with the products listed without a join gives the same prices.
        const QStringList ours = monthPrices(t, first);
        // The rows the given statement updates, those with id_o 7778, are set to -1 first, so only
        // the statement can bring back the figures just read.
        t.db.exec(QStringLiteral("update accounts_dep.fatigue set price = -1 where id_o = 7778"));
        // Parameters follow the statement's placeholders: before the next month's first day, from
        // this month's first day, then the month and year of the rows to update.
        t.db.exec(QString::fromUtf8(kGivenAverageRate),
                  {first.addMonths(1), first, first.month(), first.year()});
        // Rows neither computation touches must compare equal as well.
        QCOMPARE(monthPrices(t, first), ours);
        QVERIFY(t.messages.boxes.isEmpty());
    }

    void dateChangeSetsTheDayOffAndTheSheetsShowingDoesNot()
    {
        TestProgram t;
        const int worker = t.db.addWorker(QStringLiteral("Иванов И.И."));
        const int group = t.db.addGroup(QStringLiteral("Каркасы"));
        // A Saturday, so date changes can move the list between days off and working days.
        const QDate saturday(2026, 3, 14);
        // Inserted directly on the Saturday, with no day-off or night flag given.
        t.db.exec(QStringLiteral("insert into accounts_dep.fatigue(id_nom, id_o, id_p, d_date, "
                                 "i_mnth, i_year, cnt, price) values(?, 7777, ?, ?, 3, 2026, 5, "
                                 "200)"),
                  {group, worker, saturday});
        t.activateSheet();
        // The list window exists before it is shown. Checking its box now lets the test see
        // whether opening the list resets it.
        HourWorkListPage::shown().dayOff()->setChecked(true);
        inList(t, kTuesday, [&](HourWorkListPage &list) {
            // Opened on a working day, the box stays checked, so showing the list leaves it as it
            // was.
            QVERIFY(list.dayOff()->isChecked());
            QCOMPARE(list.rows()->recordCount(), 0);
            // Changing the date sets the box from the new date. It is checked on Saturday and
            // Sunday and cleared on Monday.
            list.date()->setDate(saturday);
            QVERIFY(list.dayOff()->isChecked());
            // Once the date is the Saturday, the list shows that day's row.
            QCOMPARE(list.rows()->recordCount(), 1);
            QCOMPARE(list.grid()->cellText(0, QStringLiteral("s_caption")),
                     QStringLiteral("Каркасы"));
            list.date()->setDate(saturday.addDays(2));
            QVERIFY(!list.dayOff()->isChecked());
            list.date()->setDate(saturday.addDays(1));
            QVERIFY(list.dayOff()->isChecked());
            // Cleared by hand, the box stays cleared when the list is opened again on the Saturday
            // itself.
            list.dayOff()->setChecked(false);
        });
        inList(t, saturday, [&](HourWorkListPage &list) {
            QVERIFY(!list.dayOff()->isChecked());
            QCOMPARE(list.rows()->recordCount(), 1);
        });
    }

    void refusalsWriteNothing()
    {
        TestProgram t;
        t.db.addWorker(QStringLiteral("Иванов И.И."));
        t.db.addGroup(QStringLiteral("Каркасы"));
        t.activateSheet();
        // One no answer, for the only delete that asks.
        t.messages.answers << false;
        inList(t, kTuesday, [&](HourWorkListPage &list) {
            // Nothing to change or delete: empty boxes, and no question.
            list.remove()->click();
            // Change on an empty list opens an entry with empty boxes. Its save is refused, and
            // the entry stays open.
            throughEntry(list.change(), [&](HourWorkEntryPage &entry) {
                QVERIFY(entry.worker()->text().isEmpty());
                QVERIFY(entry.group()->text().isEmpty());
                entry.save()->click();
                QVERIFY(entry.window->isVisible());
            });
            throughEntry(list.add(), [&](HourWorkEntryPage &entry) {
                pickWorker(t, entry, QStringLiteral("Иванов И.И."));
                typeHours(entry, QStringLiteral("8"));
                // Saving without a group is refused the same way. With the group picked, 0 hours
                // get a different refusal.
                entry.save()->click();
                pickGroup(entry, findWindow<NomenclatureGroupListDialog>("TForm26"),
                          QStringLiteral("Каркасы"));
                typeHours(entry, QStringLiteral("0"));
                entry.save()->click();
                QVERIFY(entry.window->isVisible());
                typeHours(entry, QStringLiteral("6"));
                entry.save()->click();
                QVERIFY(!entry.window->isVisible());
            });
            // Delete asks about the new row, is answered no and keeps it.
            list.remove()->click();
            QCOMPARE(list.rows()->recordCount(), 1);
        });
        QCOMPARE(t.messages.lines(), (QStringList{"Ошибка: Все поля должны быть заполнены!",
                                                  "Ошибка: Все поля должны быть заполнены!",
                                                  "Ошибка: Нужно завести количество!",
                                                  "Удаление: Удалить позицию из списка?"}));
        // Only the 6-hour row was written.
        QCOMPARE(fatigueCount(t), 1);
    }

    void aFailedTimesheetDayUndoesTheRow_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("add") << "add";
        QTest::newRow("change") << "change";
        QTest::newRow("delete") << "delete";
    }
    void aFailedTimesheetDayUndoesTheRow()
    {
        QFETCH(QString, action);
        TestProgram t;
        const int worker = t.db.addWorker(QStringLiteral("Иванов И.И."));
        const int g1 = t.db.addGroup(QStringLiteral("Каркасы"));
        t.db.addGroup(QStringLiteral("Рамы"));
        t.activateSheet();
        if (action == QLatin1String("delete"))
            t.messages.answers << true;
        const QString before = QStringLiteral("select id_nom, cnt from accounts_dep.fatigue");
        inList(t, kTuesday, [&](HourWorkListPage &list) {
            addRow(t, list,
                   {QStringLiteral("Иванов И.И."), QStringLiteral("Каркасы"), kUtilityWork,
                    QStringLiteral("5")});
            const auto rows = t.db.rows(before);
            // From here on, every write to h_tabel raises on the server, so any action that
            // touches the timesheet fails there.
            refuseOnServer(t.db, QStringLiteral("insert or update or delete"),
                           QStringLiteral("accounts_dep.h_tabel"));
            if (action == QLatin1String("delete")) {
                list.remove()->click();
            } else {
                // Add and change both pick the other group and 7 hours, so a successful action
                // would show in fatigue.
                throughEntry(action == QLatin1String("add") ? list.add() : list.change(),
                             [&](HourWorkEntryPage &entry) {
                                 pickWorker(t, entry, QStringLiteral("Иванов И.И."));
                                 pickGroup(entry,
                                           findWindow<NomenclatureGroupListDialog>("TForm26"),
                                           QStringLiteral("Рамы"));
                                 typeHours(entry, QStringLiteral("7"));
                                 entry.save()->click();
                                 // The user may try again.
                                 QVERIFY(entry.window->isVisible());
                             });
            }
            // fatigue is as it was before the action: the hour row and its timesheet day are
            // written together or not at all.
            QCOMPARE(t.db.rows(before), rows);
            QCOMPARE(list.rows()->recordCount(), 1);
        });
        // Delete shows its question and then the error; add and change show only the error. In
        // each case the last box carries the server's exception text.
        QCOMPARE(t.messages.boxes.size(), action == QLatin1String("delete") ? 2 : 1);
        QVERIFY(t.messages.boxes.last().text.contains(QStringLiteral("refused by test")));
        // The timesheet still holds the original 5 hours on day 10.
        QCOMPARE(hourRow(t, worker, kUtilityWork, g1, {10}), (QStringList{"5"}));
    }
};

TABEL_TEST(HourWorkTest)
#include "test_hour_work.moc"
