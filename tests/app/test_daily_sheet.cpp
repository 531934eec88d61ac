// The daily sheet: what it shows, its date and shifts, delete, confirmation,
// the record editor's prefill and the windows it opens.
#include "db/database.h"
#include "db/sql_error.h"
#include "support/modal_driver.h"
#include "support/pages_sheet.h"
#include "support/test_main.h"
#include "support/test_program.h"
#include "ui/entry/record_editor_dialog.h"
#include "ui/sheet/daily_sheet_window.h"
#include "ui/widgets/data_grid.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Every per-day test works on this Monday. The day-off test's Friday, Saturday and Sunday fall in
// the same week, and the timesheet rows below hold this day in column d7 of month 12.
const QDate kMonday(2026, 12, 7);

// A small plant: two workers, one painting and one plain operation.
struct Plant
{
    // Creates the workers, a group, one product and two operation kinds through the test database,
    // keeping the ids the tests use. Prices go in as text; the editor test later expects 3.33335
    // back exactly as the painting operation's final price.
    explicit Plant(TestDatabase &db)
    {
        ivanov = db.addWorker(QStringLiteral("Иванов И.И."));
        petrov = db.addWorker(QStringLiteral("Петров П.П."));
        const int group = db.addGroup(QStringLiteral("Каркасы"));
        product = db.addProduct(QStringLiteral("КР-12"), group);
        const int cutting = db.addKind(QStringLiteral("Резка"));
        const int painting = db.addKind(QStringLiteral("Грунт краска"));
        plainOp = db.addOperation(product, cutting, 0, QStringLiteral("12.5"));
        paintOp = db.addOperation(product, painting, 1, QStringLiteral("3.33335"));
    }
    int ivanov, petrov, product, plainOp, paintOp;
};

// The sheet after a login with `code`, moved to `date`.
void openSheet(TestProgram &t, const QString &code, const QDate &date)
{
    // The sheet must be activated before goTo: activation sets the date box to today, as
    // activationLeavesOnlyFirstShiftOpen checks, and would otherwise replace the date asked for.
    t.activateSheet(code);
    SheetPage sheet;
    sheet.goTo(date);
}

// Finds a worker's row by the trimmed fio, so padding on the stored text does not matter and tests
// need not rely on row order. Returns -1 when no row has that name.
int rowOf(db::Dataset *ds, const QString &fio)
{
    for (int r = 0; r < ds->recordCount(); ++r) {
        if (ds->value(r, QStringLiteral("fio")).toString().trimmed() == fio)
            return r;
    }
    return -1;
}

} // namespace

// Each slot builds its own TestProgram and fixture records. Questions are answered from
// t.messages.answers, and every box shown is kept in t.messages, so the assertions read the
// dialogue the sheet held instead of a real window.
class DailySheetTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TABEL_REQUIRE_DATABASE(); }

    void showsConfirmedAndUnconfirmedInColour()
    {
        TestProgram t;
        Plant p(t.db);
        const int sidorov = t.db.addWorker(QStringLiteral("Сидоров С.С."));
        const int orlov = t.db.addWorker(QStringLiteral("Орлов О.О."));
        const struct
        {
            int worker;
            QString ok;
        } rows[] = {{p.ivanov, QStringLiteral("ok")},
                    {p.petrov, QStringLiteral("да")},
                    {sidorov, QStringLiteral("no")},
                    {orlov, QString()}};
        // The records differ only in the ok mark, so the mark alone decides whether a row is
        // listed and how its ok cell looks.
        for (const auto &r : rows)
            t.db.addRecord({kMonday, 1, r.worker, p.product, p.plainOp, QStringLiteral("12.5"), 10,
                            2, 0, 8, r.ok});
        openSheet(t, QStringLiteral("3857"), kMonday);
        db::Dataset *ds = t.program->database().Smena1;
        SheetPage sheet;
        QCOMPARE(ds->recordCount(), 3); // the record without a mark is not listed
        QCOMPARE(rowOf(ds, QStringLiteral("Орлов О.О.")), -1);
        // The ok field is expected at column index 10. Checking the field name first makes a
        // reordering of the grid's columns fail here rather than read the wrong cell.
        const int okColumn = 10;
        QCOMPARE(sheet.grid()->columns().at(okColumn).field, QStringLiteral("ok"));
        const struct
        {
            QString fio;
            QColor colour;
        } expected[] = {{QStringLiteral("Иванов И.И."), QColor(0, 128, 0)},
                        {QStringLiteral("Петров П.П."), QColor(0, 128, 0)},
                        {QStringLiteral("Сидоров С.С."), QColor(255, 0, 0)}};
        // 'ok' and 'да' both give green and 'no' gives red, each in bold. Column 0 gets no text
        // colour, and every listed row shows its sum with two decimals.
        for (const auto &e : expected) {
            const int row = rowOf(ds, e.fio);
            QVERIFY(row >= 0);
            const models::CellLook look = sheet.grid()->cellLook(row, okColumn);
            QCOMPARE(look.text.value(), e.colour);
            QVERIFY(look.bold.value());
            QVERIFY(!sheet.grid()->cellLook(row, 0).text.has_value());
            QCOMPARE(sheet.grid()->cellText(row, QStringLiteral("summa")),
                     QStringLiteral("100.00"));
        }
    }

    // Weekend dates tick the day-off box and draw it bold and red; weekdays leave it plain. Friday
    // and Monday cover the weekdays on either side of the weekend.
    void dayOffFollowsThePickedDate_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("dayOff");
        QTest::newRow("saturday") << QDate(2026, 12, 12) << true;
        QTest::newRow("sunday") << QDate(2026, 12, 13) << true;
        QTest::newRow("monday") << kMonday << false;
        QTest::newRow("friday") << QDate(2026, 12, 11) << false;
    }
    void dayOffFollowsThePickedDate()
    {
        QFETCH(QDate, date);
        QFETCH(bool, dayOff);
        TestProgram t;
        SheetPage sheet;
        openSheet(t, QStringLiteral("3857"), date);
        QCOMPARE(sheet.dayOff()->isChecked(), dayOff);
        QCOMPARE(sheet.dayOff()->font().bold(), dayOff);
        QCOMPARE(sheet.dayOff()->palette().color(QPalette::WindowText) == QColor(255, 0, 0),
                 dayOff);
    }

    void dateLoadsOnlyOnEnterOrCalendar()
    {
        TestProgram t;
        Plant p(t.db);
        t.db.addRecord({kMonday, 1, p.ivanov, p.product, p.plainOp});
        openSheet(t, QStringLiteral("3857"), QDate(2026, 12, 1));
        SheetPage sheet;
        db::Dataset *ds = t.program->database().Smena1;
        QCOMPARE(ds->recordCount(), 0);
        // Typing a date and leaving the box reloads nothing.
        sheet.date()->setDate(kMonday);
        sheet.grid()->setFocus();
        QCOMPARE(ds->param(QStringLiteral("data")).toDate(), QDate(2026, 12, 1));
        QCOMPARE(ds->recordCount(), 0);
        // Return applies the date: the dataset's data parameter moves to the Monday, the record
        // appears, and Smena4 must be open as well.
        QTest::keyClick(sheet.date(), Qt::Key_Return);
        QCOMPARE(ds->param(QStringLiteral("data")).toDate(), kMonday);
        QCOMPARE(ds->recordCount(), 1);
        QVERIFY(t.program->database().Smena4->isOpen());
    }

    // Activation sets today's date and loads only shift 1. Switching to shift 2 points the grid at
    // Smena2, which shows no rows until refresh loads it.
    void activationLeavesOnlyFirstShiftOpen()
    {
        TestProgram t;
        Plant p(t.db);
        const QDate today = QDate::currentDate();
        t.db.addRecord({today, 1, p.ivanov, p.product, p.plainOp});
        t.db.addRecord({today, 2, p.petrov, p.product, p.plainOp});
        SheetPage sheet;
        t.activateSheet();
        QCOMPARE(sheet.date()->date(), today);
        QCOMPARE(t.program->database().Smena1->recordCount(), 1);
        sheet.shift(2)->setChecked(true);
        QCOMPARE(sheet.window->shift(), 2);
        QCOMPARE(sheet.grid()->dataset(), t.program->database().Smena2);
        QCOMPARE(sheet.grid()->model()->rowCount(), 0);
        QVERIFY(sheet.shift(2)->font().bold());
        QVERIFY(!sheet.shift(1)->font().bold());
        // The chosen shift button is drawn bold on a green background, and shift 1 loses its bold.
        QCOMPARE(sheet.shift(2)->palette().color(QPalette::Window), QColor(0, 128, 0));
        sheet.refresh();
        QCOMPARE(sheet.grid()->model()->rowCount(), 1);
        // Shift buttons do not re-point the records "Покраска" and "Бригада"
        // refresh: those of the last record action, shift 1 here.
        t.db.addRecord({today, 1, p.petrov, p.product, p.plainOp});
        QVERIFY(whileModal<QDialog>([&] { sheet.crewHelper(); }, [](QDialog *) {}));
        QCOMPARE(t.program->database().Smena1->recordCount(), 2);
    }

    // Each row sets up one or two shift 2 records on the Monday and a timesheet row for Ivanov
    // with d7 = 8, plus d8 when otherDay is not empty. The expected pair is what d7 and d8 hold
    // after the delete.
    void deleteKeepsTimesheetDay_data()
    {
        QTest::addColumn<bool>("secondRecord");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("recordsLeft");
        QTest::addColumn<QString>("otherDay"); // another day of the row before the delete
        QTest::addColumn<QStringList>("row");  // d7 and d8 after; empty: the row is gone
        QTest::newRow("last day of the row") << false << true << 0 << "" << QStringList{};
        // The only record of the day goes, so d7 becomes null while d8 keeps 6. With no other day
        // either, the whole timesheet row is removed instead.
        QTest::newRow("only record of a day, other days kept")
            << false << true << 0 << "6" << QStringList{"", "6"};
        // The records carry 3 and 5 hours (the last field). Deleting the current one, the 3-hour
        // record, rewrites d7 from 8 to the 5 hours of the record left. Answering no leaves the
        // inserted 8 as it was.
        QTest::newRow("one of two") << true << true << 1 << "6" << QStringList{"5", "6"};
        QTest::newRow("answered no") << true << false << 2 << "" << QStringList{"8", ""};
    }
    void deleteKeepsTimesheetDay()
    {
        QFETCH(bool, secondRecord);
        QFETCH(bool, answer);
        QFETCH(int, recordsLeft);
        QFETCH(QString, otherDay);
        QFETCH(QStringList, row);
        TestProgram t;
        Plant p(t.db);
        t.db.addRecord(
            {kMonday, 2, p.ivanov, p.product, p.plainOp, QStringLiteral("10"), 1, 0, 1, 3});
        if (secondRecord)
            t.db.addRecord(
                {kMonday, 2, p.ivanov, p.product, p.plainOp, QStringLiteral("10"), 1, 0, 2, 5});
        // nullif turns an empty otherDay into a null d8, so those rows fill only d7.
        t.db.exec(QStringLiteral("insert into accounts_dep.h_tabel(w_id, month, year, smena, d7, "
                                 "d8) values(?, 12, 2026, 2, 8, nullif(?, '')::int)"),
                  {p.ivanov, otherDay});
        openSheet(t, QStringLiteral("3857"), kMonday);
        SheetPage sheet;
        // The records are in shift 2, so the grid must be switched before remove can act on them.
        sheet.shift(2)->setChecked(true);
        // The recorder hands this answer back when the delete asks its question.
        t.messages.answers.enqueue(answer);
        sheet.remove();
        QCOMPARE(t.messages.lines(),
                 QStringList{QStringLiteral("Удаление: Удалить позицию из списка?")});
        QCOMPARE(t.db.scalar(QStringLiteral("select count(*) from accounts_dep.smena")).toInt(),
                 recordsLeft);
        QCOMPARE(t.program->database().Smena2->recordCount(), recordsLeft);
        const auto rows = t.db.rows(QStringLiteral("select d7, d8 from accounts_dep.h_tabel"));
        if (row.isEmpty()) {
            QVERIFY(rows.isEmpty());
        } else {
            // A null column reads as an empty string, matching the empty entries of the expected
            // pair.
            const auto text = [](const QVariant &v) {
                return v.isNull() ? QString() : v.toString();
            };
            QCOMPARE(rows.size(), 1);
            QCOMPARE(text(rows.at(0).at(0)), row.at(0));
            QCOMPARE(text(rows.at(0).at(1)), row.at(1));
        }
    }

    // The trigger makes every update of h_tabel fail. The test expects both records still in place
    // after the failure, so the record delete must not outlive the failed timesheet step.
    void deleteIsUndoneWhenTimesheetFails()
    {
        TestProgram t;
        Plant p(t.db);
        t.db.addRecord(
            {kMonday, 1, p.ivanov, p.product, p.plainOp, QStringLiteral("10"), 1, 0, 1, 3});
        t.db.addRecord(
            {kMonday, 1, p.ivanov, p.product, p.plainOp, QStringLiteral("10"), 1, 0, 2, 5});
        t.db.exec(QStringLiteral(
            "create function accounts_dep.no_update() returns trigger "
            "language plpgsql as $$ begin raise exception 'timesheet locked'; end $$"));
        t.db.exec(
            QStringLiteral("create trigger lock_h before update on accounts_dep.h_tabel "
                           "for each row execute function accounts_dep.no_update()"));
        // With two records on the day, deleting one has to update d7 rather than remove the row,
        // and that update is what hits the trigger.
        t.db.exec(QStringLiteral("insert into accounts_dep.h_tabel(w_id, month, year, smena, d7) "
                                 "values(?, 12, 2026, 1, 8)"),
                  {p.ivanov});
        openSheet(t, QStringLiteral("3857"), kMonday);
        t.messages.answers.enqueue(true);
        SheetPage().remove(); // the guard of "Удалить" shows the failure
        // Two boxes: the delete question first, then the failure, whose text carries the trigger's
        // exception.
        QCOMPARE(t.messages.boxes.size(), 2);
        QVERIFY(t.messages.boxes.at(1).text.contains(QStringLiteral("timesheet locked")));
        QCOMPARE(t.db.scalar(QStringLiteral("select count(*) from accounts_dep.smena")).toInt(), 2);
        // The sheet still works afterwards.
        SheetPage().refresh();
        QCOMPARE(t.program->database().Smena1->recordCount(), 2);
    }

    // With no records in the shift, neither delete nor the confirmation toggle asks a question or
    // reports anything.
    void deleteOnEmptyShiftDoesNothing()
    {
        TestProgram t;
        openSheet(t, QStringLiteral("3857"), kMonday);
        SheetPage().remove();
        SheetPage().toggleConfirmation();
        QVERIFY(t.messages.boxes.isEmpty());
    }

    // The row names mark which login codes give full, acceptance and entry rights. Full rights
    // flip any mark, with 'ok' and 'да' both going to 'no'. Acceptance turns 'no' into 'ok'. Entry
    // leaves the mark unchanged.
    void confirmationToggle_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("full: no -> ok") << "3857"
                                        << "no"
                                        << "ok";
        QTest::newRow("full: да -> no") << "3857"
                                        << "да"
                                        << "no";
        QTest::newRow("full: ok -> no") << "61730482"
                                        << "ok"
                                        << "no";
        QTest::newRow("acceptance: no -> ok") << "pomur"
                                              << "no"
                                              << "ok";
        QTest::newRow("entry: refused") << "kelvinx"
                                        << "no"
                                        << "no";
    }
    void confirmationToggle()
    {
        QFETCH(QString, code);
        QFETCH(QString, before);
        QFETCH(QString, after);
        TestProgram t;
        Plant p(t.db);
        t.db.addRecord({kMonday, 1, p.ivanov, p.product, p.plainOp});
        // Petrov's record is the one toggled; its id lets the test read the mark back straight
        // from the table.
        const int id = t.db.addRecord(
            {kMonday, 1, p.petrov, p.product, p.plainOp, QStringLiteral("1"), 1, 0, 0, 8, before});
        openSheet(t, code, kMonday);
        db::Dataset *ds = t.program->database().Smena1;
        // Record numbers start at 1, so 2 is Petrov's record. The toggle must keep it current and
        // show the new mark in the dataset without a separate refresh.
        ds->setRecNo(2);
        SheetPage().toggleConfirmation();
        QCOMPARE(
            t.db.scalar(QStringLiteral("select trim(ok) from accounts_dep.smena where id=?"), {id})
                .toString(),
            after);
        QCOMPARE(ds->recNo(), 2);
        QCOMPARE(ds->text(QStringLiteral("ok")), after);
    }

    // The editor window is reused between showings, so leftovers are typed into it first. Add must
    // clear the worker box and reset rejects and hours to 0, and writtenRecordId must read 0 while
    // it is shown.
    void prefillsEditorForNewRecord()
    {
        TestProgram t;
        openSheet(t, QStringLiteral("3857"), kMonday);
        RecordEditorDialog *editor = RecordEditorPage().window;
        RecordEditorPage(editor).worker()->setText(QStringLiteral("старое"));
        RecordEditorPage(editor).rejects()->setText(QStringLiteral("7"));
        bool shown = false;
        // The check runs while the editor is shown modally; reject closes it so that add() can
        // return.
        onNextModal([&](QDialog *d) {
            shown = d == editor;
            QCOMPARE(int(editor->mode()), 1);
            QCOMPARE(editor->windowTitle(), QStringLiteral("Заведение новой позиции (11)"));
            QCOMPARE(RecordEditorPage(editor).date()->date(), kMonday);
            QVERIFY(RecordEditorPage(editor).worker()->text().isEmpty());
            QCOMPARE(RecordEditorPage(editor).rejects()->text(), QStringLiteral("0"));
            QCOMPARE(RecordEditorPage(editor).hours()->text(), QStringLiteral("0"));
            QCOMPARE(editor->writtenRecordId(), 0);
            d->reject();
        });
        SheetPage().add();
        QVERIFY(shown);
    }

    void prefillsEditorForChangeAndCopy_data()
    {
        QTest::addColumn<bool>("copy");
        QTest::newRow("change") << false;
        QTest::newRow("copy") << true;
    }
    // Change and copy share the same prefill from the current record. Only the mode and what it
    // becomes after closing tell them apart.
    void prefillsEditorForChangeAndCopy()
    {
        QFETCH(bool, copy);
        TestProgram t;
        Plant p(t.db);
        t.db.addRecord(
            {kMonday, 1, p.ivanov, p.product, p.plainOp, QStringLiteral("12.5"), 4, 1, 0, 6});
        t.db.addRecord(
            {kMonday, 1, p.petrov, p.product, p.paintOp, QStringLiteral("3.33335"), 3, 0, 9, 7});
        openSheet(t, QStringLiteral("3857"), kMonday);
        db::Dataset *ds = t.program->database().Smena1;
        ds->setRecNo(2);
        RecordEditorDialog *editor = RecordEditorPage().window;
        int tagWhileShown = -1;
        onNextModal([&](QDialog *d) {
            tagWhileShown = int(editor->mode());
            QCOMPARE(editor->windowTitle(), QStringLiteral("Изменение данных о позиции (11)"));
            QCOMPARE(RecordEditorPage(editor).worker()->text(), QStringLiteral("Петров П.П."));
            QCOMPARE(RecordEditorPage(editor).operation()->text(),
                     QStringLiteral("КР-12; Грунт краска; Заготовки"));
            QCOMPARE(RecordEditorPage(editor).quantity()->text(), QStringLiteral("3"));
            QCOMPARE(RecordEditorPage(editor).rejects()->text(), QStringLiteral("0"));
            QCOMPARE(RecordEditorPage(editor).hours()->text(), QStringLiteral("7"));
            QCOMPARE(RecordEditorPage(editor).colour()->text(), QStringLiteral("9"));
            QVERIFY(RecordEditorPage(editor).colour()->isEnabled() &&
                    RecordEditorPage(editor).colourLabel()->isEnabled());
            // 3.33335 rounds half to even at 4 places, shown in the Russian number
            // format; the sum is 3 x the unrounded price.
            QCOMPARE(RecordEditorPage(editor).finalPrice()->text(), QStringLiteral("3,3334"));
            QCOMPARE(RecordEditorPage(editor).sum()->text(), QStringLiteral("10"));
            QCOMPARE(editor->workerId(), p.petrov);
            QCOMPARE(editor->operationId(), p.paintOp);
            QCOMPARE(editor->productId(), p.product);
            QCOMPARE(editor->finalPrice(), 3.33335);
            ds->setRecNo(1); // whatever the editor does, the sheet comes back to its record
            d->reject();
        });
        if (copy)
            SheetPage().copy();
        else
            SheetPage().change();
        // While shown, copy runs in mode 3 and change in mode 2. Once closed, copy's mode reads 0
        // while change keeps 2.
        QCOMPARE(tagWhileShown, copy ? 3 : 2);
        QCOMPARE(int(editor->mode()), copy ? 0 : 2);
        QCOMPARE(ds->recNo(), 2);

        // A plain operation clears the colour; the showing opens it with the entry.
        ds->setRecNo(1);
        onNextModal([&](QDialog *d) {
            QVERIFY(RecordEditorPage(editor).colour()->text().isEmpty());
            QVERIFY(RecordEditorPage(editor).colour()->isEnabled() &&
                    RecordEditorPage(editor).colourLabel()->isEnabled());
            // 12.5 has no places to round, and 12.5 times quantity 4 gives the sum 50.
            QCOMPARE(RecordEditorPage(editor).finalPrice()->text(), QStringLiteral("12,5"));
            QCOMPARE(RecordEditorPage(editor).sum()->text(), QStringLiteral("50"));
            d->reject();
        });
        SheetPage().change();
    }

    // Records of operations 7779 and 7780 (helper and painting shares) must not open the editor on
    // change; a record of 7781 (crew helper) must.
    void changeSkipsHelperAndPaintingShares_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<bool>("opens");
        QTest::newRow("helper 7779") << 7779 << false;
        QTest::newRow("painting 7780") << 7780 << false;
        QTest::newRow("crew helper 7781") << 7781 << true;
    }
    void changeSkipsHelperAndPaintingShares()
    {
        QFETCH(int, operation);
        QFETCH(bool, opens);
        TestProgram t;
        Plant p(t.db);
        // The operation id also serves as product and colour, except for 7779, which takes the
        // plant's product and colour 0. Price 54, quantity 1, 3 hours.
        t.db.addRecord({kMonday, 1, p.ivanov, operation == 7779 ? p.product : operation, operation,
                        QStringLiteral("54"), 1, 0, operation == 7779 ? 0 : operation, 3});
        openSheet(t, QStringLiteral("3857"), kMonday);
        QCOMPARE(t.program->database().Smena1->recordCount(), 1);
        RecordEditorDialog *editor = RecordEditorPage().window;
        // Opening the editor sets its own title, so this title survives only if change never
        // showed it.
        editor->setWindowTitle(QStringLiteral("не открыт"));
        bool shown = false;
        if (opens) {
            onNextModal([&](QDialog *d) {
                shown = true;
                d->reject();
            });
        }
        SheetPage().change();
        QCOMPARE(shown, opens);
        QCOMPARE(editor->windowTitle() == QStringLiteral("не открыт"), !opens);
    }
};

TABEL_TEST(DailySheetTest)
#include "test_daily_sheet.moc"
