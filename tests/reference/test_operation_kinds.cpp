// Operation kinds: the list from the menu, its editor and the pick for the
// operation editor.
#include "db/database.h"
#include "db/dataset.h"
#include "support/dataset_values.h"
#include "support/keyboard.h"
#include "support/modal_driver.h"
#include "support/pages_reference.h"
#include "support/test_main.h"
#include "support/test_program.h"
#include "ui/reference/operation_editor_dialog.h"
#include "ui/reference/operation_kind_editor_dialog.h"
#include "ui/reference/operation_kind_list_dialog.h"
#include "ui/widgets/data_grid.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>

namespace {

// A desktop whose dialogs put the cancel button first.
class CancelFirstStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    // Changes only the dialog button layout hint. Every other hint goes to the wrapped style, so
    // the rest of the look stays the desktop's own.
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        // In the GNOME layout a button box places the reject button before the accept button. This
        // is the order the editor must not follow.
        if (hint == SH_DialogButtonLayout)
            return QDialogButtonBox::GnomeLayout;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Reads the vid field, the kind's name, of each row the dataset holds.
QStringList names(db::Dataset *ds)
{
    return fieldValues(ds, QStringLiteral("vid"));
}

// Shows the list as the menu does and runs `inList` while it is up.
void fromMenu(TestProgram &t, const std::function<void(OperationKindListDialog *)> &inList)
{
    // showForMaintenance is the menu's form of the list, with "Добавить" and "Удалить" shown and
    // the search box hidden.
    QVERIFY(whileModal<OperationKindListDialog>([&] { operationKindList()->showForMaintenance(); },
                                                inList));
}

// Shows the list as the operation editor's "..." does. What the list handed
// back goes to `picked` when given.
void asPicker(TestProgram &t, const std::function<void(OperationKindListDialog *)> &inList,
              std::optional<PickedKind> *picked = nullptr)
{
    // The result is filled only after inList has closed the list, because pick() blocks until
    // then. It is copied out afterwards.
    std::optional<PickedKind> result;
    QVERIFY(
        whileModal<OperationKindListDialog>([&] { result = operationKindList()->pick(); }, inList));
    // Callers that only drive the list may pass nothing here.
    if (picked)
        *picked = result;
}

void throughEditor(QPushButton *open, const std::function<void(OperationKindEditorDialog *)> &fill)
{
    QVERIFY(whileModal<OperationKindEditorDialog>([&] { open->click(); }, fill));
}

void selectName(OperationKindListDialog *list, const QString &name)
{
    // On failure, QVERIFY2 prints the name that was not found.
    QVERIFY2(list->listDataset()->locate(QStringLiteral("vid"), name), qPrintable(name));
}

void doubleClickCurrentRow(widgets::DataGrid *grid)
{
    // Dataset record numbers start at 1 and grid rows at 0, so record 3 is double-clicked as grid
    // row 2.
    doubleClickRow(grid, grid->dataset()->recNo() - 1);
}

// Counts by exact name, so a stored name with its blanks untrimmed or a duplicate would show up as
// a count other than 1.
int kindsNamed(TestProgram &t, const QString &name)
{
    return t.db
        .scalar(QStringLiteral("select count(*) from accounts_dep.vid_oper where vid=?"), {name})
        .toInt();
}

// The kinds the tests add, besides the five reserved ones.
int addedKinds(TestProgram &t)
{
    // The five reserved kinds have ids 7777 to 7781 and exist before any case adds one. Counting
    // outside that range gives only the kinds the cases added. For example, adding three and
    // deleting one leaves 2.
    return t.db
        .scalar(QStringLiteral(
            "select count(*) from accounts_dep.vid_oper where id not between 7777 and 7781"))
        .toInt();
}

} // namespace

// Covers the operation kind list in both its menu and pick forms, its editor's checks on names,
// and the reserved kinds that refuse every action.
class OperationKindsTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before every case below, and each of them uses the database.
    void initTestCase() { TABEL_REQUIRE_DATABASE(); }

    // The list is shown as a pick because the search box is hidden in the menu form, as the next
    // case checks.
    void searchByBeginningTakesOnlyTypingAndArrows()
    {
        TestProgram t;
        for (const char *name : {"Резка", "Рихтовка", "Сварка", "Гибка"})
            t.db.addKind(QString::fromUtf8(name));
        t.activateSheet();
        asPicker(t, [&](OperationKindListDialog *list) {
            db::Dataset *kinds = list->listDataset();
            // "Р" keeps "Резка" and "Рихтовка" and drops "Сварка" and "Гибка".
            typeText(kindListPage(list).search(), QStringLiteral("Р"));
            QCOMPARE(names(kinds), (QStringList{"Резка", "Рихтовка"}));
            pressKey(kindListPage(list).search(), Qt::Key_Down);
            QCOMPARE(kinds->recNo(), 2);
            // The grid's current row follows the dataset: record 2 is grid row 1.
            QCOMPARE(kindListPage(list).grid()->currentIndex().row(), 1);
            pressKey(kindListPage(list).search(), Qt::Key_Up);
            QCOMPARE(kinds->recNo(), 1);
            // A second letter is appended, so the search becomes "Ре", which leaves only "Резка".
            typeText(kindListPage(list).search(), QStringLiteral("е"));
            // Home, Delete, End and the side arrows do nothing in the box.
            for (Qt::Key key : {Qt::Key_Home, Qt::Key_Delete, Qt::Key_Left, Qt::Key_Right,
                                Qt::Key_End, Qt::Key_Delete})
                pressKey(kindListPage(list).search(), key);
            // The text is still "Ре" after keys that would otherwise move the caret or delete a
            // character.
            QCOMPARE(kindListPage(list).search()->text(), QStringLiteral("Ре"));
            QCOMPARE(names(kinds), QStringList{"Резка"});
            // Two Backspaces empty the box, and an empty search drops the filter.
            pressKey(kindListPage(list).search(), Qt::Key_Backspace);
            pressKey(kindListPage(list).search(), Qt::Key_Backspace);
            QVERIFY(!kinds->filtered());
            QCOMPARE(kinds->recordCount(), 4 + 5); // with the reserved kinds
        });
    }

    // A full round trip from the menu: add, rename and a delete answered No and then Yes. Each
    // change is checked in the list and then in accounts_dep.vid_oper.
    void addRenameAndDeleteReachTheDatabase()
    {
        TestProgram t;
        t.db.addKind(QStringLiteral("Резка"));
        const int welding = t.db.addKind(QStringLiteral("Сварка"));
        t.activateSheet();
        // Answers for the two delete questions below, in order: No first, then Yes.
        t.messages.answers << false << true;
        fromMenu(t, [&](OperationKindListDialog *list) {
            db::Dataset *kinds = list->listDataset();
            // The menu form keeps the search box hidden.
            QVERIFY(!kindListPage(list).search()->isVisible());
            throughEditor(kindListPage(list).add(), [](OperationKindEditorDialog *editor) {
                // tag 1 and the "Заведение…" title mark the editor as adding a new kind.
                QCOMPARE(editor->tag(), 1);
                QCOMPARE(editor->windowTitle(), QStringLiteral("Заведение нового вида операций"));
                QVERIFY(editorPage(editor).name()->text().isEmpty());
                // Blanks around the name are trimmed on save, and both kinds of quote are kept as
                // typed.
                typeText(editorPage(editor).name(), QStringLiteral("  Гибка 'угол' \"90\"  "));
                editorPage(editor).save()->click();
                QVERIFY(!editor->isVisible());
            });
            QVERIFY(names(kinds).contains(QStringLiteral("Гибка 'угол' \"90\"")));

            selectName(list, QStringLiteral("Сварка"));
            // tag 2 and the "Изменение…" title mark the editor as changing the selected kind, with
            // its name loaded.
            throughEditor(kindListPage(list).change(), [](OperationKindEditorDialog *editor) {
                QCOMPARE(editor->tag(), 2);
                QCOMPARE(editor->windowTitle(), QStringLiteral("Изменение данных вида операции"));
                QCOMPARE(editorPage(editor).name()->text(), QStringLiteral("Сварка"));
                editorPage(editor).name()->setText(QStringLiteral("Сварка шва"));
                editorPage(editor).save()->click();
                QVERIFY(!editor->isVisible());
            });
            // Renaming keeps the list open.
            QVERIFY(list->isVisible());
            QVERIFY(names(kinds).contains(QStringLiteral("Сварка шва")));

            // No keeps the kind, Yes deletes it.
            selectName(list, QStringLiteral("Резка"));
            // Answered No: "Резка" stays in the list.
            kindListPage(list).remove()->click();
            QVERIFY(names(kinds).contains(QStringLiteral("Резка")));
            // Selected again before the second delete, so it certainly acts on "Резка" whatever
            // row the first one left current.
            selectName(list, QStringLiteral("Резка"));
            kindListPage(list).remove()->click();
            QVERIFY(!names(kinds).contains(QStringLiteral("Резка")));
        });
        // Both deletes asked the question, the one answered No included.
        QCOMPARE(t.messages.lines(), (QStringList{"Удаление: Удалить вид операции?",
                                                  "Удаление: Удалить вид операции?"}));
        QCOMPARE(kindsNamed(t, QStringLiteral("Гибка 'угол' \"90\"")), 1);
        // The rename kept the kind's id and changed only its name.
        QCOMPARE(t.db.scalar(QStringLiteral("select vid from accounts_dep.vid_oper where id=?"),
                             {welding})
                     .toString(),
                 QStringLiteral("Сварка шва"));
        QCOMPARE(kindsNamed(t, QStringLiteral("Резка")), 0);
        // Two kinds remain from the cases: "Сварка шва" and the new "Гибка…". "Резка" is gone.
        QCOMPARE(addedKinds(t), 2);
    }

    // Names are compared case-insensitively, Cyrillic included, after trimming. The comparison
    // covers the reserved kinds too, and it leaves out the kind being renamed, so renaming a kind
    // to its own name in another case is allowed.
    void duplicateNamesDifferingInCaseOrBlanks_data()
    {
        QTest::addColumn<QString>("current"); // empty: "Добавить"; else the kind renamed
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::newRow("add, other case") << ""
                                         << "резка" << true;
        QTest::newRow("add, Cyrillic upper case and blanks") << ""
                                                             << "  РЕЗКА " << true;
        QTest::newRow("add, reserved in other case") << ""
                                                     << "ХОЗ. РАБОТЫ" << true;
        QTest::newRow("add, new name") << ""
                                       << "Резка листа" << false;
        QTest::newRow("rename to another in other case") << "Сварка"
                                                         << "резка" << true;
        QTest::newRow("rename own case") << "Резка"
                                         << "РЕЗКА" << false;
        QTest::newRow("save over itself") << "Резка"
                                          << " Резка " << false;
    }

    // Each row either adds a kind or renames one of "Резка" and "Сварка". The case then checks the
    // message, the editor's state and the counts in the table.
    void duplicateNamesDifferingInCaseOrBlanks()
    {
        QFETCH(QString, current);
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        TestProgram t;
        t.db.addKind(QStringLiteral("Резка"));
        t.db.addKind(QStringLiteral("Сварка"));
        t.activateSheet();
        fromMenu(t, [&](OperationKindListDialog *list) {
            QPushButton *open = kindListPage(list).add();
            // A non-empty `current` switches from "Добавить" to "Изменить" on that kind.
            if (!current.isEmpty()) {
                selectName(list, current);
                open = kindListPage(list).change();
            }
            throughEditor(open, [&](OperationKindEditorDialog *editor) {
                editorPage(editor).name()->setText(typed);
                editorPage(editor).save()->click();
                // A refused save keeps the editor open. An accepted one closes it.
                QCOMPARE(editor->isVisible(), refused);
            });
        });
        if (refused) {
            // Refused duplicates raise one message, and the table is unchanged: still two added
            // kinds, each name once.
            QCOMPARE(t.messages.lines(), QStringList{"Ошибка: Такая операция уже заведена!"});
            QCOMPARE(addedKinds(t), 2);
            QCOMPARE(kindsNamed(t, QStringLiteral("Резка")), 1);
            QCOMPARE(kindsNamed(t, QStringLiteral("Сварка")), 1);
        } else {
            QCOMPARE(t.messages.lines(), QStringList{});
            // An accepted name is stored trimmed. An add makes three added kinds, while a rename
            // keeps two.
            QCOMPARE(kindsNamed(t, typed.trimmed()), 1);
            QCOMPARE(addedKinds(t), current.isEmpty() ? 3 : 2);
        }
    }

    // The 128-character limit is measured after trimming, and a name of blanks counts as empty.
    void nameLengthAndEmptiness_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: stored
        QTest::newRow("empty") << ""
                               << "Ошибка: Все поля должны быть заполнены!";
        QTest::newRow("blanks") << "   "
                                << "Ошибка: Все поля должны быть заполнены!";
        // 1 + 128 + 1 = 130 characters typed, which trim to 128, so the name is stored.
        QTest::newRow("128 characters") << " " + QString(128, QChar(u'ю')) + " "
                                        << "";
        // 129 characters with no blanks to trim, one over the limit.
        QTest::newRow("129 characters") << QString(129, QChar(u'ю'))
                                        << "Ошибка: «Операция» не может быть длиннее 128 символов.";
    }

    // Adds a kind with the typed name. An empty `message` means it must be stored; otherwise that
    // one message and no new kind are expected.
    void nameLengthAndEmptiness()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        TestProgram t;
        t.activateSheet();
        fromMenu(t, [&](OperationKindListDialog *list) {
            throughEditor(kindListPage(list).add(), [&](OperationKindEditorDialog *editor) {
                editorPage(editor).name()->setText(typed);
                editorPage(editor).save()->click();
                // The editor stays open exactly when a refusal message is expected.
                QCOMPARE(editor->isVisible(), !message.isEmpty());
            });
        });
        if (message.isEmpty()) {
            QCOMPARE(t.messages.lines(), QStringList{});
            QCOMPARE(kindsNamed(t, typed.trimmed()), 1);
        } else {
            QCOMPARE(t.messages.lines(), QStringList{message});
            QCOMPARE(addedKinds(t), 0);
        }
    }

    // Two reserved ids, each tried with five actions, which makes ten rows. "button" means
    // "Изменить", or "Выбрать" in a pick.
    void reservedKindsIgnoreChangePickAndDelete_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("picking");
        QTest::addColumn<QString>("action");
        for (int id : {7777, 7778}) {
            QTest::addRow("%d change", id) << id << false << "button";
            QTest::addRow("%d change by double click", id) << id << false << "double click";
            QTest::addRow("%d delete", id) << id << false << "delete";
            QTest::addRow("%d pick", id) << id << true << "button";
            QTest::addRow("%d pick by double click", id) << id << true << "double click";
        }
    }

    // A reserved kind must not open the editor, ask to delete, be picked or leave the table,
    // whichever way it is acted on.
    void reservedKindsIgnoreChangePickAndDelete()
    {
        QFETCH(int, id);
        QFETCH(bool, picking);
        QFETCH(QString, action);
        TestProgram t;
        t.activateSheet();
        // The editor exists before it is shown, so a connection to it can count every showing that
        // happens during the action.
        OperationKindEditorDialog *editor = operationKindEditor();
        int editorShown = 0;
        // Counts each showing of the editor and closes it again. An editor opened by mistake would
        // otherwise block the case in its modal loop.
        const auto watch = connect(editor, &widgets::Form::activated, editor, [&] {
            ++editorShown;
            // Queued, so the reject runs once the editor's own modal loop is running.
            QMetaObject::invokeMethod(editor, &QDialog::reject, Qt::QueuedConnection);
        });
        bool stayedOpen = false;
        auto act = [&](OperationKindListDialog *list) {
            QVERIFY(list->listDataset()->locate(QStringLiteral("id"), id));
            if (action == QLatin1String("button"))
                kindListPage(list).change()->click();
            else if (action == QLatin1String("double click"))
                doubleClickCurrentRow(kindListPage(list).grid());
            else
                kindListPage(list).remove()->click();
            // Recorded while the list is still up. Leaving the list would mean a pick or another
            // action went through.
            stayedOpen = list->isVisible();
        };
        std::optional<PickedKind> picked;
        if (picking)
            asPicker(t, act, &picked);
        else
            fromMenu(t, act);
        // The connection lives on the long-lived editor but captures locals of this case, so it is
        // cut before they go out of scope.
        disconnect(watch);
        QVERIFY(stayedOpen);
        QCOMPARE(editorShown, 0);
        // No message at all, so not even the delete question was asked.
        QCOMPARE(t.messages.lines(), QStringList{});
        QVERIFY(!picked);
        // The reserved kind is still in accounts_dep.vid_oper.
        QCOMPARE(t.db.scalar(QStringLiteral("select count(*) from accounts_dep.vid_oper "
                                            "where id=?"),
                             {id})
                     .toInt(),
                 1);
    }

    // What a pick hands to the operation editor, and how the list is put back for the menu
    // afterwards, including a search left in its hidden box.
    void pickHandsTheKindToTheOperationEditorAndTheMenuDropsItsSearch()
    {
        TestProgram t;
        t.db.addKind(QStringLiteral("Резка"));
        // The two trailing blanks are stored. The name handed back by the pick has them trimmed,
        // while the id stays the same.
        const int wanted = t.db.addKind(QStringLiteral("Рихтовка  "));
        t.db.addKind(QStringLiteral("Сварка"));
        t.activateSheet();
        OperationKindListDialog *list = operationKindList();
        // Text left in the box before the pick. The pick must start with an empty search and an
        // unfiltered list.
        kindListPage(list).search()->setText(QStringLiteral("С"));
        std::optional<PickedKind> picked;
        asPicker(
            t,
            [&](OperationKindListDialog *l) {
                QCOMPARE(l->tag(), 1);
                QCOMPARE(kindListPage(l).change()->text(), QStringLiteral("Выбрать"));
                // In a pick, "Выбрать" is the default button, so Enter picks.
                QVERIFY(kindListPage(l).change()->isDefault());
                QVERIFY(!kindListPage(l).add()->isVisible());
                QVERIFY(!kindListPage(l).remove()->isVisible());
                QVERIFY(kindListPage(l).search()->isVisible());
                QVERIFY(kindListPage(l).search()->text().isEmpty());
                QVERIFY(!l->listDataset()->filtered());
                // "Ри" narrows to "Рихтовка", which becomes the current row.
                typeText(kindListPage(l).search(), QStringLiteral("Ри"));
                QCOMPARE(l->listDataset()->integer(QStringLiteral("id")), wanted);
                // A double click on a row picks it and closes the list.
                doubleClickCurrentRow(kindListPage(l).grid());
                QVERIFY(!l->isVisible());
            },
            &picked);
        QVERIFY(picked);
        QCOMPARE(picked->name, QStringLiteral("Рихтовка"));
        QCOMPARE(picked->id, wanted);
        // After the pick, the default button is off again, the search box is hidden and the
        // dataset is closed.
        QVERIFY(!kindListPage(list).change()->isDefault());
        QVERIFY(!kindListPage(list).search()->isVisibleTo(list));
        QVERIFY(!list->listDataset()->isOpen());
        // The pick's search text is still in the hidden box.
        QCOMPARE(kindListPage(list).search()->text(), QStringLiteral("Ри"));

        // The menu form lists all 3 added kinds plus the 5 reserved ones. The hidden "Ри" filters
        // nothing.
        fromMenu(t, [&](OperationKindListDialog *l) {
            QCOMPARE(l->tag(), 0);
            QCOMPARE(kindListPage(l).change()->text(), QStringLiteral("Изменить"));
            QVERIFY(kindListPage(l).add()->isVisible());
            QVERIFY(kindListPage(l).remove()->isVisible());
            QVERIFY(!kindListPage(l).search()->isVisible());
            QVERIFY(!l->listDataset()->filtered());
            QCOMPARE(l->listDataset()->recordCount(), 3 + 5);
        });

        // "Выбрать" works as the double click does.
        asPicker(
            t,
            [&](OperationKindListDialog *l) {
                selectName(l, QStringLiteral("Сварка"));
                // Clicking "Выбрать" on the selected row hands back that kind, just as a double
                // click does.
                kindListPage(l).change()->click();
            },
            &picked);
        QVERIFY(picked);
        QCOMPARE(picked->name, QStringLiteral("Сварка"));
    }

    // Under a style that asks for cancel first, the editor's buttons keep their order, default,
    // Tab order and Escape.
    void editorButtonsKeepTheirOrderAndKeysOnAnyDesktop()
    {
        // The current style's name, used to restore it at the end.
        const QString appStyle = QApplication::style()->name();
        // The proxy wraps a fresh copy of the current style. QApplication owns a style given to
        // setStyle.
        QApplication::setStyle(new CancelFirstStyle(QStyleFactory::create(appStyle)));
        {
            // The inner block ends TestProgram before the style is restored.
            TestProgram t;
            t.activateSheet();
            fromMenu(t, [&](OperationKindListDialog *list) {
                throughEditor(kindListPage(list).add(), [](OperationKindEditorDialog *editor) {
                    // Records the editor's widgets once for every check below.
                    const ReferenceEditorPage page = editorPage(editor);
                    QCOMPARE(page.save()->text(), QStringLiteral("Записать"));
                    QCOMPARE(page.cancel()->text(), QStringLiteral("Отмена"));
                    QVERIFY(page.save()->isDefault());
                    // "Записать" stays left of "Отмена", even though the style asks for the reject
                    // button first.
                    QVERIFY(page.save()->x() < page.cancel()->x());
                    // Tab runs from the name to "Записать", then to "Отмена".
                    QCOMPARE(editor->focusWidget(), page.name());
                    pressKey(page.name(), Qt::Key_Tab);
                    QCOMPARE(editor->focusWidget(), page.save());
                    pressKey(page.save(), Qt::Key_Tab);
                    QCOMPARE(editor->focusWidget(), page.cancel());
                    // Escape closes the editor as cancelled, writing nothing.
                    page.name()->setText(QStringLiteral("Гибка"));
                    // Escape is pressed with the focus on "Отмена", after a name has been typed.
                    pressKey(page.cancel(), Qt::Key_Escape);
                    QVERIFY(!editor->isVisible());
                    // Escape rejects the editor rather than saving.
                    QCOMPARE(editor->result(), int(QDialog::Rejected));
                });
            });
            // The typed "Гибка" was not written.
            QCOMPARE(kindsNamed(t, QStringLiteral("Гибка")), 0);
        }
        // Passing the name makes QApplication create that style again.
        QApplication::setStyle(appStyle);
    }

    // The kind is used by an operation. The delete is refused by the database rather than by the
    // list, and the error is shown to the user.
    void aDeleteRefusedByTheDatabaseIsShown()
    {
        TestProgram t;
        const int kind = t.db.addKind(QStringLiteral("Резка"));
        const int group = t.db.addGroup(QStringLiteral("Рамы"));
        // An operation naming the kind, which is what keeps the database from deleting it.
        t.db.addOperation(t.db.addProduct(QStringLiteral("Р-1"), group), kind, 0,
                          QStringLiteral("5"));
        t.activateSheet();
        fromMenu(t, [&](OperationKindListDialog *list) {
            selectName(list, QStringLiteral("Резка"));
            // Yes to the question, so the delete actually reaches the database.
            t.messages.answers.enqueue(true);
            kindListPage(list).remove()->click();
            // The list stays up and still holds "Резка" after the failed delete.
            QVERIFY(list->isVisible());
            QVERIFY(names(list->listDataset()).contains(QStringLiteral("Резка")));
        });
        // Two boxes: the question, then the database's error.
        QCOMPARE(t.messages.boxes.size(), 2);
        QCOMPARE(t.messages.boxes.at(0).text, QStringLiteral("Удалить вид операции?"));
        // The error shown is the database's own text, which mentions "oper".
        QVERIFY(t.messages.boxes.at(1).text.contains(QStringLiteral("oper")));
        QCOMPARE(kindsNamed(t, QStringLiteral("Резка")), 1);
    }
};

TABEL_TEST(OperationKindsTest)
#include "test_operation_kinds.moc"
