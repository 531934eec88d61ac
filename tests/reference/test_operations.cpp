// Operations and their prices: the list from the menu and as the record
// editor's picker, the operation editor, the price grid and the export.
#include "db/database.h"
#include "db/dataset.h"
#include "support/dataset_values.h"
#include "support/export_capture.h"
#include "support/keyboard.h"
#include "support/modal_driver.h"
#include "support/pages_operations.h"
#include "support/pages_products.h"
#include "support/pages_reference.h"
#include "support/pages_sheet.h"
#include "support/test_main.h"
#include "support/test_program.h"
#include "support/xlsx_readback.h"
#include "ui/reference/operation_list_dialog.h"
#include "ui/widgets/data_grid.h"
#include "ui/widgets/editable_grid.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// A small plant: two products of one group, two kinds, two priced operations
// (mark "КР-12-А" cutting, blanks, prices 10 and 15; "Рама-3" welding).
struct Plant
{
    // Ids from the TestDatabase add helpers. They are zero until makePlant fills them in.
    int group = 0;
    int frame = 0;   // product "КР-12-А"
    int rack = 0;    // product "Рама-3"
    int cutting = 0; // kind "Резка"
    int welding = 0; // kind "Сварка"
    int cut = 0;     // operation: frame, cutting, blanks
    int weld = 0;    // operation: rack, welding, finished product
};

Plant makePlant(TestDatabase &db)
{
    Plant p;
    p.group = db.addGroup(QStringLiteral("Каркасы"));
    p.frame = db.addProduct(QStringLiteral("КР-12-А"), p.group);
    p.rack = db.addProduct(QStringLiteral("Рама-3"), p.group);
    p.cutting = db.addKind(QStringLiteral("Резка"));
    p.welding = db.addKind(QStringLiteral("Сварка"));
    // naimen 1, which the pick describes as "Заготовки". The "15" becomes the price row with norm
    // 0.
    p.cut = db.addOperation(p.frame, p.cutting, 1, QStringLiteral("15"));
    // A second price row for "cut", at norm 50 and price 10. 10 is the lowest of its prices.
    db.exec(QStringLiteral("insert into accounts_dep.norm(o_id, norma, price) values(?, 50, 10)"),
            {p.cut});
    // naimen 0, shown as "Готовая продукция". Its single price row is norm 0 and price 7.5.
    p.weld = db.addOperation(p.rack, p.welding, 0, QStringLiteral("7.5"));
    return p;
}

// Shows the list as the menu does and runs `inList` while it is up.
void fromMenu(const std::function<void(const OperationListPage &)> &inList)
{
    // OperationListPage wraps the dialog so each case reaches buttons and search through one set
    // of accessors.
    QVERIFY(whileModal<OperationListDialog>(
        [] { operationList()->showForMaintenance(); },
        [&](OperationListDialog *d) { inList(OperationListPage(d)); }));
}

// The sheet's state the record editor hands to the operation picker.
struct SheetDay
{
    // Handed to pick() with the record editor's day-off flag and shift. The defaults are a working
    // day and shift 1.
    bool dayOff = false;
    int shift = 1;
};

// Shows the list as the record editor's operation picker does, with the
// sheet's day-off flag and shift. What the list handed back goes to `picked`
// when given.
void asPicker(int recordOperationId, SheetDay day,
              const std::function<void(const OperationListPage &)> &inList,
              std::optional<PickedOperation> *picked = nullptr)
{
    std::optional<PickedOperation> result;
    QVERIFY(whileModal<OperationListDialog>(
        [&] { result = operationList()->pick(recordOperationId, day.dayOff, day.shift); },
        [&](OperationListDialog *d) { inList(OperationListPage(d)); }));
    if (picked)
        *picked = result;
}

// Runs `open` and lets `inWindow` work in the modal window it shows.
void inNextWindow(const std::function<void()> &open, const std::function<void(QDialog *)> &inWindow)
{
    // Accepts any modal QDialog, such as the editor or the price grid, whose class the case does
    // not name.
    QVERIFY(whileModal<QDialog>([&] { open(); }, inWindow));
}

// Runs `action`; a modal window it opens is closed at once and named here.
QString windowOpenedBy(const std::function<void()> &action)
{
    // The list is often modal already when this runs, so the window that was modal before is
    // remembered and not taken for a new one.
    QWidget *before = QApplication::activeModalWidget();
    QString opened;
    // Polls every 5 ms from inside the modal loop the action starts, because `action` returns only
    // once that window closes.
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // Rejects the new window so `action` returns. Its object name tells the caller which
        // window it was, and the result stays empty when none opened.
        if (dialog && dialog != before && dialog->isVisible()) {
            opened = dialog->objectName();
            dialog->reject();
        }
    });
    timer.start();
    action();
    return opened;
}

bool locateOperation(db::Dataset *oper, int id)
{
    // Moves the dataset's current record to the operation with this id.
    return oper->locate(QStringLiteral("id"), id);
}

QStringList marks(db::Dataset *ds)
{
    // Reads the marka field, the product's mark, of each row in the dataset.
    return fieldValues(ds, QStringLiteral("marka"));
}

int operationCount(TestDatabase &db)
{
    // Counts every operation in the table, unpriced and reserved ones included.
    return db.scalar(QStringLiteral("select count(*) from accounts_dep.oper")).toInt();
}

// The price grid of the list's current operation, opened by a double click
// with "Цены" checked.
void inPriceGrid(const OperationListPage &list,
                 const std::function<void(const PriceGridPage &)> &inGrid)
{
    // With "Цены" checked, a double click on a row opens that operation's price grid instead of
    // its editor.
    list.prices()->setChecked(true);
    // The grid's signal is emitted directly, so no mouse position or row geometry is involved.
    inNextWindow([list] { emit list.grid()->rowDoubleClicked(); },
                 [&](QDialog *d) { inGrid(PriceGridPage(d)); });
}

// Model column indices of the price grid: norm, price and bonus.
enum Column { Norma = 0, Price = 1, Prize = 2 };

// Types into a cell's editor as a user would; the editor stays open.
QLineEdit *typeInto(widgets::EditableGrid *grid, int row, int column, const QString &text)
{
    // Opens the cell's editor the way a click would, on the current index.
    const QModelIndex index = grid->model()->index(row, column);
    grid->setCurrentIndex(index);
    grid->edit(index);
    auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(index));
    // Null when the cell's editor is not a QLineEdit reachable through indexWidget. Callers check
    // for this before typing.
    if (!editor)
        return nullptr;
    // The old text is removed first, so the typed text replaces it rather than adding to it.
    editor->selectAll();
    editor->del();
    typeText(editor, text);
    // The editor stays open, so nothing is committed yet. A Tab, a change of row or "Сохранить"
    // commits it.
    return editor;
}

// Types into a cell and leaves it with Tab, to the next column.
void enterCell(widgets::EditableGrid *grid, int row, int column, const QString &text)
{
    // Tab commits the cell and moves to the next column. After Price, that is Prize.
    QLineEdit *editor = typeInto(grid, row, column, text);
    QVERIFY(editor);
    pressKey(editor, Qt::Key_Tab);
}

struct PriceRow
{
    // A null norma or prize reads back as 0, so these rows cannot tell null from zero. The null
    // case reads the stored text instead.
    int norma;
    double price;
    int prize;
    bool operator==(const PriceRow &o) const
    {
        // The price comes back from the database as a double, so it is compared fuzzily.
        return norma == o.norma && qFuzzyCompare(price, o.price) && prize == o.prize;
    }
};

QList<PriceRow> priceRows(TestDatabase &db, int operation)
{
    QList<PriceRow> rows;
    // Sorted by norm and then by id, the same order the grid shows.
    const auto found = db.rows(QStringLiteral("select norma, price, prize from accounts_dep.norm "
                                              "where o_id=? order by norma, id"),
                               {operation});
    for (const auto &r : found)
        rows.append({r[0].toInt(), r[1].toDouble(), r[2].toInt()});
    return rows;
}

QStringList gridColumn(widgets::EditableGrid *grid, const QString &field)
{
    QStringList texts;
    for (int r = 0; r < grid->shownRowCount(); ++r)
        texts << grid->cellText(r, field);
    return texts;
}

} // namespace

QT_BEGIN_NAMESPACE
namespace QTest {
// Lets QCOMPARE print PriceRow lists as "(norm, price, bonus)" on failure. QTest frees the
// returned string with delete[], hence qstrdup.
template <>
inline char *toString(const PriceRow &row)
{
    return qstrdup(QStringLiteral("(%1, %2, %3)")
                       .arg(row.norma)
                       .arg(row.price)
                       .arg(row.prize)
                       .toUtf8()
                       .constData());
}
} // namespace QTest
QT_END_NAMESPACE

class OperationsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TABEL_REQUIRE_DATABASE(); }

    // The search matches any part of the mark, not just its beginning, and a search of blanks
    // alone counts as no search.
    void searchFindsThePartOfAMarkAndBlanksShowAll()
    {
        TestProgram t;
        makePlant(t.db);
        t.activateSheet();
        fromMenu([&](const OperationListPage &list) {
            // A page built without a dialog still reaches the list's dataset, which outlives each
            // showing.
            db::Dataset *oper = OperationListPage().rows();
            list.search()->clear();
            // "12" lies inside "КР-12-А", so the match is on any part of the mark.
            typeText(list.search(), QStringLiteral("12"));
            QCOMPARE(marks(oper), QStringList{"КР-12-А"});
            // Blanks only count as an empty search, so the filter is off.
            list.search()->setText(QStringLiteral("   "));
            QVERIFY(!oper->filtered());
            QCOMPARE(oper->recordCount(), 4); // with utility work and average piece rate
        });
    }

    // A pick from the record editor: the operation, its product and its price for the sheet's day.
    // The description uses the mark as the database now holds it.
    void pickHandsTheOperationAndItsPriceToTheRecordEditor()
    {
        TestProgram t;
        const Plant p = makePlant(t.db);
        t.activateSheet();
        db::Dataset *oper = OperationListPage().rows();
        std::optional<PickedOperation> picked;
        asPicker(
            0, {true, 3},
            [&](const OperationListPage &list) {
                // tag 1 is the pick form, with "Выбрать" as default and no add or delete.
                QCOMPARE(list.tag(), 1);
                QCOMPARE(list.change()->text(), QStringLiteral("Выбрать"));
                QVERIFY(list.change()->isDefault());
                QVERIFY(!list.add()->isVisible());
                QVERIFY(!list.remove()->isVisible());
                // The mark changes on another workstation while the list is open.
                t.db.exec(QStringLiteral("update cmn_gds_and_srv.gds_and_srv set s_caption=? "
                                         "where id=?"),
                          {QStringLiteral("КР-12-Б"), p.frame});
                // The mark was renamed to "КР-12-Б" after the list opened. "-12-" matches both
                // names, and exactly one row is found.
                typeText(list.search(), QStringLiteral("-12-"));
                QCOMPARE(oper->recordCount(), 1);
                // "Выбрать" picks the current row and closes the list.
                list.change()->click();
                QVERIFY(!list.window->isVisible());
            },
            &picked);
        QVERIFY(picked);
        QCOMPARE(picked->productId, p.frame);
        QCOMPARE(picked->operationId, p.cut);
        // The same operation with shift 1 on a working day gives its plain price, 8.5. Here, on a
        // day off in shift 3, the lowest price of 10 becomes 24.
        QCOMPARE(picked->finalPrice, 24.0); // lowest price 10, day off, shift 3
        // The description carries "КР-12-Б", the mark changed while the list was open. It joins
        // mark, kind and product kind with "; ".
        QCOMPARE(picked->description, QStringLiteral("КР-12-Б; Резка; Заготовки"));
        // Back in the editor: the search is off, the picked row is current.
        QVERIFY(oper->isOpen());
        QVERIFY(!oper->filtered());
        QCOMPARE(oper->integer(QStringLiteral("id")), p.cut);
        QVERIFY(!OperationListPage().change()->isDefault());
        QVERIFY(t.messages.boxes.isEmpty());
    }

    // A new record (operation id 0) and a changed record differ in where the pick starts.
    void pickerStartsOnTheRecordsOperation_data()
    {
        QTest::addColumn<bool>("changingRecord");
        QTest::newRow("new record: first row") << false;
        QTest::newRow("changed record: its operation") << true;
    }

    // Where the pick starts: on the first row for a new record, or on the record's own operation
    // otherwise. A search left from before is cleared either way.
    void pickerStartsOnTheRecordsOperation()
    {
        QFETCH(bool, changingRecord);
        TestProgram t;
        const Plant p = makePlant(t.db);
        t.activateSheet();
        // A search left from an earlier showing is cleared.
        OperationListPage().search()->setText(QStringLiteral("Рама"));
        // An id of 0 for a new record, or "weld" as the operation of the record being changed.
        asPicker(changingRecord ? p.weld : 0, {}, [&](const OperationListPage &shown) {
            db::Dataset *oper = OperationListPage().rows();
            QVERIFY(shown.search()->isVisible());
            QVERIFY(shown.search()->text().isEmpty());
            // All 4 rows are shown, so the "Рама" left in the box filters nothing.
            QCOMPARE(oper->recordCount(), 4);
            if (changingRecord)
                QCOMPARE(oper->integer(QStringLiteral("id")), p.weld);
            else
                QCOMPARE(oper->recNo(), 1);
        });
    }

    // Reserved operations refuse every action in both forms. The one exception is a double click
    // with "Цены" checked in the menu form, which opens their price grid, "TForm22".
    void reservedOperationsRefuseChangePickAndDelete_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("prices");
        QTest::addColumn<QString>("opens"); // the window a double click opens, if any
        for (int id : {7777, 7778}) {
            // "Button2" and "Button3" are the object names the list gives its change and delete
            // buttons.
            QTest::addRow("%d change", id) << id << 0 << "Button2" << false << "";
            QTest::addRow("%d delete", id) << id << 0 << "Button3" << false << "";
            QTest::addRow("%d pick", id) << id << 1 << "Button2" << false << "";
            QTest::addRow("%d double click", id) << id << 0 << "double" << false << "";
            // A double click in a pick opens nothing, even with "Цены" checked.
            QTest::addRow("%d double click in a pick", id) << id << 1 << "double" << true << "";
            QTest::addRow("%d double click, prices", id)
                << id << 0 << "double" << true << "TForm22";
        }
    }

    // Runs one action on a reserved operation. It checks which window, if any, the action opened,
    // and that nothing was asked, picked or deleted.
    void reservedOperationsRefuseChangePickAndDelete()
    {
        QFETCH(int, id);
        QFETCH(int, tag);
        QFETCH(QString, action);
        QFETCH(bool, prices);
        QFETCH(QString, opens);
        TestProgram t;
        makePlant(t.db);
        t.activateSheet();
        auto run = [&](const OperationListPage &list) {
            QVERIFY(locateOperation(OperationListPage().rows(), id));
            list.prices()->setChecked(prices);
            // Any window the action opens is closed at once and named, so an unexpected editor
            // cannot block the case.
            const QString opened = windowOpenedBy([&] {
                if (action == QLatin1String("double"))
                    emit list.grid()->rowDoubleClicked();
                else
                    list.window->findChild<QPushButton *>(action)->click();
            });
            // An empty `opens` means no window may have opened.
            QCOMPARE(opened, opens);
            // The list is still up, so nothing was picked or closed.
            QVERIFY(list.window->isVisible());
        };
        std::optional<PickedOperation> picked;
        if (tag == 0)
            fromMenu(run);
        else
            asPicker(0, {}, run, &picked);
        QVERIFY(t.messages.boxes.isEmpty());
        QVERIFY(!picked);
        // The reserved operation is still in the table.
        QCOMPARE(t.db.scalar("select count(*) from accounts_dep.oper where id=?", {id}).toInt(), 1);
    }

    // "Добавить" leads through the editor to the new operation's empty price grid. Once priced,
    // the operation is listed and current, and the record editor can pick it.
    void newOperationIsPricedInItsGridThenListedAndPicked()
    {
        TestProgram t;
        const Plant p = makePlant(t.db);
        t.activateSheet();
        db::Dataset *oper = OperationListPage().rows();
        int added = 0;
        fromMenu([&](const OperationListPage &list) {
            inNextWindow([list] { list.add()->click(); },
                         [&](QDialog *d) {
                             const OperationEditorPage editor(d);
                             // tag 1 and this title mark the editor as adding.
                             QCOMPARE(editor.tag(), 1);
                             QCOMPARE(d->windowTitle(),
                                      QStringLiteral("Заведение новой цены за операцию"));
                             // The editor opens with the focus on the product's pick button.
                             QCOMPARE(QApplication::focusWidget(), editor.pickProduct());
                             // The product list's id field is "id" and the kind list's is "ID",
                             // each as that list names it.
                             QVERIFY(pickInList([&] { editor.pickProduct()->click(); },
                                                QStringLiteral("id"), p.rack));
                             QVERIFY(pickInList([&] { editor.pickKind()->click(); },
                                                QStringLiteral("ID"), p.cutting));
                             QCOMPARE(editor.mark()->text(), QStringLiteral("Рама-3"));
                             QCOMPARE(editor.kind()->text(), QStringLiteral("Резка"));
                             // Index 1 of the product kind box is stored as naimen 1, as the row
                             // read back below shows.
                             editor.productKind()->setCurrentIndex(1);
                             // "Записать" closes the editor and opens the new
                             // operation's prices, empty.
                             onNextModal([&](QDialog *g) {
                                 QCOMPARE(g->objectName(), QStringLiteral("TForm22"));
                                 const PriceGridPage prices(g);
                                 widgets::EditableGrid *grid = prices.grid();
                                 // A new operation's grid starts with a single appended row and no
                                 // stored price.
                                 QCOMPARE(grid->shownRowCount(), 1);
                                 QVERIFY(grid->isAppendedRow(0));
                                 typeInto(grid, 0, Norma, QStringLiteral("40"));
                                 // A decimal comma is accepted: "8,5" is stored as 8.5.
                                 typeInto(grid, 0, Price, QStringLiteral("8,5"));
                                 prices.save()->click();
                                 QVERIFY(!prices.isVisible());
                             });
                             editor.save()->click();
                             QVERIFY(!d->isVisible());
                         });
            // The price grid did open, so the handler above ran.
            QVERIFY(!modalPending());
            // Priced, so listed; the list stands on it.
            QCOMPARE(oper->recordCount(), 5);
            QCOMPARE(oper->text(QStringLiteral("MARKA")), QStringLiteral("Рама-3"));
            QCOMPARE(oper->text(QStringLiteral("VID")), QStringLiteral("Резка"));
            QCOMPARE(oper->number(QStringLiteral("cena")), 8.5);
            added = oper->integer(QStringLiteral("id"));
        });
        QVERIFY(t.messages.boxes.isEmpty());
        const auto rows = t.db.rows(
            QStringLiteral(
                "select id, naimen, cena_new from accounts_dep.oper where i_id=? and vid=?"),
            {p.rack, p.cutting});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0][0].toInt(), added);
        QCOMPARE(rows[0][1].toInt(), 1);
        // cena_new stays 0. The price typed in the grid went to accounts_dep.norm only.
        QCOMPARE(rows[0][2].toDouble(), 0.0);
        QCOMPARE(priceRows(t.db, added), (QList<PriceRow>{{40, 8.5, 0}}));

        // The record editor can pick it.
        std::optional<PickedOperation> picked;
        // Picked on a working day in shift 1, the price handed back is the typed 8.5 itself.
        asPicker(
            0, {false, 1},
            [&](const OperationListPage &list) {
                QVERIFY(locateOperation(oper, added));
                list.change()->click();
            },
            &picked);
        QVERIFY(picked);
        QCOMPARE(picked->operationId, added);
        QCOMPARE(picked->finalPrice, 8.5);
    }

    // An operation saved with an empty price grid is written but not listed. Adding it again
    // reopens its own grid instead of refusing it as a duplicate.
    void newOperationLeftWithoutPriceIsTakenUpWhenAddedAgain()
    {
        TestProgram t;
        const Plant p = makePlant(t.db);
        t.activateSheet();
        db::Dataset *oper = OperationListPage().rows();
        // "Добавить" for welding on the frame, then `inGrid` in the price grid.
        auto add = [&](const OperationListPage &list,
                       const std::function<void(const PriceGridPage &)> &inGrid) {
            // The same add each time: welding on the frame, then `inGrid` in the grid that
            // "Записать" opens.
            inNextWindow([list] { list.add()->click(); },
                         [&](QDialog *d) {
                             const OperationEditorPage editor(d);
                             QVERIFY(pickInList([&] { editor.pickProduct()->click(); },
                                                QStringLiteral("id"), p.frame));
                             QVERIFY(pickInList([&] { editor.pickKind()->click(); },
                                                QStringLiteral("ID"), p.welding));
                             onNextModal([&](QDialog *g) {
                                 QCOMPARE(g->objectName(), QStringLiteral("TForm22"));
                                 inGrid(PriceGridPage(g));
                             });
                             editor.save()->click();
                         });
            QVERIFY(!modalPending());
        };
        // The message shown when an operation is saved without a price.
        const QString unpriced = QStringLiteral(
            "Цены: Операция записана без цены, поэтому её нет в списке и её нельзя выбрать. "
            "Чтобы ввести цену, заведите эту операцию ещё раз кнопкой «Добавить».");
        fromMenu([&](const OperationListPage &list) {
            // The grid is saved with nothing typed, so the operation gets no price row and the
            // list stays at 4 rows.
            add(list, [](const PriceGridPage &prices) { prices.save()->click(); });
            QCOMPARE(oper->recordCount(), 4);
            QCOMPARE(t.messages.lines(), QStringList{unpriced});
            // Not a duplicate yet: the same operation's prices open again.
            add(list, [](const PriceGridPage &prices) {
                // This time a price of 3 is typed into the reopened grid.
                typeInto(prices.grid(), 0, Price, QStringLiteral("3"));
                prices.save()->click();
            });
            // Priced now, so listed as the fifth row and current.
            QCOMPARE(oper->recordCount(), 5);
            QCOMPARE(oper->text(QStringLiteral("MARKA")), QStringLiteral("КР-12-А"));
        });
        // Still just the one message. The second add raised none, not even a duplicate refusal.
        QCOMPARE(t.messages.lines(), QStringList{unpriced});
        const auto ids =
            t.db.rows(QStringLiteral("select id from accounts_dep.oper where i_id=? and vid=?"),
                      {p.frame, p.welding});
        // Both adds ended on a single operation row.
        QCOMPARE(ids.size(), 1);
        // The row was saved with a price alone, and its null norm reads back as 0 here.
        QCOMPARE(priceRows(t.db, ids[0][0].toInt()), (QList<PriceRow>{{0, 3, 0}}));
    }

    // tag 1 adds and tag 2 changes. `empty` leaves product and kind unpicked. `naimen` is the
    // product kind index chosen when adding.
    void editorRefusesEmptyAndDuplicateOperations_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<int>("naimen");
        QTest::addColumn<QString>("message");
        const QString empty = QStringLiteral("Ошибка: Все поля должны быть заполнены!");
        const QString twice = QStringLiteral("Ошибка: Операция с такими параметрами уже заведена!");
        QTest::newRow("new, empty") << 1 << true << 1 << empty;
        // The frame with cutting as blanks (index 1) is exactly "cut", so the add is a duplicate.
        QTest::newRow("new, same as an existing one") << 1 << false << 1 << twice;
        QTest::newRow("change onto another operation") << 2 << false << 0 << twice;
    }

    // Each refusal must leave the editor open, raise one message, and change nothing in the table.
    void editorRefusesEmptyAndDuplicateOperations()
    {
        QFETCH(int, tag);
        QFETCH(bool, empty);
        QFETCH(int, naimen);
        QFETCH(QString, message);
        TestProgram t;
        const Plant p = makePlant(t.db);
        // The same product and kind as "cut", as a finished product.
        const int other = t.db.addOperation(p.frame, p.cutting, 0, QStringLiteral("3"));
        t.activateSheet();
        // Counted after the setup, so any row the refused save might add would show.
        const int before = operationCount(t.db);
        fromMenu([&](const OperationListPage &list) {
            // Makes "other" current, which is the operation a change opens. An add does not depend
            // on it.
            QVERIFY(locateOperation(OperationListPage().rows(), other));
            QPushButton *open = tag == 1 ? list.add() : list.change();
            inNextWindow([open] { open->click(); },
                         [&](QDialog *d) {
                             const OperationEditorPage editor(d);
                             if (tag == 2) {
                                 // Make "other" a blanks operation, which "cut" already is.
                                 editor.productKind()->setCurrentIndex(1);
                             } else if (!empty) {
                                 QVERIFY(pickInList([&] { editor.pickProduct()->click(); },
                                                    QStringLiteral("id"), p.frame));
                                 QVERIFY(pickInList([&] { editor.pickKind()->click(); },
                                                    QStringLiteral("ID"), p.cutting));
                                 editor.productKind()->setCurrentIndex(naimen);
                             }
                             editor.save()->click();
                             // A refused save keeps the editor open.
                             QVERIFY(d->isVisible());
                         });
        });
        QCOMPARE(t.messages.lines(), QStringList{message});
        QCOMPARE(operationCount(t.db), before);
        // "other" still has naimen 0: the refused change wrote nothing.
        QCOMPARE(t.db.scalar("select naimen from accounts_dep.oper where id=?", {other}).toInt(),
                 0);
    }

    // A change saved unchanged is not refused as a duplicate of itself. A changed kind is written
    // while product, product kind and cena_new stay.
    void changeSavesOverItselfAndKeepsThePrice()
    {
        TestProgram t;
        const Plant p = makePlant(t.db);
        // cena_new 42, to show that a change leaves it alone.
        t.db.exec(QStringLiteral("update accounts_dep.oper set cena_new=42 where id=?"), {p.weld});
        t.activateSheet();
        auto change = [&](const OperationListPage &list,
                          const std::function<void(const OperationEditorPage &)> &edit) {
            // Each change starts from "weld", so both saves act on the same operation.
            QVERIFY(locateOperation(list.rows(), p.weld));
            inNextWindow([list] { list.change()->click(); },
                         [&](QDialog *d) {
                             const OperationEditorPage editor(d);
                             // tag 2 marks a change. The editor is loaded with the operation's
                             // mark and kind.
                             QCOMPARE(editor.tag(), 2);
                             QCOMPARE(editor.mark()->text(), QStringLiteral("Рама-3"));
                             QCOMPARE(editor.kind()->text(), QStringLiteral("Сварка"));
                             edit(editor);
                             editor.save()->click();
                             QVERIFY(!d->isVisible());
                         });
        };
        fromMenu([&](const OperationListPage &list) {
            // Saved with no edit, which must not count as a duplicate of itself.
            change(list, [](const OperationEditorPage &) {});
            // Saved over itself: the product and kind shown are the ones written.
            const auto kept = t.db.rows(
                QStringLiteral("select vid, i_id from accounts_dep.oper where id=?"), {p.weld});
            QCOMPARE(kept[0][0].toInt(), p.welding);
            QCOMPARE(kept[0][1].toInt(), p.rack);
            // Only the kind changes, from welding to cutting.
            change(list, [&](const OperationEditorPage &editor) {
                QVERIFY(pickInList([&] { editor.pickKind()->click(); }, QStringLiteral("ID"),
                                   p.cutting));
                QCOMPARE(editor.kind()->text(), QStringLiteral("Резка"));
            });
        });
        QVERIFY(t.messages.boxes.isEmpty());
        const auto rows = t.db.rows(
            QStringLiteral("select vid, naimen, i_id, cena_new from accounts_dep.oper where id=?"),
            {p.weld});
        QCOMPARE(rows[0][0].toInt(), p.cutting);
        QCOMPARE(rows[0][1].toInt(), 0);
        QCOMPARE(rows[0][2].toInt(), p.rack);
        // cena_new is still 42 after both saves.
        QCOMPARE(rows[0][3].toDouble(), 42.0);
    }

    // The delete asks first. No keeps the operation and Yes deletes it.
    void deleteAsksFirst()
    {
        TestProgram t;
        const Plant p = makePlant(t.db);
        t.activateSheet();
        // Answers for the two questions in order: No, then Yes.
        t.messages.answers << false << true;
        fromMenu([&](const OperationListPage &list) {
            db::Dataset *oper = OperationListPage().rows();
            QVERIFY(locateOperation(oper, p.weld));
            list.remove()->click();
            // After No, all 4 rows remain.
            QCOMPARE(oper->recordCount(), 4);
            list.remove()->click();
            QCOMPARE(marks(oper).count(QStringLiteral("Рама-3")), 0);
        });
        QCOMPARE(t.messages.lines(), QStringList(2, QStringLiteral("Удаление: Удалить операцию?")));
        QCOMPARE(t.db.scalar("select count(*) from accounts_dep.oper where id=?", {p.weld}).toInt(),
                 0);
    }

    // An operation named by production records is refused after the question is answered Yes. The
    // refusal gives the number of records, and the price rows are kept.
    void operationNamedByProductionRecordsIsNotDeleted()
    {
        TestProgram t;
        const Plant p = makePlant(t.db);
        TestDatabase::Record record;
        record.date = QDate(2026, 3, 2);
        record.workerId = t.db.addWorker(QStringLiteral("Алексеев А.А."));
        record.productId = p.rack;
        record.operationId = p.weld;
        // Three identical records. The refusal must report the 3.
        for (int i = 0; i < 3; ++i)
            t.db.addRecord(record);
        t.activateSheet();
        t.messages.answers << true;
        fromMenu([&](const OperationListPage &list) {
            db::Dataset *oper = OperationListPage().rows();
            QVERIFY(locateOperation(oper, p.weld));
            list.remove()->click();
            // The list stays on the operation it refused to delete.
            QCOMPARE(oper->integer(QStringLiteral("id")), p.weld);
            QCOMPARE(oper->recordCount(), 4);
        });
        // The second line is the refusal, with the count of records added above.
        QCOMPARE(t.messages.lines(),
                 (QStringList{"Удаление: Удалить операцию?",
                              "Удаление: Нельзя удалить операцию: по ней 3 записи выработки."}));
        // Nor its prices.
        QCOMPARE(priceRows(t.db, p.weld), (QList<PriceRow>{{0, 7.5, 0}}));
    }

    // A row is written when its cell is left, not while the editor is still open. A changed norm
    // re-sorts the rows and the grid follows the moved row.
    void priceGridSavesARowWhenItsCellIsLeft()
    {
        TestProgram t;
        const Plant p = makePlant(t.db);
        t.activateSheet();
        fromMenu([&](const OperationListPage &list) {
            QVERIFY(locateOperation(OperationListPage().rows(), p.cut));
            inPriceGrid(list, [&](const PriceGridPage &prices) {
                widgets::EditableGrid *grid = prices.grid();
                // Checks the grid's model for consistency through every edit and re-sort that
                // follows.
                QAbstractItemModelTester tester(grid->model());
                // Sorted by the norm: 0 (price 15), then 50 (price 10).
                QCOMPARE(gridColumn(grid, "price"), (QStringList{"15.00", "10.00"}));

                // A comma decimal with four places, typed but not yet committed.
                QLineEdit *editor = typeInto(grid, 0, Price, QStringLiteral("12,3456"));
                QVERIFY(editor);
                QCOMPARE(priceRows(t.db, p.cut)[0].price, 15.0); // not yet
                pressKey(editor, Qt::Key_Tab);
                // Tab commits the cell. The database keeps 12.3456 while the grid shows 12.346.
                QCOMPARE(priceRows(t.db, p.cut)[0].price, 12.3456);
                QCOMPARE(grid->cellText(0, "price"), QStringLiteral("12.346"));
                // Tab moved on from Price to Prize.
                QCOMPARE(grid->currentIndex().column(), int(Prize));

                // A larger norm moves the row down; the grid stays on it.
                enterCell(grid, 0, Norma, QStringLiteral("70"));
                // Norm 70 puts the edited row after the norm-50 row.
                QCOMPARE(gridColumn(grid, "norma"), (QStringList{"50", "70"}));
                // The grid follows the moved row to its new position, one column on from Norma.
                QCOMPARE(grid->currentIndex(), grid->model()->index(1, Price));
                QCOMPARE(grid->cellText(1, "price"), QStringLiteral("12.346"));
                // Both rows are stored, the edited one with its new norm and price.
                QCOMPARE(priceRows(t.db, p.cut), (QList<PriceRow>{{50, 10, 0}, {70, 12.3456, 0}}));
            });
        });
        QVERIFY(t.messages.boxes.isEmpty());
    }

    // An appended row is kept back while only its norm is typed. Leaving it without a price is
    // refused, and "Сохранить" commits a row still in its editor.
    void priceGridNewRowGetsTheOperationAndWaitsForItsPrice()
    {
        TestProgram t;
        const Plant p = makePlant(t.db);
        t.activateSheet();
        int rowBefore = 0;
        fromMenu([&](const OperationListPage &list) {
            db::Dataset *oper = OperationListPage().rows();
            QVERIFY(locateOperation(oper, p.weld));
            // Remembered to check that the list returns to this row number once re-read.
            rowBefore = oper->recNo();
            inPriceGrid(list, [&](const PriceGridPage &prices) {
                widgets::EditableGrid *grid = prices.grid();
                // Down from the last stored row appends a new row.
                grid->setCurrentIndex(grid->model()->index(0, Norma));
                pressKey(grid, Qt::Key_Down);
                QCOMPARE(grid->shownRowCount(), 2);
                QVERIFY(grid->isAppendedRow(grid->currentIndex().row()));

                // The norm alone is kept while the user stays on the row...
                enterCell(grid, 1, Norma, QStringLiteral("100"));
                QVERIFY(t.messages.boxes.isEmpty());
                // The norm alone is not written: "weld" still has its one price row.
                QCOMPARE(priceRows(t.db, p.weld).size(), 1);
                // ...and leaving the row without a price is refused.
                grid->setCurrentIndex(grid->model()->index(0, Norma));
                // Leaving the row without a price raises this message once.
                QCOMPARE(t.messages.lines(),
                         QStringList{"Ошибка: Поле «Цена» должно быть заполнено."});
                // The grid goes back to the new row's price cell, so the user can fill it in.
                QCOMPARE(grid->currentIndex(), grid->model()->index(1, Price));

                // With a price, the row is written: norm 100 and price 6.25.
                enterCell(grid, 1, Price, QStringLiteral("6.25"));
                QCOMPARE(priceRows(t.db, p.weld), (QList<PriceRow>{{0, 7.5, 0}, {100, 6.25, 0}}));

                // A row typed and saved with "Сохранить".
                pressKey(grid, Qt::Key_Down);
                // Typed into the editors with no cell left afterwards. "Сохранить" must commit the
                // open editor before closing.
                typeInto(grid, 2, Norma, QStringLiteral("200"));
                typeInto(grid, 2, Price, QStringLiteral("5"));
                prices.save()->click();
                QVERIFY(!prices.isVisible());
            });
            // The list is re-read and back on the same row number.
            QCOMPARE(oper->recNo(), rowBefore);
            QCOMPARE(oper->integer(QStringLiteral("id")), p.weld);
            // The re-read row gives 3, the number of price rows "weld" has now.
            QCOMPARE(oper->integer(QStringLiteral("norma")), 3);
            // 5 is the lowest of the three prices 7.5, 6.25 and 5.
            QCOMPARE(oper->number(QStringLiteral("cena")), 5.0);
        });
        // All three price rows are stored.
        QCOMPARE(
            t.db.scalar("select count(*) from accounts_dep.norm where o_id=?", {p.weld}).toInt(),
            3);
    }

    // An emptied norm or bonus is stored as null rather than 0. A new row with only its price is
    // accepted.
    void priceGridStoresAnEmptyNormOrBonusAsNull()
    {
        TestProgram t;
        const Plant p = makePlant(t.db);
        // A bonus of 5 on both of "cut"'s price rows, so emptying one can be told apart.
        t.db.exec(QStringLiteral("update accounts_dep.norm set prize=5 where o_id=?"), {p.cut});
        t.activateSheet();
        fromMenu([&](const OperationListPage &list) {
            QVERIFY(locateOperation(OperationListPage().rows(), p.cut));
            inPriceGrid(list, [&](const PriceGridPage &prices) {
                widgets::EditableGrid *grid = prices.grid();
                // Norms 0 (price 15) and 50 (price 10), each with a bonus of 5.
                enterCell(grid, 1, Norma, QString());
                // The bonus of the norm-0 row, price 15, is emptied.
                enterCell(grid, 0, Prize, QString());
                // The emptied norm shows as blank. The row stays second and does not move to the
                // top as a 0 would.
                QCOMPARE(gridColumn(grid, "norma"), (QStringList{"0", ""}));
                QCOMPARE(gridColumn(grid, "prize"), (QStringList{"", "5"}));
                // A new row with its price alone.
                grid->setCurrentIndex(grid->model()->index(1, Price));
                // Down from the last row appends a new one.
                pressKey(grid, Qt::Key_Down);
                typeInto(grid, 2, Price, QStringLiteral("4"));
                // "Сохранить" commits the price still in its editor.
                prices.save()->click();
                QVERIFY(!prices.isVisible());
            });
        });
        QVERIFY(t.messages.boxes.isEmpty());
        // coalesce turns nulls into "null" text, so null and 0 can be told apart. priceRows reads
        // both as 0.
        const auto rows =
            t.db.rows(QStringLiteral("select concat_ws('|', price, coalesce(norma::text, 'null'), "
                                     "coalesce(prize::text, 'null')) from accounts_dep.norm "
                                     "where o_id=? order by id"),
                      {p.cut});
        QStringList stored;
        for (const auto &row : rows)
            stored << row[0].toString();
        // In id order: the 15 row keeps norm 0 but loses its bonus, the 10 row keeps bonus 5
        // without a norm, and the new row has neither.
        QCOMPARE(stored, (QStringList{"15|0|null", "10|null|5", "4|null|null"}));
    }

    // "Удалить" in the grid removes the current row without a question, but never the last row
    // shown. An appended row beside that last row can still go.
    void priceGridDeletesOnlyWhileMoreThanOneRowIsShown()
    {
        TestProgram t;
        const Plant p = makePlant(t.db);
        t.activateSheet();
        fromMenu([&](const OperationListPage &list) {
            db::Dataset *oper = OperationListPage().rows();
            QVERIFY(locateOperation(oper, p.cut));
            inPriceGrid(list, [&](const PriceGridPage &prices) {
                widgets::EditableGrid *grid = prices.grid();
                grid->setCurrentIndex(grid->model()->index(0, Price));
                prices.remove()->click();
                // Only the norm-50 row is left.
                QCOMPARE(gridColumn(grid, "norma"), QStringList{"50"});
                // With one row shown, the second delete does nothing.
                prices.remove()->click();
                QCOMPARE(grid->shownRowCount(), 1);
                // An appended row beside the last one goes, the last one stays.
                pressKey(grid, Qt::Key_Down);
                // Moving off an untouched appended row drops it again.
                grid->setCurrentIndex(grid->model()->index(0, Price));
                QCOMPARE(grid->shownRowCount(), 1);
                pressKey(grid, Qt::Key_Down);
                // This time the appended row is the one deleted, and the stored row stays.
                prices.remove()->click();
                QCOMPARE(grid->shownRowCount(), 1);
            });
        });
        QVERIFY(t.messages.boxes.isEmpty());
        // Only the norm-50 row is left in the database, and no box was raised.
        QCOMPARE(priceRows(t.db, p.cut), (QList<PriceRow>{{50, 10, 0}}));
    }

    // Each row puts bad text in one cell of "weld"'s only price row and expects a single refusal.
    // Norm and bonus must be whole numbers, and the price must be a number and not blank.
    void priceGridRefusesBadInput_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("letters in the norm") << int(Norma) << "сто"
                                             << "Ошибка: Поле «Норматив»: введите целое число.";
        QTest::newRow("fraction in the bonus") << int(Prize) << "2.5"
                                               << "Ошибка: Поле «Премия, %»: введите целое число.";
        QTest::newRow("letters in the price") << int(Price) << "12р"
                                              << "Ошибка: Поле «Цена»: введите число.";
        QTest::newRow("empty price") << int(Price) << "  "
                                     << "Ошибка: Поле «Цена» должно быть заполнено.";
    }

    // Bad input is refused when the cell is left. Nothing is kept pending, and the stored row is
    // unchanged.
    void priceGridRefusesBadInput()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        TestProgram t;
        const Plant p = makePlant(t.db);
        t.activateSheet();
        fromMenu([&](const OperationListPage &list) {
            QVERIFY(locateOperation(OperationListPage().rows(), p.weld));
            inPriceGrid(list, [&](const PriceGridPage &prices) {
                widgets::EditableGrid *grid = prices.grid();
                enterCell(grid, 0, column, typed);
                // The refused value is not held back for a later save.
                QVERIFY(!grid->hasPendingChange());
                // The price still shows 7.50, its stored value.
                QCOMPARE(grid->cellText(0, "price"), QStringLiteral("7.50"));
                // "Сохранить" adds no second message, since only one line is expected.
                prices.save()->click();
            });
        });
        QCOMPARE(t.messages.lines(), QStringList{message});
        // The row in the database is unchanged.
        QCOMPARE(priceRows(t.db, p.weld), (QList<PriceRow>{{0, 7.5, 0}}));
    }

    // The export takes every operation joined to a product and a kind, including unpriced ones,
    // whatever the search. It uses cena_new for the price and writes the product kind as a word.
    void exportListsEveryOperationWhateverTheSearch()
    {
        TestProgram t;
        const Plant p = makePlant(t.db);
        // cena_new 12.5 for "cut", so the export's price is seen to come from this column.
        t.db.exec(QStringLiteral("update accounts_dep.oper set cena_new=12.5 where id=?"), {p.cut});
        // Not priced, so not in the list; exported all the same.
        t.db.exec(QStringLiteral("insert into accounts_dep.oper(vid, naimen, i_id, cena_new) "
                                 "values(?, 0, ?, 3)"),
                  {p.welding, p.frame});
        t.activateSheet();
        // Catches the workbook the export opens, so it can be read back.
        ExportCapture capture;
        fromMenu([&](const OperationListPage &list) {
            // The search narrows the list to 1 row, which the export must ignore.
            typeText(list.search(), QStringLiteral("Рама"));
            QCOMPARE(OperationListPage().rows()->recordCount(), 1);
            list.exportButton()->click();
            QCOMPARE(list.exportButton()->text(), QStringLiteral("Excel"));
        });
        QVERIFY(t.messages.boxes.isEmpty());
        // The export opened exactly one workbook.
        QCOMPARE(capture.opened.size(), 1);
        XlsxReadback sheet;
        // load() returns an empty string when the workbook reads back.
        QCOMPARE(sheet.load(capture.lastWorkbook()), QString());

        // The rows the export should hold: each operation whose product and kind both exist,
        // reserved ones included.
        const int exported =
            t.db.scalar(QStringLiteral("select count(*) from accounts_dep.oper o join "
                                       "accounts_dep.izdel i on i.id=o.i_id "
                                       "join accounts_dep.vid_oper v on v.id=o.vid"))
                .toInt();
        QStringList header;
        for (int c = 1; c <= 4; ++c)
            header << sheet.cell(c, 1).value;
        QCOMPARE(header, (QStringList{"Марка", "Операция", "Цена", "Вид"}));
        // Row 1 is the header, so data fills rows 2 to exported + 1 and nothing lies below.
        QVERIFY(sheet.hasCell(1, exported + 1));
        QVERIFY(!sheet.hasCell(1, exported + 2));

        // Ordered by mark and kind; the price as a number.
        QStringList rows;
        int firstRow = 0;
        // Only the plant's rows are collected, since other operations are exported in between. The
        // first row found is kept for the type checks.
        for (int r = 2; r <= exported + 1; ++r) {
            const QString row = QStringList{sheet.cell(1, r).value, sheet.cell(2, r).value,
                                            sheet.cell(3, r).value, sheet.cell(4, r).value}
                                    .join(QLatin1Char('|'));
            if (row.startsWith(QStringLiteral("КР-12-А|")) ||
                row.startsWith(QStringLiteral("Рама-3|"))) {
                rows << row;
                if (!firstRow)
                    firstRow = r;
            }
        }
        // Sorted by mark and then kind. The price is cena_new (12.5 and 3, not the grid prices),
        // and naimen 1 and 0 read "Заготовки" and "Готовая продукция".
        QCOMPARE(rows,
                 (QStringList{"КР-12-А|Резка|12.5|Заготовки", "КР-12-А|Сварка|3|Готовая продукция",
                              "Рама-3|Сварка|7.5|Готовая продукция"}));
        // The price is written as a number, not text.
        QVERIFY(sheet.cell(3, firstRow).isNumber);
        // Data rows are not bold.
        QVERIFY(!sheet.cell(1, firstRow).bold);
    }
};

TABEL_TEST(OperationsTest)
#include "test_operations.moc"
