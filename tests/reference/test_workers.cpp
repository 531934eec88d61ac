// Workers: the list from the menu and as a picker for the entry windows, the
// worker editor with its lookups, and the hours dialog of the helper pick.
#include "db/database.h"
#include "db/dataset.h"
#include "db/recorded_delete.h"
#include "support/dataset_values.h"
#include "support/keyboard.h"
#include "support/modal_driver.h"
#include "support/pages_reference.h"
#include "support/test_main.h"
#include "support/test_program.h"
#include "ui/entry/hour_work_entry_dialog.h"
#include "ui/entry/painting_operator_window.h"
#include "ui/entry/record_editor_dialog.h"
#include "ui/reference/hours_dialog.h"
#include "ui/reference/worker_editor_dialog.h"
#include "ui/reference/worker_list_dialog.h"
#include "ui/widgets/data_grid.h"
#include "ui/widgets/lookup_combo_box.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QSpontaneKeyEvent>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <chrono>
#include <thread>

namespace {

// Expected entries of t.messages.lines(), each written as the box caption, a colon and the text;
// the delete question appears once for every press of the delete button that asks it.
const QString kWrongHours = QStringLiteral("Ошибка: Значение должно быть больше 0!");
const QString kNoHours = QStringLiteral("Ошибка: Не указано количество часов!");
const QString kAskDelete = QStringLiteral("Удаление: Удалить работника?");

// Reads the fio column of the dataset's rows; the tests compare it after the search box has
// filtered them, so the result follows what the list currently shows.
QStringList names(db::Dataset *ds)
{
    return fieldValues(ds, QStringLiteral("fio"));
}

// The name in the grid's current row, as the user sees it.
QString currentName(WorkerListDialog *list)
{
    // With no current index, for example once the last worker is deleted, row is -1 and a null
    // string comes back instead of reading a cell.
    const int row = workerListPage(list).grid()->currentIndex().row();
    return row < 0 ? QString() : workerListPage(list).grid()->cellText(row, QStringLiteral("fio"));
}

// Shows the list as the menu does and runs `inList` while it is up.
void fromMenu(TestProgram &t, const std::function<void(WorkerListDialog *)> &inList)
{
    // The first lambda opens the list and blocks in it while whileModal runs inList against the
    // shown dialog. A failed QVERIFY here only returns from this helper, and the calling test then
    // goes on with its next steps.
    QVERIFY(whileModal<WorkerListDialog>([&] { workerList()->showForMaintenance(); }, inList));
}

// Shows the list as the caller of `tag` does; `inList` picks or leaves. What
// the list handed back goes to `picked` when given.
void asPicker(TestProgram &t, int tag, const std::function<void(WorkerListDialog *)> &inList,
              std::optional<PickedWorker> *picked = nullptr)
{
    // Stays empty when inList leaves the list without picking, so callers can tell a pick from a
    // cancel through has_value().
    std::optional<PickedWorker> result;
    // The int tag from the data tables becomes the list's Purpose; pick returns once inList has
    // closed the list.
    QVERIFY(whileModal<WorkerListDialog>(
        [&] { result = workerList()->pick(static_cast<WorkerListDialog::Purpose>(tag)); }, inList));
    if (picked)
        *picked = result;
}

// Presses `button` and lets `inDialog` work in the modal window it opens.
template <typename Dialog>
void through(QPushButton *button, const std::function<void(Dialog *)> &inDialog)
{
    // The click starts the modal exec that blocks, so inDialog has to run while the dialog is up
    // and close it for the click to return.
    QVERIFY(whileModal<Dialog>([&] { button->click(); }, inDialog));
}

void selectName(WorkerListDialog *list, const QString &fio)
{
    // locate moves the dataset cursor to the row whose fio matches; a name that is not in the list
    // fails the test here instead of leaving the cursor where it was.
    QVERIFY(list->listDataset()->locate(QStringLiteral("fio"), fio));
}

// A wheel turned over `target`; reaches its parents as a real wheel does.
void wheel(QWidget *target, int delta)
{
    // The event lands at the widget's centre. The wheel test relies on these steps: with the
    // position lookup focused, -120 moves it from nothing to the first entry, a further -240 moves
    // it two entries on, and +120 moves it one entry back.
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Marking the event spontaneous makes Qt deliver it as if it came from the window system,
    // which the widgets receiving it can tell apart from a synthetic event.
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::sendEvent(target, &event);
}

// The insert's "returning id" hands back the new department's key, so callers need no second
// query.
int addDepartment(TestDatabase &db, const QString &caption)
{
    return db
        .scalar(QStringLiteral("insert into cmn_department.department(s_caption) values(?) "
                               "returning id"),
                {caption})
        .toInt();
}

} // namespace

// Each slot builds its own TestProgram, so the workers, departments and message answers of one
// test do not carry over into the next.
class WorkersTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the test slots and goes through TABEL_REQUIRE_DATABASE, since most of them
    // write through t.db.
    void initTestCase() { TABEL_REQUIRE_DATABASE(); }

    void searchNarrowsByBeginningWithoutAQuery()
    {
        TestProgram t;
        // Two names begin with "Ив" and two do not, so the prefix filter below has rows to keep
        // and rows to drop.
        for (const char *fio : {"Иванов И.И.", "Ивашкин А.А.", "Петров П.П.", "Сидоров С.С."})
            t.db.addWorker(QString::fromUtf8(fio));
        t.activateSheet();
        fromMenu(t, [&](WorkerListDialog *list) {
            db::Dataset *workers = list->listDataset();
            // The list opens with the focus in the search box, so typing filters at once without a
            // click.
            QCOMPARE(list->focusWidget(), workerListPage(list).search());
            // "ив" keeps only the names that begin with it, whatever the case, which leaves Иванов
            // and Ивашкин and drops Петров and Сидоров.
            typeText(workerListPage(list).search(), QStringLiteral("ив"));
            QCOMPARE(names(workers), (QStringList{"Иванов И.И.", "Ивашкин А.А."}));
            // recNo counts from 1: Down moves from row 1 to row 2, a second Down stays on 2
            // because only two rows pass the filter, and Up goes back to 1.
            pressKey(workerListPage(list).search(), Qt::Key_Down);
            QCOMPARE(workers->recNo(), 2);
            QCOMPARE(currentName(list), QStringLiteral("Ивашкин А.А."));
            pressKey(workerListPage(list).search(), Qt::Key_Down);
            QCOMPARE(workers->recNo(), 2);
            pressKey(workerListPage(list).search(), Qt::Key_Up);
            QCOMPARE(workers->recNo(), 1);
            // Only typing reaches the box: these keys neither edit nor move the cursor.
            workerListPage(list).search()->setCursorPosition(1);
            for (Qt::Key key :
                 {Qt::Key_Delete, Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End}) {
                pressKey(workerListPage(list).search(), key);
                QCOMPARE(workerListPage(list).search()->text(), QStringLiteral("ив"));
                QCOMPARE(workerListPage(list).search()->cursorPosition(), 1);
            }
            // Emptying the box shows every row fetched when the list opened.
            t.db.addWorker(QStringLiteral("Иволгин В.В."));
            // end(false) puts the cursor after "ив" without selecting, so the two Backspaces
            // delete "в" and then "и".
            workerListPage(list).search()->end(false);
            pressKey(workerListPage(list).search(), Qt::Key_Backspace);
            pressKey(workerListPage(list).search(), Qt::Key_Backspace);
            QVERIFY(workerListPage(list).search()->text().isEmpty());
            QVERIFY(!workers->filtered());
            QCOMPARE(workers->recordCount(), 4);
        });
    }

    void addChangeAndDeleteLandOnTheRightRow()
    {
        TestProgram t;
        // Borisov is stored with trailing blanks; the change editor below shows the name without
        // them.
        for (const char *fio : {"Алексеев А.А.", "Борисов Б.Б.  ", "Васильев В.В."})
            t.db.addWorker(QString::fromUtf8(fio));
        // With a single department, one Down in the empty lookup picks "Цех №1".
        addDepartment(t.db, QStringLiteral("Цех №1"));
        t.activateSheet();
        WorkerEditorDialog *editor = workerEditor();
        // Text left in the editor from an earlier use, so the check below shows that adding starts
        // from an empty name.
        editorPage(editor).name()->setText(QStringLiteral("осталось от прошлого раза"));
        // Answers to the two delete questions in the order they are asked: the first is refused
        // and the second confirmed.
        t.messages.answers << false << true;
        fromMenu(t, [&](WorkerListDialog *list) {
            db::Dataset *workers = list->listDataset();
            // Standing on row 3 before the add shows that the list goes back to row 1 afterwards
            // and does not stay on row 3.
            workers->setRecNo(3);
            through<WorkerEditorDialog>(workerListPage(list).add(), [&](WorkerEditorDialog *e) {
                QCOMPARE(e->windowTitle(), QStringLiteral("Заведение данных нового работника"));
                // The editor's tag tells the two uses apart: 1 when adding, 2 when changing.
                QCOMPARE(e->tag(), 1);
                QVERIFY(editorPage(e).name()->text().isEmpty());
                QCOMPARE(e->focusWidget(), editorPage(e).name());
                typeText(editorPage(e).name(), QStringLiteral("Гусев Г.Г."));
                editorPage(e).department()->setFocus();
                pressKey(editorPage(e).department(), Qt::Key_Down);
                editorPage(e).save()->click();
                QVERIFY(!e->isVisible());
            });
            // After an add the list stands on its first row.
            QCOMPARE(workers->recordCount(), 4);
            QCOMPARE(workers->recNo(), 1);
            // The test uses the position in names() as the grid row, so it relies on the grid and
            // the dataset listing rows in the same order.
            const int gusev = names(workers).indexOf(QStringLiteral("Гусев Г.Г."));
            QCOMPARE(workerListPage(list).grid()->cellText(gusev, QStringLiteral("s_staffpos_hl")),
                     QStringLiteral("Цех №1"));

            // Change the second row: the list stays open on row 2.
            workers->setRecNo(2);
            // The key is read before the change so the stored result can be checked by id,
            // independent of where the renamed row ends up.
            const int borisov = workers->integer(QStringLiteral("id"));
            through<WorkerEditorDialog>(workerListPage(list).change(), [&](WorkerEditorDialog *e) {
                QCOMPARE(e->windowTitle(), QStringLiteral("Изменение данных работника"));
                QCOMPARE(e->tag(), 2);
                QCOMPARE(editorPage(e).name()->text(), QStringLiteral("Борисов Б.Б."));
                // The department shows the last choice, not the worker's.
                QCOMPARE(editorPage(e).department()->currentText(), QStringLiteral("Цех №1"));
                editorPage(e).name()->setText(QStringLiteral("Бобров Б.Б."));
                editorPage(e).save()->click();
            });
            // The change went to the worker of that row.
            QCOMPARE(t.db.scalar(QStringLiteral("select fio from accounts_dep.person where id=?"),
                                 {borisov})
                         .toString(),
                     QStringLiteral("Бобров Б.Б."));
            QVERIFY(list->isVisible());
            QCOMPARE(workers->recNo(), 2);
            QCOMPARE(currentName(list), QStringLiteral("Бобров Б.Б."));
            // Grid row 1 is the second row, the one just renamed to Бобров.
            QCOMPARE(workerListPage(list).grid()->cellText(1, QStringLiteral("s_staffpos_hl")),
                     QStringLiteral("Цех №1"));

            // "No" keeps the worker; deleting the last row falls back to the first.
            workers->setRecNo(4);
            // Answered "No": the count stays 4 and the cursor stays on row 4.
            workerListPage(list).remove()->click();
            QCOMPARE(workers->recordCount(), 4);
            QCOMPARE(workers->recNo(), 4);
            // Answered "Yes": Гусев goes, and because row 4 no longer exists the cursor moves to
            // row 1 in both the dataset and the grid.
            workerListPage(list).remove()->click();
            QCOMPARE(names(workers),
                     (QStringList{"Алексеев А.А.", "Бобров Б.Б.", "Васильев В.В."}));
            QCOMPARE(workers->recNo(), 1);
            QCOMPARE(workerListPage(list).grid()->currentIndex().row(), 0);
        });
        // One question for each press, both the refused one and the confirmed one.
        QCOMPARE(t.messages.lines(), (QStringList{kAskDelete, kAskDelete}));
        const auto rows = t.db.rows(
            QStringLiteral("select fio, s_staffpos_hl from accounts_dep.person order by fio"));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[1][0].toString(), QStringLiteral("Бобров Б.Б."));
        QCOMPARE(rows[1][1].toString(), QStringLiteral("Цех №1"));
        // cmn_contractor.person ends with three rows as well, the same count as
        // accounts_dep.person.
        QCOMPARE(t.db.scalar("select count(*) from cmn_contractor.person").toInt(), 3);
    }

    void deletingTheOnlyWorkerLeavesAnEmptyListThatIgnoresChange()
    {
        TestProgram t;
        t.db.addWorker(QStringLiteral("Один О.О."));
        t.activateSheet();
        fromMenu(t, [&](WorkerListDialog *list) {
            // A single "Yes" answer, for the only delete question this test expects.
            t.messages.answers.enqueue(true);
            workerListPage(list).remove()->click();
            QVERIFY(list->listDataset()->isEmpty());
            // Should the editor open, it is noted and closed so the test goes on.
            WorkerEditorDialog *editor = workerEditor();
            bool editorShown = false;
            const auto watch =
                QObject::connect(editor, &widgets::Form::activated, editor, [&editorShown, editor] {
                    editorShown = true;
                    QTimer::singleShot(0, editor, &QDialog::reject);
                });
            // On an empty list both buttons do nothing: no editor appears and no second delete
            // question is asked, which the single message line below confirms.
            workerListPage(list).change()->click();
            workerListPage(list).remove()->click();
            // The connection captures editorShown by reference and is cut before this lambda's
            // locals go out of scope.
            QObject::disconnect(watch);
            QVERIFY(!editorShown);
            QVERIFY(list->isVisible());
        });
        QCOMPARE(t.messages.lines(), QStringList{kAskDelete});
        QCOMPARE(t.db.scalar("select count(*) from accounts_dep.person").toInt(), 0);
    }

    void refusedDeleteIsShownAndTheListKeepsItsRow()
    {
        TestProgram t;
        t.db.addWorker(QStringLiteral("Алексеев А.А."));
        const int used = t.db.addWorker(QStringLiteral("Борисов Б.Б."));
        // A table whose foreign key points at Borisov makes the database refuse his delete.
        t.db.exec(
            QStringLiteral("create table public.badge(p integer "
                           "references accounts_dep.person(id))"));
        t.db.exec(QStringLiteral("insert into public.badge values(?)"), {used});
        t.activateSheet();
        fromMenu(t, [&](WorkerListDialog *list) {
            // Selecting Борисов puts the cursor on row 2, where it has to stay after the refused
            // delete.
            selectName(list, QStringLiteral("Борисов Б.Б."));
            t.messages.answers.enqueue(true);
            workerListPage(list).remove()->click();
            QVERIFY(list->isVisible());
            QCOMPARE(list->listDataset()->recNo(), 2);
            QCOMPARE(list->listDataset()->recordCount(), 2);
        });
        // Two boxes: the delete question, then the error, whose text carries the database's
        // complaint naming the badge table.
        QCOMPARE(t.messages.boxes.size(), 2);
        QVERIFY(t.messages.boxes[1].text.contains(QStringLiteral("badge")));
        QCOMPARE(t.db.scalar("select count(*) from accounts_dep.person").toInt(), 2);
    }

    void recordCountReadsAsRussianCounts_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        // Russian plurals: 1, 21 and 1001 take "запись"; 3 and 22 take "записи"; 5, 111 and the
        // teens 11, 12 and 14 take "записей" even when the last digit is 1 to 4.
        QTest::newRow("1") << 1 << "1 запись";
        QTest::newRow("3") << 3 << "3 записи";
        QTest::newRow("5") << 5 << "5 записей";
        QTest::newRow("11") << 11 << "11 записей";
        QTest::newRow("12") << 12 << "12 записей";
        QTest::newRow("14") << 14 << "14 записей";
        QTest::newRow("21") << 21 << "21 запись";
        QTest::newRow("22") << 22 << "22 записи";
        QTest::newRow("111") << 111 << "111 записей";
        QTest::newRow("1001") << 1001 << "1001 запись";
    }

    void recordCountReadsAsRussianCounts()
    {
        QFETCH(int, count);
        QFETCH(QString, text);
        // Only formats the count, so this slot needs no TestProgram.
        QCOMPARE(db::recordCountText(count), text);
    }

    void workerNamedByProductionRecordsIsNotDeleted()
    {
        TestProgram t;
        const int worked = t.db.addWorker(QStringLiteral("Алексеев А.А."));
        const int idle = t.db.addWorker(QStringLiteral("Борисов Б.Б."));
        const int product = t.db.addProduct(QStringLiteral("Р-1"), t.db.addGroup("Рамы"));
        const int operation =
            t.db.addOperation(product, t.db.addKind(QStringLiteral("Резка")), 0, "5");
        TestDatabase::Record record;
        record.date = QDate(2026, 3, 2);
        record.workerId = worked;
        record.productId = product;
        record.operationId = operation;
        // Nine ordinary records plus the three share records below make the 12 that the refusal
        // message names.
        for (int i = 0; i < 9; ++i)
            t.db.addRecord(record);
        // Shares count as well: helper, painting operator, crew helper.
        for (int share : {7779, 7780, 7781}) {
            record.operationId = share;
            t.db.addRecord(record);
        }
        t.activateSheet();
        // Both questions are answered "Yes", so the first delete is stopped by the records and not
        // by the answer.
        t.messages.answers << true << true;
        fromMenu(t, [&](WorkerListDialog *list) {
            selectName(list, QStringLiteral("Алексеев А.А."));
            // The refused delete leaves both rows and keeps the cursor on Алексеев.
            workerListPage(list).remove()->click();
            QCOMPARE(names(list->listDataset()), (QStringList{"Алексеев А.А.", "Борисов Б.Б."}));
            QCOMPARE(currentName(list), QStringLiteral("Алексеев А.А."));
            selectName(list, QStringLiteral("Борисов Б.Б."));
            // Борисов has no production records and is deleted.
            workerListPage(list).remove()->click();
            QCOMPARE(names(list->listDataset()), QStringList{"Алексеев А.А."});
        });
        QCOMPARE(t.messages.lines(),
                 (QStringList{kAskDelete,
                              "Удаление: Нельзя удалить работника: за ним 12 записей выработки.",
                              kAskDelete}));
        QCOMPARE(
            t.db.scalar("select count(*) from accounts_dep.person where id=?", {worked}).toInt(),
            1);
        QCOMPARE(t.db.scalar("select count(*) from accounts_dep.person where id=?", {idle}).toInt(),
                 0);
        // The refusal leaves all 12 production records in place.
        QCOMPARE(t.db.scalar("select count(*) from accounts_dep.smena").toInt(), 12);
    }

    void aRecordWrittenWhileTheWorkerIsDeletedIsCounted()
    {
        TestProgram t;
        const int worker = t.db.addWorker(QStringLiteral("Алексеев А.А."));
        t.activateSheet();
        // Another workstation's record: written before the delete starts,
        // committed only while the delete is under way.
        QSemaphore written;
        bool wrote = false;
        std::thread workstation([&] {
            const QString name = QStringLiteral("workstation");
            {
                // A QSqlDatabase connection may only be used in the thread that created it, so the
                // worker thread opens its own under a separate name.
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
                db.setDatabaseName(t.db.connectionString());
                // The insert runs inside an open transaction and stays invisible to other
                // connections until the commit below.
                if (db.open() && db.transaction()) {
                    QSqlQuery insert(db);
                    insert.prepare(QStringLiteral(
                        "insert into accounts_dep.smena(data, smena, w_id, i_id, o_id) "
                        "values(current_date, 1, ?, 1, 1)"));
                    insert.addBindValue(worker);
                    wrote = insert.exec();
                }
                // Released whether or not the insert worked, so acquire() in the main thread
                // cannot wait forever; wrote is checked after the join.
                written.release();
                // The 700 ms hold keeps the row uncommitted while the main thread presses delete;
                // the expected message shows that the delete still counts this one record.
                std::this_thread::sleep_for(std::chrono::milliseconds(700));
                if (db.isOpen())
                    db.commit();
                // The handle is closed and destroyed at the end of this block because
                // removeDatabase warns while QSqlDatabase objects for the connection are still
                // alive.
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        });
        written.acquire();
        t.messages.answers << true;
        fromMenu(t, [&](WorkerListDialog *list) { workerListPage(list).remove()->click(); });
        // The thread is joined before wrote is read, so the flag is not read while the thread may
        // still write it.
        workstation.join();
        QVERIFY(wrote);
        QCOMPARE(t.messages.lines(),
                 (QStringList{kAskDelete,
                              "Удаление: Нельзя удалить работника: за ним 1 запись выработки."}));
        QCOMPARE(t.db.scalar("select count(*) from accounts_dep.person").toInt(), 1);
    }

    void editorStoresTheNameAsTheRulesSay_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // null: nothing stored
        QTest::addColumn<QString>("message");
        // Exactly 254 characters, the longest name the editor accepts; one more makes the
        // 255-character row refused.
        const QString full(254, QChar(u'ж'));
        QTest::newRow("quotes and blanks") << QStringLiteral("  О'Брайен \"Старший\" ")
                                           << QStringLiteral("О'Брайен \"Старший\"") << QString();
        QTest::newRow("lower-case Cyrillic")
            << QStringLiteral("ёлкин ё.ё.") << QStringLiteral("ёлкин ё.ё.") << QString();
        // Blanks around the text are dropped before the length is checked, so 2 + 254 + 1 typed
        // characters still store the 254.
        QTest::newRow("254 characters between blanks")
            << QStringLiteral("  ") + full + QStringLiteral(" ") << full << QString();
        QTest::newRow("255 characters")
            << full + QStringLiteral("ж") << QString()
            << QStringLiteral("Ошибка: «ФИО» не может быть длиннее 254 символов.");
        // Nothing is left once the blanks are removed, so this counts as an empty name and not as
        // a name too long.
        QTest::newRow("blanks only")
            << QStringLiteral("   ") << QString() << QStringLiteral("Ошибка: ФИО нужно заполнить!");
    }
    void editorStoresTheNameAsTheRulesSay()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        TestProgram t;
        t.activateSheet();
        fromMenu(t, [&](WorkerListDialog *list) {
            through<WorkerEditorDialog>(workerListPage(list).add(), [&](WorkerEditorDialog *e) {
                editorPage(e).name()->setText(typed);
                editorPage(e).save()->click();
                // A refused name leaves the editor open with the text kept.
                QCOMPARE(e->isVisible(), stored.isNull());
                // The box keeps exactly what was typed, blanks included, even when a trimmed name
                // was stored.
                QCOMPARE(editorPage(e).name()->text(), typed);
            });
            if (!stored.isNull())
                QCOMPARE(names(list->listDataset()), QStringList{stored});
        });
        // Accepted names raise no box; each refused one raises exactly the one message from its
        // data row.
        QCOMPARE(t.messages.lines(), message.isEmpty() ? QStringList() : QStringList{message});
        const auto rows = t.db.rows(QStringLiteral("select fio from accounts_dep.person"));
        if (stored.isNull()) {
            QVERIFY(rows.isEmpty());
        } else {
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows[0][0].toString(), stored);
        }
    }

    void editorLookupsShowCurrentDataAndKeepTheirChoice()
    {
        TestProgram t;
        addDepartment(t.db, QStringLiteral("Цех №1"));
        for (const char *pos : {"Маляр", "Слесарь", "Токарь"}) {
            t.db.exec(QStringLiteral("insert into hrms_staffpos.staffpos(s_caption) values(?)"),
                      {QString::fromUtf8(pos)});
        }
        t.db.exec(
            QStringLiteral("insert into adm_role.roles(s_name, s_caption) "
                           "values('master', 'Мастер')"));
        const int worker = t.db.addWorker(QStringLiteral("Алексеев А.А."));
        // A department text that is not in the lookup's list, so the editor opens with nothing
        // shown in it.
        t.db.exec(QStringLiteral("update accounts_dep.person set s_staffpos_hl='Склад' "
                                 "where id=?"),
                  {worker});
        t.activateSheet();
        fromMenu(t, [&](WorkerListDialog *list) {
            through<WorkerEditorDialog>(workerListPage(list).change(), [&](WorkerEditorDialog *e) {
                // Nothing chosen yet: every lookup shows nothing.
                for (auto *lookup : {editorPage(e).department(), editorPage(e).staffpos(),
                                     editorPage(e).roles()}) {
                    QCOMPARE(lookup->currentIndex(), -1);
                    QVERIFY(lookup->currentText().isEmpty());
                }
                // The three positions inserted above, so the wheel steps below can be checked
                // against their order.
                QCOMPARE(editorPage(e).staffpos()->count(), 3);
                // The wheel moves the focused lookup wherever the mouse is, and
                // never a lookup without the focus.
                QVERIFY(QTest::qWaitForWindowActive(e));
                editorPage(e).staffpos()->setFocus();
                QVERIFY(editorPage(e).staffpos()->hasFocus());
                // Over the name box the wheel still moves the focused lookup: -120 goes from
                // nothing to Маляр, the first entry.
                wheel(editorPage(e).name(), -120);
                QCOMPARE(editorPage(e).staffpos()->currentText(), QStringLiteral("Маляр"));
                // Over the roles lookup, -240 is two steps on, from Маляр to Токарь, and roles
                // itself stays at -1 because it lacks the focus.
                wheel(editorPage(e).roles(), -240);
                QCOMPARE(editorPage(e).staffpos()->currentText(), QStringLiteral("Токарь"));
                QCOMPARE(editorPage(e).roles()->currentIndex(), -1);
                // +120 over the department lookup is one step back, from Токарь to Слесарь.
                wheel(editorPage(e).department(), 120);
                QCOMPARE(editorPage(e).staffpos()->currentText(), QStringLiteral("Слесарь"));
                editorPage(e).save()->click();
            });
            // No department was chosen, so the saved worker now shows an empty department cell
            // where 'Склад' stood before.
            QCOMPARE(workerListPage(list).grid()->cellText(0, QStringLiteral("s_staffpos_hl")),
                     QString());
            // A department added meanwhile is offered at the next showing.
            addDepartment(t.db, QStringLiteral("Цех №2"));
            through<WorkerEditorDialog>(workerListPage(list).change(), [&](WorkerEditorDialog *e) {
                // The lookup is filled again at each showing, so the department added while the
                // list was open makes two.
                QCOMPARE(editorPage(e).department()->count(), 2);
                // The position lookup keeps the last choice, Слесарь, from the previous showing.
                QCOMPARE(editorPage(e).staffpos()->currentText(), QStringLiteral("Слесарь"));
                editorPage(e).cancel()->click();
            });
        });
        // Nothing shown in "Подразделение" stores an empty text, not null.
        QCOMPARE(t.db.scalar("select s_staffpos_hl = '' from accounts_dep.person").toString(),
                 QStringLiteral("1"));
        QVERIFY(t.messages.boxes.isEmpty());
    }

    void pickHandsTheWorkerToItsCallerAndCloses_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<bool>("doubleClick");
        // Each purpose is picked once; only the utility-work row picks by double click, the others
        // use the button.
        QTest::newRow("record editor") << int(WorkerListDialog::Purpose::Record) << false;
        QTest::newRow("utility work") << int(WorkerListDialog::Purpose::HourWork) << true;
        QTest::newRow("painting operator") << int(WorkerListDialog::Purpose::Share) << false;
    }
    void pickHandsTheWorkerToItsCallerAndCloses()
    {
        QFETCH(int, tag);
        QFETCH(bool, doubleClick);
        TestProgram t;
        t.db.addWorker(QStringLiteral("Алексеев А.А."));
        // Stored with blanks on both sides; the picked name comes back without them.
        const int petrov = t.db.addWorker(QStringLiteral("  Петров П.П.  "));
        t.activateSheet();
        WorkerListDialog *list = workerList();
        // A search left in the list beforehand; the picker clears it and shows both workers.
        workerListPage(list).search()->setText(QStringLiteral("Ал"));
        std::optional<PickedWorker> picked;
        asPicker(
            t, tag,
            [&](WorkerListDialog *l) {
                QCOMPARE(l->tag(), tag);
                // In picker mode the change button reads "Выбрать" and is the default, while add
                // and remove are hidden.
                QCOMPARE(workerListPage(l).change()->text(), QStringLiteral("Выбрать"));
                QVERIFY(workerListPage(l).change()->isDefault());
                QVERIFY(!workerListPage(l).add()->isVisible());
                QVERIFY(!workerListPage(l).remove()->isVisible());
                QVERIFY(workerListPage(l).search()->isVisible());
                QVERIFY(workerListPage(l).search()->text().isEmpty());
                QCOMPARE(l->listDataset()->recordCount(), 2);
                // The leading blanks typed before "П" still leave exactly one row, Петров.
                typeText(workerListPage(l).search(), QStringLiteral("  П"));
                QCOMPARE(l->listDataset()->recordCount(), 1);
                if (doubleClick)
                    doubleClickRow(workerListPage(l).grid(), 0);
                else
                    workerListPage(l).change()->click();
                QVERIFY(!l->isVisible());
            },
            &picked);
        QVERIFY(picked);
        // After the pick the Workers dataset is closed again.
        QVERIFY(!t.program->database().Workers->isOpen());
        QCOMPARE(picked->name, QStringLiteral("Петров П.П."));
        QCOMPARE(picked->id, petrov);
        QVERIFY(t.messages.boxes.isEmpty());
    }

    void helperPickNeedsHoursAboveZero_data()
    {
        QTest::addColumn<QString>("hours"); // null: the dialog is cancelled
        QTest::addColumn<QString>("message");
        QTest::newRow("cancel") << QString() << QString();
        QTest::newRow("zero") << QStringLiteral("0") << kWrongHours;
        QTest::newRow("leading zeros") << QStringLiteral("000") << kWrongHours;
        QTest::newRow("empty") << QStringLiteral("") << kNoHours;
        QTest::newRow("eight") << QStringLiteral("8") << QString();
    }
    void helperPickNeedsHoursAboveZero()
    {
        QFETCH(QString, hours);
        QFETCH(QString, message);
        // Only text that reads as a number above zero counts as given: "8" gives 8, while "0",
        // "000", "" and the null cancel row all give 0.
        const bool given = hours.toInt() > 0;
        TestProgram t;
        const int helper = t.db.addWorker(QStringLiteral(" Сидоров С.С. "));
        t.activateSheet();
        HoursDialog *dialog = hoursDialog();
        // A value left from earlier, so the check below shows that the dialog opens with the box
        // emptied.
        hoursPage(dialog).hours()->setText(QStringLiteral("5"));
        bool listOpenAfterDialog = false;
        std::optional<PickedWorker> picked;
        asPicker(
            t, int(WorkerListDialog::Purpose::Helper),
            [&](WorkerListDialog *list) {
                through<HoursDialog>(workerListPage(list).change(), [&](HoursDialog *d) {
                    // The dialog shows the name as stored, blanks included, unlike the trimmed
                    // name handed back by a pick.
                    QCOMPARE(hoursPage(d).name()->text(), QStringLiteral(" Сидоров С.С. "));
                    QVERIFY(hoursPage(d).hours()->text().isEmpty());
                    if (hours.isNull()) {
                        hoursPage(d).cancel()->click();
                        return;
                    }
                    typeText(hoursPage(d).hours(), hours);
                    hoursPage(d).write()->click();
                    QVERIFY(!d->isVisible());
                });
                // Read before the list can close: after a cancel or refused hours it is still up,
                // and after valid hours it has closed.
                listOpenAfterDialog = list->isVisible();
            },
            &picked);
        QCOMPARE(listOpenAfterDialog, !given);
        QCOMPARE(picked.has_value(), given);
        if (picked) {
            QCOMPARE(picked->id, helper);
            // Only the "eight" row picks, so the hours handed back are always the 8 it typed.
            QCOMPARE(picked->hours, 8);
        }
        QCOMPARE(t.messages.lines(), message.isEmpty() ? QStringList() : QStringList{message});
    }

    // Enter goes to the focused button; in the box it goes to the default one.
    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<bool>("onCancel");
        QTest::newRow("Tab to «Отмена», Enter") << true;
        QTest::newRow("Enter in the box") << false;
    }
    void enterPressesTheFocusedButton()
    {
        QFETCH(bool, onCancel);
        TestProgram t;
        HoursDialog *dialog = hoursDialog();
        // Emptied so the typed "8" is the whole text and the OK path has valid hours.
        hoursPage(dialog).hours()->clear();
        int result = -1;
        // exec is called directly so that its result code can be compared.
        QVERIFY(whileModal<HoursDialog>([&] { result = dialog->exec(); },
                                        [&](HoursDialog *d) {
                                            // Key presses go to the focused widget only once the
                                            // window is active.
                                            d->activateWindow();
                                            typeText(hoursPage(d).hours(), QStringLiteral("8"));
                                            QWidget *target = hoursPage(d).hours();
                                            if (onCancel) {
                                                hoursPage(d).cancel()->setFocus();
                                                target = hoursPage(d).cancel();
                                            }
                                            // Return on the focused cancel button gives Rejected;
                                            // Return in the box goes to the default button and
                                            // gives Accepted.
                                            pressKey(target, Qt::Key_Return);
                                        }));
        QCOMPARE(result, onCancel ? int(QDialog::Rejected) : int(QDialog::Accepted));
    }

    void digitsOnlyInTheHoursBox()
    {
        TestProgram t;
        QLineEdit *box = hoursPage(hoursDialog()).hours();
        box->clear();
        // Only the digits survive: "1a,5-" leaves "15".
        typeText(box, QStringLiteral("1a,5-"));
        QCOMPARE(box->text(), QStringLiteral("15"));
        // No more digits than an integer column takes: eleven never become 0.
        box->clear();
        // Of the eleven digits only the first nine stay; nine digits always fit in a signed 32-bit
        // int, whose largest value, 2147483647, has ten.
        typeText(box, QStringLiteral("12345678901"));
        QCOMPARE(box->text(), QStringLiteral("123456789"));
    }

    void menuAfterPicksMaintainsAgainWithTheEarlierSearch()
    {
        TestProgram t;
        for (const char *fio : {"Петров П.П.", "Пименов П.П.", "Сидоров С.С."})
            t.db.addWorker(QString::fromUtf8(fio));
        t.activateSheet();
        fromMenu(t, [&](WorkerListDialog *list) {
            // A search typed in menu mode, which the pick below replaces.
            typeText(workerListPage(list).search(), QStringLiteral("С"));
        });
        std::optional<PickedWorker> picked;
        asPicker(
            t, int(WorkerListDialog::Purpose::Record),
            [&](WorkerListDialog *list) {
                QVERIFY(!workerListPage(list).add()->isVisible());
                // "Пе" leaves only Петров, which the change button then picks.
                typeText(workerListPage(list).search(), QStringLiteral("Пе"));
                workerListPage(list).change()->click();
            },
            &picked);
        QVERIFY(picked);
        fromMenu(t, [&](WorkerListDialog *list) {
            // Tag 0 is the menu mode: the button reads "Изменить" again, add is the default again,
            // and add and remove are back.
            QCOMPARE(list->tag(), 0);
            QCOMPARE(workerListPage(list).change()->text(), QStringLiteral("Изменить"));
            QVERIFY(!workerListPage(list).change()->isDefault());
            QVERIFY(workerListPage(list).add()->isDefault()); // "Добавить" is the default again
            QVERIFY(workerListPage(list).add()->isVisible());
            QVERIFY(workerListPage(list).remove()->isVisible());
            // The search typed during the pick stays and still filters the list shown from the
            // menu.
            QCOMPARE(workerListPage(list).search()->text(), QStringLiteral("Пе"));
            QCOMPARE(names(list->listDataset()), QStringList{"Петров П.П."});
        });
        // The helper pick leaves "Добавить" as the menu left it, and leaving
        // the list with "Выход" picks nothing.
        asPicker(
            t, int(WorkerListDialog::Purpose::Helper),
            [&](WorkerListDialog *list) {
                QVERIFY(workerListPage(list).add()->isVisible());
                QVERIFY(!workerListPage(list).remove()->isVisible());
                // The helper pick opens unfiltered, showing all three workers despite the "Пе"
                // left by the menu.
                QCOMPARE(list->listDataset()->recordCount(), 3);
                // Leaving through exit closes the list without a pick, so picked is empty
                // afterwards.
                workerListPage(list).exit()->click();
            },
            &picked);
        QVERIFY(!picked);
        // This pick hides add, and the helper pick that follows keeps it hidden, because the
        // helper pick leaves add as it found it.
        asPicker(t, int(WorkerListDialog::Purpose::HourWork), [&](WorkerListDialog *list) {
            QVERIFY(!workerListPage(list).add()->isVisible());
        });
        asPicker(t, int(WorkerListDialog::Purpose::Helper), [&](WorkerListDialog *list) {
            QVERIFY(!workerListPage(list).add()->isVisible());
        });
        QVERIFY(t.messages.boxes.isEmpty());
    }
};

// A Q_OBJECT class declared in a .cpp needs the generated test_workers.moc included after it,
// which the next line does.
TABEL_TEST(WorkersTest)
#include "test_workers.moc"
