// The bounds both entry windows keep a record within, so that no month's sums
// overflow the timesheets' numeric(10,2) columns.
#include "db/database.h"
#include "db/dataset.h"
#include "support/keyboard.h"
#include "support/modal_driver.h"
#include "support/pages_operations.h"
#include "support/pages_reference.h"
#include "support/pages_shares.h"
#include "support/pages_sheet.h"
#include "support/test_main.h"
#include "support/test_program.h"
#include "ui/entry/hour_work_entry_dialog.h"
#include "ui/entry/hour_work_list_window.h"
#include "ui/entry/record_editor_dialog.h"
#include "ui/reference/nomenclature_group_list_dialog.h"
#include "ui/reference/operation_list_dialog.h"
#include "ui/reference/worker_list_dialog.h"
#include "ui/sheet/daily_sheet_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// The fixed working day both helpers write on.
const QDate kTuesday(2026, 3, 10);

// Replaces the box's text by typing. It then sends a focus-out, as leaving with Tab would, so the
// editor's handling of a box losing focus runs before the next step.
void typeInto(QLineEdit *box, const QString &text)
{
    box->clear();
    typeText(box, text);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
}

// A production record through the record editor; the editor is left as "Запись" left it.
void writeRecord(TestProgram &t, const QString &price, const QString &quantity,
                 const QString &hours, QWidget **focus)
{
    // Each call seeds a worker, group, product and operation under fixed names, so it expects the
    // empty database of a new TestProgram.
    t.db.addWorker(QStringLiteral("Иванов И.И."));
    const int product =
        t.db.addProduct(QStringLiteral("КР-12"), t.db.addGroup(QStringLiteral("Каркасы")));
    // The operation carries `price`, which becomes the record's price and so, with the quantity,
    // the amount the editor checks.
    const int op = t.db.addOperation(product, t.db.addKind(QStringLiteral("Резка")), 0, price);
    t.activateSheet();
    SheetPage sheet;
    sheet.goTo(kTuesday);
    sheet.shift(1)->setChecked(true);
    // whileModal runs the first lambda to open the dialog and the second while it is open. The
    // QVERIFY fails the test when whileModal reports false.
    QVERIFY(whileModal<RecordEditorDialog>(
        [&sheet] { sheet.add(); },
        [&](RecordEditorDialog *e) {
            // The worker and the operation each come from their own modal list. The row is located
            // in the list's dataset, and the change button takes it into the editor.
            QVERIFY(whileModal<WorkerListDialog>([e] { RecordEditorPage(e).pickWorker()->click(); },
                                                 [](WorkerListDialog *list) {
                                                     QVERIFY(list->listDataset()->locate(
                                                         QStringLiteral("fio"),
                                                         QStringLiteral("Иванов И.И.")));
                                                     workerListPage(list).change()->click();
                                                 }));
            // The operation is found by the id addOperation returned, not by name.
            QVERIFY(whileModal<OperationListDialog>(
                [e] { RecordEditorPage(e).pickOperation()->click(); },
                [&](OperationListDialog *list) {
                    QVERIFY(list->listDataset()->locate(QStringLiteral("id"), op));
                    OperationListPage(list).change()->click();
                }));
            // Both boxes go through typeInto, so each box's focus-out handling runs before the
            // write button is pressed.
            typeInto(RecordEditorPage(e).quantity(), quantity);
            typeInto(RecordEditorPage(e).hours(), hours);
            RecordEditorPage(e).write()->click();
            *focus = e->focusWidget();
        }));
}

// An hour-work row of utility work priced `price` an hour, through the entry window.
void writeHours(TestProgram &t, const QString &price, const QString &hours, QWidget **focus)
{
    // Same seed as writeRecord but with no product: an hour row needs only a worker and a
    // nomenclature group.
    t.db.addWorker(QStringLiteral("Иванов И.И."));
    t.db.addGroup(QStringLiteral("Каркасы"));
    // The price goes in as text and is cast on the server, so decimal strings such as those in the
    // bounds rows keep their digits until stored.
    t.db.exec(QStringLiteral("update accounts_dep.norm set price=cast(? as double precision) "
                             "where o_id=7777"),
              {price});
    t.activateSheet();
    SheetPage sheet;
    // Only the date is set on the sheet; the hour list then opens on that date.
    sheet.date()->setDate(kTuesday);
    QVERIFY(whileModal<HourWorkListWindow>(
        [&sheet] { sheet.hourWork(); },
        [&](HourWorkListWindow *list) {
            QVERIFY(whileModal<HourWorkEntryDialog>(
                [list] { HourWorkListPage(list).add()->click(); },
                [&](HourWorkEntryDialog *w) {
                    const HourWorkEntryPage entry(w);
                    QVERIFY(whileModal<WorkerListDialog>(
                        [entry] { entry.pickWorker()->click(); },
                        [&](WorkerListDialog *workers) {
                            QVERIFY(t.program->database().Workers->locate(
                                QStringLiteral("fio"), QStringLiteral("Иванов И.И.")));
                            workerListPage(workers).change()->click();
                        }));
                    QVERIFY(whileModal<NomenclatureGroupListDialog>(
                        [entry] { entry.pickGroup()->click(); },
                        [&](NomenclatureGroupListDialog *groups) {
                            QVERIFY(groups->listDataset()->locate(QStringLiteral("s_caption"),
                                                                  QStringLiteral("Каркасы")));
                            groupListPage(groups).change()->click();
                        }));
                    // The hours box is cleared and typed without a focus-out; the save button
                    // reads it as it stands.
                    entry.hours()->clear();
                    typeText(entry.hours(), hours);
                    entry.save()->click();
                    *focus = w->isVisible() ? w->focusWidget() : nullptr;
                }));
        }));
}

} // namespace

// One slot drives both windows against the same limits. It checks the stored row count, the
// message shown and which box keeps the focus.
class EntryLimitsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TABEL_REQUIRE_DATABASE(); }

    // Each limit is tried at its bound, which must be written, and just past it, which must be
    // refused.
    void figuresOverTheirBoundsAreRefused_data()
    {
        QTest::addColumn<bool>("record"); // the record editor, else the hour-work entry
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("refusal"); // empty: written
        // Shown after the "Ошибка: " prefix, the three refusal texts name the bounds: 99999
        // pieces, 24 hours and an amount of 99999.99.
        const QString pieces = QStringLiteral("Количество не может быть больше 99999!");
        const QString time = QStringLiteral("Время не может быть больше 24!");
        const QString amount = QStringLiteral("Сумма не может быть больше 99999.99!");
        QTest::newRow("record, 99999 pieces") << true << "1"
                                              << "99999"
                                              << "8"
                                              << "";
        QTest::newRow("record, 100000 pieces") << true << "1"
                                               << "100000"
                                               << "8" << pieces;
        // 999999999 × 0.01 is also far past the amount bound, yet only the quantity message is
        // expected, so quantity is checked before the amount.
        QTest::newRow("record, 999999999 pieces") << true << "0.01"
                                                  << "999999999"
                                                  << "8" << pieces;
        QTest::newRow("record, 24 hours") << true << "1"
                                          << "5"
                                          << "24"
                                          << "";
        QTest::newRow("record, 25 hours") << true << "1"
                                          << "5"
                                          << "25" << time;
        // 33333.33 × 3 = 99999.99, exactly the largest amount, is written.
        QTest::newRow("record, 99999.99 roubles") << true << "33333.33"
                                                  << "3"
                                                  << "8"
                                                  << "";
        // 33333.3334 × 3 = 100000.0002 is refused, so the amount is compared with all its decimals
        // rather than after rounding to cents.
        QTest::newRow("record, 100000.0002 roubles") << true << "33333.3334"
                                                     << "3"
                                                     << "8" << amount;
        QTest::newRow("hours, 24 hours") << false << "100"
                                         << ""
                                         << "24"
                                         << "";
        QTest::newRow("hours, 25 hours") << false << "100"
                                         << ""
                                         << "25" << time;
        // For hour rows the amount is price × hours. 4166.66625 × 24 = 99999.99 is written.
        QTest::newRow("hours, 99999.99 roubles") << false << "4166.66625"
                                                 << ""
                                                 << "24"
                                                 << "";
        // 4166.6667 × 24 = 100000.0008 is refused, just past the bound.
        QTest::newRow("hours, 100000.0008 roubles") << false << "4166.6667"
                                                    << ""
                                                    << "24" << amount;
    }
    void figuresOverTheirBoundsAreRefused()
    {
        QFETCH(bool, record);
        QFETCH(QString, price);
        QFETCH(QString, quantity);
        QFETCH(QString, hours);
        QFETCH(QString, refusal);
        // A new TestProgram per row, so the count below sees only this row's write.
        TestProgram t;
        QWidget *focus = nullptr;
        if (record)
            writeRecord(t, price, quantity, hours, &focus);
        else
            writeHours(t, price, hours, &focus);
        // Records are counted in smena and hour rows in fatigue, straight from the database.
        const QString table = record ? QStringLiteral("smena") : QStringLiteral("fatigue");
        const int rows =
            t.db.scalar(QStringLiteral("select count(*) from accounts_dep.%1").arg(table)).toInt();
        // A written figure leaves no message box and exactly one row.
        if (refusal.isEmpty()) {
            QVERIFY(t.messages.boxes.isEmpty());
            QCOMPARE(rows, 1);
            return;
        }
        // A refusal shows exactly one line, the refusal after the error prefix, in an error box,
        // and writes nothing to the table.
        QCOMPARE(t.messages.lines(), QStringList{QStringLiteral("Ошибка: ") + refusal});
        QCOMPARE(t.messages.boxes.first().icon, widgets::Messages::Icon::Error);
        QCOMPARE(rows, 0);
        // The box to correct has the focus.
        QVERIFY(focus);
        // The focus is checked by object name. The hour entry always leaves it on Edit6, even for
        // an amount refusal. The record editor uses Edit6 only for a time refusal and Edit3 for
        // pieces or amount.
        const bool hoursBox = !record || refusal.startsWith(QStringLiteral("Время"));
        QCOMPARE(focus->objectName(), hoursBox ? QStringLiteral("Edit6") : QStringLiteral("Edit3"));
    }
};

TABEL_TEST(EntryLimitsTest)
#include "test_entry_limits.moc"
