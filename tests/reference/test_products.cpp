// Products: the list from the menu, its editor, the delete flows and the pick
// for the operation editor.
#include "db/database.h"
#include "db/dataset.h"
#include "support/dataset_values.h"
#include "support/keyboard.h"
#include "support/modal_driver.h"
#include "support/pages_products.h"
#include "support/test_main.h"
#include "support/test_program.h"
#include "ui/reference/product_editor_dialog.h"
#include "ui/reference/product_list_dialog.h"
#include "ui/widgets/data_grid.h"
#include "ui/widgets/lookup_combo_box.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Returns the "marka" values that fieldValues collects from the dataset; the tests compare them
// with expected lists after searches, saves and deletes, so only the rows the dataset currently
// exposes matter.
QStringList marks(db::Dataset *ds)
{
    return fieldValues(ds, QStringLiteral("marka"));
}

// Shows the list as the menu does and runs `inList` while it is up.
void fromMenu(const std::function<void(const ProductListPage &)> &inList)
{
    // The first lambda shows the list from inside whileModal, so the second runs while the modal
    // list is up; QVERIFY turns a false result from whileModal into a failure of the calling test.
    QVERIFY(
        whileModal<ProductListDialog>([] { productList()->showForMaintenance(); },
                                      [&](ProductListDialog *d) { inList(ProductListPage(d)); }));
}

// Opens the editor with `open` and lets `fill` work in it.
void throughEditor(QPushButton *open, const std::function<void(const ProductEditorPage &)> &fill)
{
    // The click is handed to whileModal rather than made here, because the editor is modal and the
    // fill lambda has to run while it is still showing.
    QVERIFY(whileModal<ProductEditorDialog>(
        [&] { open->click(); }, [&](ProductEditorDialog *d) { fill(ProductEditorPage(d)); }));
}

// locate moves the dataset's current record to the row whose "marka" equals the mark; the message
// names the mark, so a failed lookup says which one was missing.
void selectMark(const ProductListPage &list, const QString &mark)
{
    QVERIFY2(list.rows()->locate(QStringLiteral("marka"), mark), qPrintable(mark));
}

// The dataset counts records from 1 and the grid counts rows from 0, so record 2 is grid row 1
// (compare the checks after the first Down in the search test).
void doubleClickCurrentRow(widgets::DataGrid *grid)
{
    doubleClickRow(grid, grid->dataset()->recNo() - 1);
}

// Counts the editor's showings and closes it at once, so that a handler that
// should not open it cannot hang the test.
class EditorWatch
{
public:
    // Hooks the shared editor returned by productEditor(). The reject is queued, so it runs after
    // the showing's own activation handling, and the editor's modal loop then ends without test
    // input. Using the editor as the connection's context drops the lambda if the editor is
    // destroyed.
    EditorWatch()
    {
        ProductEditorDialog *editor = productEditor();
        m_connection = QObject::connect(editor, &widgets::Form::activated, editor, [this, editor] {
            ++shown;
            QMetaObject::invokeMethod(editor, &QDialog::reject, Qt::QueuedConnection);
        });
    }
    // Disconnecting matters because the editor outlives this watch; later tests must be able to
    // keep it open.
    ~EditorWatch() { QObject::disconnect(m_connection); }
    // Counts activations of the editor; a reserved row that is left alone leaves it at 0.
    int shown = 0;

private:
    QMetaObject::Connection m_connection;
};

// Runs a one-value query with the params bound to its ? placeholders and reads the value as an
// int; the tests use it for count(*) checks.
int count(TestProgram &t, const QString &sql, const QVariantList &params = {})
{
    return t.db.scalar(sql, params).toInt();
}

} // namespace

// QtTest runs these private slots in declaration order, and the _data slots feed rows to their
// same-named tests. Most tests build their own TestProgram and database rows, so they do not
// depend on one another.
class ProductsTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before any test slot, so every slot that follows can rely on the database check
    // made here.
    void initTestCase() { TABEL_REQUIRE_DATABASE(); }

    void searchByBeginningArrowsMoveOtherKeysEdit()
    {
        TestProgram t;
        const int group = t.db.addGroup(QStringLiteral("Рамы"));
        // Two marks start with "А"; "ВА-4" only contains it, so it shows that the search matches
        // from the start of the mark.
        for (const char *mark : {"АГ-2", "А-1", "Г-3", "ВА-4"})
            t.db.addProduct(QString::fromUtf8(mark), group);
        t.activateSheet();
        fromMenu([&](const ProductListPage &list) {
            db::Dataset *izdel = list.rows();
            typeText(list.search(), QStringLiteral("А"));
            // The filtered list holds just А-1 and АГ-2, in that order, so Down lands on АГ-2 as
            // record 2.
            QCOMPARE(marks(izdel), (QStringList{"А-1", "АГ-2"}));
            // In the search box, Down and Up move the current record instead of the text cursor,
            // and the grid's current row follows.
            pressKey(list.search(), Qt::Key_Down);
            QCOMPARE(izdel->recNo(), 2);
            QCOMPARE(list.grid()->currentIndex().row(), 1);
            pressKey(list.search(), Qt::Key_Up);
            QCOMPARE(izdel->recNo(), 1);
            // Home, Delete and End edit the box: "АГ" -> "Г" narrows to Г-3.
            typeText(list.search(), QStringLiteral("Г"));
            pressKey(list.search(), Qt::Key_Home);
            pressKey(list.search(), Qt::Key_Delete);
            // Typing "Г" made the text "АГ"; Home then Delete removed the "А", and the list
            // narrowed again from the edited text.
            QCOMPARE(list.search()->text(), QStringLiteral("Г"));
            QCOMPARE(marks(izdel), QStringList{"Г-3"});
            // End then Backspace empties the box, and an empty search turns the filter off instead
            // of matching everything through it.
            pressKey(list.search(), Qt::Key_End);
            pressKey(list.search(), Qt::Key_Backspace);
            QVERIFY(!izdel->filtered());
            QCOMPARE(izdel->recordCount(), 4 + 4); // with the reserved goods
        });
    }

    void addAndChangeReachTheDatabaseAndKeepTheRow()
    {
        TestProgram t;
        const int frames = t.db.addGroup(QStringLiteral("Рамы"));
        const int doors = t.db.addGroup(QStringLiteral("Двери"));
        // A group marked b_excluded is put straight into the table; the editor later lists only 2
        // groups, so this one is not offered.
        t.db.exec(
            QStringLiteral("insert into cmn_classifier.item(s_caption, b_excluded) "
                           "values('Старые', 1)"));
        // The third argument becomes the stored amount, which the editor later shows as "12.5".
        t.db.addProduct(QStringLiteral("Д-1"), doors, 2.0);
        const int changed = t.db.addProduct(QStringLiteral("Д-2"), doors, 12.5);
        t.activateSheet();
        fromMenu([&](const ProductListPage &list) {
            db::Dataset *izdel = list.rows();
            selectMark(list, QStringLiteral("Д-2"));
            // Kept to check that saving a change brings the cursor back to the same record after
            // the list is refreshed.
            const int row = izdel->recNo();
            throughEditor(list.change(), [&](const ProductEditorPage &editor) {
                // Opened through the change button the editor reports tag 2, and through the add
                // button tag 1.
                QCOMPARE(editor.tag(), 2);
                QCOMPARE(editor.window->windowTitle(),
                         QStringLiteral("Изменение данных изделия (7)"));
                QCOMPARE(editor.mark()->text(), QStringLiteral("Д-2"));
                QCOMPARE(editor.amount()->text(), QStringLiteral("12.5"));
                QCOMPARE(editor.group()->currentText(), QStringLiteral("Двери"));
                // Groups in use only, by name.
                QCOMPARE(editor.group()->count(), 2);
                // Sorted by name: "Двери" comes before "Рамы".
                QCOMPARE(editor.group()->itemText(0), QStringLiteral("Двери"));
                editor.mark()->setText(QStringLiteral("Дверь ДГ-2"));
                // setText skips keystroke filtering, yet the saved amount of 3.250000 shows that
                // the comma is still read as a decimal point.
                editor.amount()->setText(QStringLiteral("3,25"));
                editor.chooseGroup(QStringLiteral("Рамы"));
                editor.save()->click();
                // A successful save closes the editor, and control returns to whileModal.
                QVERIFY(!editor.window->isVisible());
            });
            // The editor's group lookup is closed once the editor is gone.
            QVERIFY(!ProductEditorPage().groups()->isOpen());
            QCOMPARE(izdel->recNo(), row);
            QCOMPARE(list.grid()->currentIndex().row(), row - 1);

            // Moves to the first record; after the add the cursor stays on record 1 and does not
            // jump to the new row.
            izdel->setRecNo(1);
            throughEditor(list.add(), [&](const ProductEditorPage &editor) {
                QCOMPARE(editor.tag(), 1);
                QCOMPARE(editor.window->windowTitle(),
                         QStringLiteral("Заведение нового изделия (7)"));
                QVERIFY(editor.mark()->text().isEmpty());
                QVERIFY(editor.amount()->text().isEmpty());
                // The group of the last showing stays chosen.
                QCOMPARE(editor.group()->currentText(), QStringLiteral("Рамы"));
                // The blanks around the mark are trimmed before the save, so the row is later
                // found as "Рама Р-7".
                typeText(editor.mark(), QStringLiteral("  Рама Р-7  "));
                typeText(editor.amount(), QStringLiteral("4,5"));
                editor.save()->click();
                QVERIFY(!editor.window->isVisible());
            });
            QCOMPARE(izdel->recNo(), 1);
            QVERIFY(marks(izdel).contains(QStringLiteral("Рама Р-7")));
        });
        // Neither save raised any message box.
        QVERIFY(t.messages.boxes.isEmpty());
        const auto updated = t.db.rows(
            QStringLiteral("select s_caption, massa::text, id_class_item::int, s_description, "
                           "id_msm_bs::int from cmn_gds_and_srv.gds_and_srv where id=?"),
            {changed});
        // The changed row has the new mark, the amount printed with six decimals, the Рамы group,
        // an empty description and id_msm_bs 6, the same values the added row gets below.
        QCOMPARE(updated.at(0), (QVariantList{"Дверь ДГ-2", "3.250000", frames, QString(), 6}));
        const auto added = t.db.rows(
            QStringLiteral("select massa::text, id_class_item::int, s_description, "
                           "id_msm_bs::int from cmn_gds_and_srv.gds_and_srv where s_caption=?"),
            {QStringLiteral("Рама Р-7")});
        // Exactly one row has the trimmed mark, so the typed blanks were not stored in another
        // copy.
        QCOMPARE(added.size(), 1);
        QCOMPARE(added.at(0), (QVariantList{"4.500000", frames, QString(), 6}));
    }

    void boxesColumnShowsTheAmountWithoutTrailingZeros()
    {
        TestProgram t;
        const int group = t.db.addGroup(QStringLiteral("Рамы"));
        // Pairs of stored amount and expected grid text: trailing zeros are dropped, 0.000125 is
        // written out in full and not in exponent form, and zero shows as "0".
        const QList<QPair<double, QString>> amounts{
            {12.5, "12.5"}, {3, "3"}, {0.125, "0.125"}, {0.000125, "0.000125"}, {0, "0"}};
        for (int i = 0; i < amounts.size(); ++i)
            t.db.addProduct(QStringLiteral("Б-%1").arg(i), group, amounts.at(i).first);
        t.activateSheet();
        fromMenu([&](const ProductListPage &list) {
            for (int i = 0; i < amounts.size(); ++i) {
                selectMark(list, QStringLiteral("Б-%1").arg(i));
                // cellText takes a 0-based row, hence recNo() - 1.
                QCOMPARE(list.grid()->cellText(list.rows()->recNo() - 1, QStringLiteral("massa")),
                         amounts.at(i).second);
            }
        });
    }

    // Quotes, inner case and the characters ':' and '?' are kept as typed, while blanks and tabs
    // around the mark are trimmed.
    void marksAreStoredAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("quotes") << "Рама \"Люкс\" 'Р-1'"
                                << "Рама \"Люкс\" 'Р-1'";
        QTest::newRow("blanks around") << "   Рама Р-2 \t"
                                       << "Рама Р-2";
        QTest::newRow("mixed case kept") << "рАмА р-3"
                                         << "рАмА р-3";
        const QString longest(254, QChar(u'щ'));
        // With the blanks the typed text is 256 characters, but after trimming 254 remain, which
        // is still accepted; 255 is refused in saveRefusesWithAMessage.
        QTest::newRow("254 characters") << " " + longest + " " << longest;
        QTest::newRow("colon and question mark") << "Р:4 ?"
                                                 << "Р:4 ?";
    }

    void marksAreStoredAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        TestProgram t;
        t.db.addGroup(QStringLiteral("Рамы"));
        t.activateSheet();
        fromMenu([&](const ProductListPage &list) {
            throughEditor(list.add(), [&](const ProductEditorPage &editor) {
                editor.mark()->setText(typed);
                editor.amount()->setText(QStringLiteral("1"));
                editor.chooseGroup(QStringLiteral("Рамы"));
                editor.save()->click();
            });
            // The new mark is listed after the save, in the form it was stored.
            QVERIFY(marks(list.rows()).contains(stored));
        });
        QCOMPARE(t.messages.lines(), QStringList{});
        // Exactly one row holds the stored form, so the mark was neither changed nor saved twice.
        QCOMPARE(count(t,
                       QStringLiteral("select count(*) from cmn_gds_and_srv.gds_and_srv "
                                      "where s_caption=?"),
                       {stored}),
                 1);
    }

    void saveRefusesWithAMessage_data()
    {
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("group");
        QTest::addColumn<QString>("message");
        // A single message covers every empty field, including a mark made only of blanks.
        const QString empty = QStringLiteral("Ошибка: Все поля должны быть заполнены!");
        const QString notNumber =
            QStringLiteral("Ошибка: «Расценка» должна быть числом, например 12.5.");
        QTest::newRow("no mark") << ""
                                 << "1" << true << empty;
        QTest::newRow("blank mark") << "   "
                                    << "1" << true << empty;
        QTest::newRow("no amount") << "Р-1"
                                   << "" << true << empty;
        QTest::newRow("no group") << "Р-1"
                                  << "1" << false << empty;
        QTest::newRow("lone point") << "Р-1"
                                    << "." << true << notNumber;
        QTest::newRow("two points") << "Р-1"
                                    << "1.2.3" << true << notNumber;
        // Thirteen digits go past the twelve-digit limit of 999999999999 named in the message.
        QTest::newRow("too many digits")
            << "Р-1"
            << "1234567890123" << true << "Ошибка: «Расценка» не может быть больше 999999999999.";
        QTest::newRow("255 characters") << QString(255, QChar(u'ж')) << "1" << true
                                        << "Ошибка: «Марка» не может быть длиннее 254 символов.";
    }

    void saveRefusesWithAMessage()
    {
        QFETCH(QString, mark);
        QFETCH(QString, amount);
        QFETCH(bool, group);
        QFETCH(QString, message);
        TestProgram t;
        t.db.addGroup(QStringLiteral("Рамы"));
        t.activateSheet();
        fromMenu([&](const ProductListPage &list) {
            throughEditor(list.add(), [&](const ProductEditorPage &editor) {
                // A fresh program: no group has been chosen yet.
                QVERIFY(!editor.group()->keyValue().isValid());
                editor.mark()->setText(mark);
                editor.amount()->setText(amount);
                if (group)
                    editor.chooseGroup(QStringLiteral("Рамы"));
                editor.save()->click();
                // A refused save keeps the editor open with the typed mark untouched, so the user
                // can correct it.
                QVERIFY(editor.window->isVisible());
                QCOMPARE(editor.mark()->text(), mark);
            });
        });
        QCOMPARE(t.messages.lines(), QStringList{message});
        // Leaving out ids 7777 to 7781 leaves out the reserved rows, so a zero count means the
        // refused save inserted nothing.
        QCOMPARE(count(t, QStringLiteral("select count(*) from cmn_gds_and_srv.gds_and_srv "
                                         "where id not between 7777 and 7781")),
                 0);
    }

    void duplicateMarksDifferingInCaseOrBlanks_data()
    {
        QTest::addColumn<QString>("current"); // empty: "Добавить"; else the mark changed
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        // Against the existing "Рама-1", adding compares marks after trimming and ignores case, so
        // "рама-1" and "  Рама-1 " are both refused.
        QTest::newRow("add, other case") << ""
                                         << "рама-1" << true;
        QTest::newRow("add, blanks") << ""
                                     << "  Рама-1 " << true;
        QTest::newRow("add, new mark") << ""
                                       << "Рама-2" << false;
        // When changing, the record's own mark does not count: Каркас cannot become "РАМА-1", but
        // Рама-1 may change its own case or be saved over itself.
        QTest::newRow("change to another in other case") << "Каркас"
                                                         << "РАМА-1" << true;
        QTest::newRow("change own case") << "Рама-1"
                                         << "РАМА-1" << false;
        QTest::newRow("save over itself") << "Рама-1"
                                          << " Рама-1 " << false;
    }

    void duplicateMarksDifferingInCaseOrBlanks()
    {
        QFETCH(QString, current);
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        TestProgram t;
        const int group = t.db.addGroup(QStringLiteral("Рамы"));
        t.db.addProduct(QStringLiteral("Рама-1"), group);
        t.db.addProduct(QStringLiteral("Каркас"), group);
        t.activateSheet();
        fromMenu([&](const ProductListPage &list) {
            QPushButton *open = list.add();
            // An empty "current" means the add button; otherwise the named row is selected and the
            // change button opens the editor.
            if (!current.isEmpty()) {
                selectMark(list, current);
                open = list.change();
            }
            throughEditor(open, [&](const ProductEditorPage &editor) {
                editor.mark()->setText(typed);
                editor.amount()->setText(QStringLiteral("1"));
                editor.chooseGroup(QStringLiteral("Рамы"));
                editor.save()->click();
                // The editor stays open only when the save is refused.
                QCOMPARE(editor.window->isVisible(), refused);
            });
        });
        // Marks of the group joined in id order; "Рама-1|Каркас" means both rows are unchanged and
        // no third row was added.
        const QString marksNow =
            t.db.scalar(QStringLiteral("select string_agg(s_caption, '|' order by id) from "
                                       "cmn_gds_and_srv.gds_and_srv where id_class_item=?"),
                        {group})
                .toString();
        if (refused) {
            QCOMPARE(t.messages.lines(), QStringList{"Ошибка: Такая марка изделия уже заведена!"});
            QCOMPARE(marksNow, QStringLiteral("Рама-1|Каркас"));
        } else {
            QCOMPARE(t.messages.lines(), QStringList{});
            // The stored mark is the trimmed input, e.g. " Рама-1 " is stored as "Рама-1".
            QVERIFY(marksNow.split(QLatin1Char('|')).contains(typed.trimmed()));
        }
    }

    void amountBoxKeepsDigitsAndOnePointKind_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        // Typed keys are filtered: a comma becomes a point, and letters, signs and blanks are
        // dropped, e.g. "1a2bж3 " keeps only "123".
        QTest::newRow("comma typed") << "12,5"
                                     << ""
                                     << "12.5";
        QTest::newRow("point typed") << "0.75"
                                     << ""
                                     << "0.75";
        QTest::newRow("letters typed") << "1a2bж3 "
                                       << ""
                                       << "123";
        QTest::newRow("minus and plus typed") << "-4+"
                                              << ""
                                              << "4";
        // Pasting keeps the digits and both separators and turns the comma into a point, so "1
        // 234,50 руб." becomes "1234.50." with two points.
        QTest::newRow("pasted with blanks and unit") << ""
                                                     << "1 234,50 руб."
                                                     << "1234.50.";
        QTest::newRow("pasted into typed") << "7"
                                           << "x,2"
                                           << "7.2";
    }

    void amountBoxKeepsDigitsAndOnePointKind()
    {
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        TestProgram t;
        // The editor's amount box is used directly, without showing the editor.
        QLineEdit *box = ProductEditorPage().amount();
        // Cleared so that each data row starts from an empty box.
        box->clear();
        typeText(box, typed);
        if (!pasted.isEmpty()) {
            QApplication::clipboard()->setText(pasted);
            // Ctrl+V pastes from the clipboard through the line edit's own paste path, so the same
            // filtering applies as to typed keys.
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        }
        QCOMPARE(box->text(), shown);
        // After filtering, the cursor sits at the end of the kept text.
        QCOMPARE(box->cursorPosition(), shown.size());
        // Backspace still works.
        pressKey(box, Qt::Key_Backspace);
        // Backspace removes the last kept character, e.g. "12.5" becomes "12.".
        QCOMPARE(box->text(), shown.chopped(1));
    }

    void reservedProductsIgnoreChangePickAndDelete_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("action");
        // Two reserved ids times five actions give ten rows.
        for (int id : {7777, 7778}) {
            for (const char *action :
                 {"change", "change by double click", "pick", "pick by double click", "delete"}) {
                QTest::addRow("%d %s", id, action) << id << QString::fromLatin1(action);
            }
        }
    }

    void reservedProductsIgnoreChangePickAndDelete()
    {
        QFETCH(int, id);
        QFETCH(QString, action);
        TestProgram t;
        t.activateSheet();
        // A page over the list without showing it; the pick path uses it from inside the modal
        // handler.
        const ProductListPage list;
        // Created before any action so that any opening of the editor is counted and closed at
        // once.
        EditorWatch editor;
        bool stayedOpen = false;
        // In pick mode the change button is the "Выбрать" button, so both the change and pick
        // actions click it or double-click the row.
        auto act = [&](const ProductListPage &l) {
            QVERIFY(l.rows()->locate(QStringLiteral("id"), id));
            if (action.startsWith(QLatin1String("change")) ||
                action.startsWith(QLatin1String("pick"))) {
                if (action.endsWith(QLatin1String("double click")))
                    doubleClickCurrentRow(l.grid());
                else
                    l.change()->click();
            } else {
                l.remove()->click();
            }
            // Read while the list is still up; if the list is still visible, the action neither
            // closed it nor picked.
            stayedOpen = l.window->isVisible();
        };
        std::optional<PickedProduct> picked;
        if (action.startsWith(QLatin1String("pick"))) {
            // onNextModal runs the handler once the list shows modally, and the reject ends pick()
            // without a choice.
            onNextModal([&](QDialog *d) {
                act(list);
                d->reject();
            });
            picked = productList()->pick();
            // Confirms the queued handler was used up by this showing.
            QVERIFY(!modalPending());
        } else {
            fromMenu(act);
        }
        QVERIFY(stayedOpen);
        QCOMPARE(editor.shown, 0);
        QCOMPARE(t.messages.lines(), QStringList{});
        // A rejected pick returns an empty optional, so no reserved product was handed out.
        QVERIFY(!picked);
        // The reserved row is still in the table.
        QCOMPARE(count(t,
                       QStringLiteral("select count(*) from cmn_gds_and_srv.gds_and_srv "
                                      "where id=?"),
                       {id}),
                 1);
    }

    void recordsAreCountedFromThePreviousMonthOf2000_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("since");
        // Today's month is moved back by one and the year set to 2000; January wraps to December
        // 2000, not to December 1999.
        QTest::newRow("January") << QDate(2026, 1, 15) << QDate(2000, 12, 1);
        QTest::newRow("March") << QDate(2026, 3, 1) << QDate(2000, 2, 1);
        QTest::newRow("December") << QDate(2025, 12, 31) << QDate(2000, 11, 1);
    }

    void recordsAreCountedFromThePreviousMonthOf2000()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, since);
        QCOMPARE(ProductListDialog::recordsSince(today), since);
    }

    void deleteFlows_data()
    {
        QTest::addColumn<bool>("operations");
        QTest::addColumn<QDate>("recordDate"); // invalid: no record
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<bool>("operationsLeft");
        QTest::addColumn<bool>("recordsLeft");
        QTest::addColumn<bool>("productLeft");
        const QString prices =
            QStringLiteral("Удаление: По изделию есть расценки они будут удалены!!!");
        const QString withRecords = QStringLiteral(
            "Удаление: По изделию есть операции в текущем, предыдущем месяцах и ранее, они "
            "будут удалены. Удалить изделие? ");
        const QString plain = QStringLiteral("Удаление: Удалить изделие? ");
        // Three days back lies in the current or previous month, so this record counts.
        const QDate recent = QDate::currentDate().addDays(-3);
        const QDate none;
        // The prices question comes only when operations exist. The second question depends on
        // whether records from recordsSince onward exist, and a "no" to it keeps the product.
        QTest::newRow("bare, yes")
            << false << none << QList<bool>{true} << QStringList{plain} << false << false << false;
        QTest::newRow("bare, no") << false << none << QList<bool>{false} << QStringList{plain}
                                  << false << false << true;
        QTest::newRow("operations, yes yes")
            << true << none << QList<bool>{true, true} << QStringList{prices, plain} << false
            << false << false;
        QTest::newRow("operations, yes no") << true << none << QList<bool>{true, false}
                                            << QStringList{prices, plain} << false << false << true;
        // Refusing the prices question keeps the operations, yet a "yes" to the second question
        // still deletes the product.
        QTest::newRow("operations, no yes") << true << none << QList<bool>{false, true}
                                            << QStringList{prices, plain} << true << false << false;
        QTest::newRow("records, no yes")
            << true << recent << QList<bool>{false, true} << QStringList{prices, withRecords}
            << true << false << false;
        // Operations go with the first answer; the records and the product share the second answer
        // and stay together.
        QTest::newRow("records, yes no")
            << true << recent << QList<bool>{true, false} << QStringList{prices, withRecords}
            << false << true << true;
        // 2001 is after any start date in 2000, so this record is counted and deleted.
        QTest::newRow("records of 2001 count")
            << true << QDate(2001, 3, 5) << QList<bool>{true, true}
            << QStringList{prices, withRecords} << false << false << false;
        // Records before 2000 are not counted, so they are not deleted either.
        QTest::newRow("records of 1999 do not")
            << true << QDate(1999, 3, 5) << QList<bool>{true, true} << QStringList{prices, plain}
            << false << true << false;
    }

    void deleteFlows()
    {
        QFETCH(bool, operations);
        QFETCH(QDate, recordDate);
        QFETCH(QList<bool>, answers);
        QFETCH(QStringList, questions);
        QFETCH(bool, operationsLeft);
        QFETCH(bool, recordsLeft);
        QFETCH(bool, productLeft);
        TestProgram t;
        const int group = t.db.addGroup(QStringLiteral("Рамы"));
        const int product = t.db.addProduct(QStringLiteral("Р-1"), group);
        const int other = t.db.addProduct(QStringLiteral("Р-2"), group);
        const int kind = t.db.addKind(QStringLiteral("Резка"));
        const int worker = t.db.addWorker(QStringLiteral("Иванов И.И."));
        // Another product's operation and record must survive every answer.
        const int otherOp = t.db.addOperation(other, kind, 0, QStringLiteral("3"));
        t.db.addRecord({QDate::currentDate(), 1, worker, other, otherOp});
        if (operations) {
            const int op = t.db.addOperation(product, kind, 0, QStringLiteral("5"));
            t.db.addOperation(product, kind, 1, QStringLiteral("6"));
            if (recordDate.isValid())
                t.db.addRecord({recordDate, 1, worker, product, op});
        }
        t.activateSheet();
        // Answers are queued in the order the questions are asked.
        for (bool a : answers)
            t.messages.answers << a;
        fromMenu([&](const ProductListPage &list) {
            selectMark(list, QStringLiteral("Р-1"));
            list.remove()->click();
            // The list is refreshed after the delete, so it shows the product only if it is still
            // there.
            QCOMPARE(marks(list.rows()).contains(QStringLiteral("Р-1")), productLeft);
        });
        // The questions were asked in the expected order and with the expected wording.
        QCOMPARE(t.messages.lines(), questions);
        const QString byProduct = QStringLiteral(" where i_id=?");
        QCOMPARE(count(t, "select count(*) from accounts_dep.oper" + byProduct, {product}) > 0,
                 operationsLeft);
        QCOMPARE(count(t, "select count(*) from accounts_dep.smena" + byProduct, {product}) > 0,
                 recordsLeft);
        QCOMPARE(count(t,
                       QStringLiteral("select count(*) from cmn_gds_and_srv.gds_and_srv "
                                      "where id=?"),
                       {product}),
                 productLeft ? 1 : 0);
        QCOMPARE(count(t, "select count(*) from accounts_dep.oper" + byProduct, {other}), 1);
        QCOMPARE(count(t, "select count(*) from accounts_dep.smena" + byProduct, {other}), 1);
    }

    void aFailedGoodDeleteRollsBackItsRecords()
    {
        TestProgram t;
        const int group = t.db.addGroup(QStringLiteral("Рамы"));
        const int product = t.db.addProduct(QStringLiteral("Р-1"), group);
        const int kind = t.db.addKind(QStringLiteral("Резка"));
        const int worker = t.db.addWorker(QStringLiteral("Иванов И.И."));
        const int op = t.db.addOperation(product, kind, 0, QStringLiteral("5"));
        t.db.addRecord({QDate::currentDate(), 1, worker, product, op});
        // Another system still holds the good: its delete is refused after
        // the records have gone.
        t.db.exec(QStringLiteral(
            "create function refuse_good_delete() returns trigger language plpgsql as "
            "$$ begin raise exception 'good is still in use'; end $$"));
        t.db.exec(
            QStringLiteral("create trigger refuse_good before delete on "
                           "cmn_gds_and_srv.gds_and_srv for each row "
                           "execute function refuse_good_delete()"));
        t.activateSheet();
        // "Yes" to the prices question, then "yes" to deleting the product.
        t.messages.answers << true << true;
        fromMenu([&](const ProductListPage &list) {
            selectMark(list, QStringLiteral("Р-1"));
            list.remove()->click();
            // The window stays usable with the product still listed.
            QVERIFY(list.window->isVisible());
            QVERIFY(marks(list.rows()).contains(QStringLiteral("Р-1")));
        });
        // Two questions and the error box, which carries the database's message.
        QCOMPARE(t.messages.boxes.size(), 3);
        QVERIFY(t.messages.boxes.at(2).text.contains(QStringLiteral("good is still in use")));
        // The operations went with their own answer; the records and the good
        // are one answer and stay together.
        QCOMPARE(count(t, "select count(*) from accounts_dep.oper where i_id=?", {product}), 0);
        // The records are still there, so their delete was undone together with the failed delete
        // of the good.
        QCOMPARE(count(t, "select count(*) from accounts_dep.smena where i_id=?", {product}), 1);
        QCOMPARE(count(t, "select count(*) from cmn_gds_and_srv.gds_and_srv where id=?", {product}),
                 1);
    }

    void pickHandsTheProductToTheOperationEditor()
    {
        TestProgram t;
        const int group = t.db.addGroup(QStringLiteral("Рамы"));
        t.db.addProduct(QStringLiteral("Каркас К-1"), group);
        // Stored with trailing blanks; the picked mark below comes back trimmed.
        const int wanted = t.db.addProduct(QStringLiteral("Каркас К-2  "), group);
        t.db.addProduct(QStringLiteral("Рама Р-1"), group);
        t.activateSheet();
        const ProductListPage list;
        // A search left from an earlier showing.
        list.search()->setText(QStringLiteral("Р"));
        // In pick mode the handler finds the change button turned into a default "Выбрать", add
        // and remove hidden, and the search box shown, cleared and no longer filtering.
        onNextModal([&](QDialog *) {
            QCOMPARE(list.tag(), 1);
            QCOMPARE(list.change()->text(), QStringLiteral("Выбрать"));
            QVERIFY(list.change()->isDefault());
            QVERIFY(!list.add()->isVisible());
            QVERIFY(!list.remove()->isVisible());
            QVERIFY(list.search()->isVisible());
            QVERIFY(list.search()->text().isEmpty());
            QVERIFY(!list.rows()->filtered());
            // "К" narrows the list to the two Каркас rows, and Down moves to the second, the
            // wanted one.
            typeText(list.search(), QStringLiteral("К"));
            pressKey(list.search(), Qt::Key_Down);
            QCOMPARE(list.rows()->integer(QStringLiteral("id")), wanted);
            // Choosing closes the list, so pick() returns with the current row.
            list.change()->click();
            QVERIFY(!list.window->isVisible());
        });
        const std::optional<PickedProduct> picked = productList()->pick();
        QVERIFY(!modalPending());
        QVERIFY(picked);
        QCOMPARE(picked->mark, QStringLiteral("Каркас К-2"));
        QCOMPARE(picked->id, wanted);
        // After the pick the button is no longer default, the search box is hidden and the dataset
        // is closed.
        QVERIFY(!list.change()->isDefault());
        QVERIFY(!list.search()->isVisibleTo(list.window));
        QVERIFY(!list.rows()->isOpen());

        // The menu afterwards: maintenance buttons back, the search box stays
        // hidden and the pick's search no longer narrows the list.
        fromMenu([&](const ProductListPage &l) {
            QCOMPARE(l.tag(), 0);
            // The record count equals the whole izdel table, so the pick's "К" no longer narrows
            // the list.
            QCOMPARE(l.rows()->recordCount(),
                     t.db.scalar("select count(*) from accounts_dep.izdel").toInt());
            QCOMPARE(l.change()->text(), QStringLiteral("Изменить"));
            QVERIFY(!l.change()->isDefault());
            QVERIFY(l.add()->isVisible());
            QVERIFY(l.remove()->isVisible());
            QVERIFY(!l.search()->isVisible());
        });
    }

    // In pick mode a double click on a row picks it, just as "Выбрать" does.
    void pickByDoubleClick()
    {
        TestProgram t;
        const int group = t.db.addGroup(QStringLiteral("Рамы"));
        const int wanted = t.db.addProduct(QStringLiteral("Рама Р-1"), group);
        t.activateSheet();
        const ProductListPage list;
        onNextModal([&](QDialog *) {
            QVERIFY(list.rows()->locate(QStringLiteral("id"), wanted));
            // The double click both chooses and closes the list; the handler does not reject it
            // itself.
            doubleClickCurrentRow(list.grid());
        });
        const std::optional<PickedProduct> picked = productList()->pick();
        QVERIFY(!modalPending());
        QVERIFY(picked);
        QCOMPARE(picked->mark, QStringLiteral("Рама Р-1"));
        QCOMPARE(picked->id, wanted);
    }
};

TABEL_TEST(ProductsTest)
#include "test_products.moc"
