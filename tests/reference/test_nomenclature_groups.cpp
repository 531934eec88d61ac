// Nomenclature groups: the list from the menu, its editor, delete refusals and
// the pick for the utility-work entry.
#include "db/dataset.h"
#include "support/dataset_values.h"
#include "support/keyboard.h"
#include "support/modal_driver.h"
#include "support/pages_reference.h"
#include "support/pages_sheet.h"
#include "support/test_main.h"
#include "support/test_program.h"
#include "ui/entry/hour_work_entry_dialog.h"
#include "ui/reference/nomenclature_group_editor_dialog.h"
#include "ui/reference/nomenclature_group_list_dialog.h"
#include "ui/sheet/daily_sheet_window.h"
#include "ui/widgets/data_grid.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Reads the s_caption of each row the list's dataset holds. The cases compare the result with
// ordered lists, so it checks both which groups are shown and their order.
QStringList captions(db::Dataset *ds)
{
    return fieldValues(ds, QStringLiteral("s_caption"));
}

// Shows the list from the menu and runs `inList` while it is up.
void fromMenu(TestProgram &t, const std::function<void(NomenclatureGroupListDialog *)> &inList)
{
    // whileModal runs the opener and then calls inList while the list is modal. QVERIFY fails the
    // case when whileModal reports false, and it returns only from this helper.
    QVERIFY(whileModal<NomenclatureGroupListDialog>(
        [&] {
            // Opens the list the way a user does, through the sheet's "Справочники" menu, so the
            // list comes up in its maintenance form rather than as a pick.
            SheetPage().openMenu({QStringLiteral("Справочники"), QStringLiteral("Ном. группы")});
        },
        inList));
}

// Shows the editor from `open` (a list button) and lets `fill` work in it.
void throughEditor(QPushButton *open,
                   const std::function<void(NomenclatureGroupEditorDialog *)> &fill)
{
    // The click opens the editor modally and does not return until the editor closes, so `fill`
    // has to run inside whileModal rather than after the click.
    QVERIFY(whileModal<NomenclatureGroupEditorDialog>([&] { open->click(); }, fill));
}

void selectCaption(NomenclatureGroupListDialog *list, const QString &caption)
{
    // Moves the list's current record to the group with this caption. The case fails here when no
    // shown group has that caption, before any button acts on the wrong row.
    QVERIFY(list->listDataset()->locate(QStringLiteral("s_caption"), caption));
}

} // namespace

// Covers the nomenclature group list and its editor through the same buttons and keys a user has.
// The cases check both what the widgets show and what reaches cmn_classifier.item.
class NomenclatureGroupsTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before every case below, and each of them reads or writes the database.
    void initTestCase() { TABEL_REQUIRE_DATABASE(); }

    // Four groups, and two of them begin with "К", so a one-letter search has a known result of
    // two rows.
    void searchNarrowsByBeginningAndArrowsMoveTheRow()
    {
        TestProgram t;
        for (const char *name : {"Каркасы", "Кронштейны", "Рамы", "Стойки"})
            t.db.addGroup(QString::fromUtf8(name));
        t.activateSheet();
        fromMenu(t, [&](NomenclatureGroupListDialog *list) {
            // The box may still hold text from an earlier showing, so it is emptied before
            // anything is typed.
            groupListPage(list).search()->clear();
            // A lower-case "к" still finds "Каркасы" and "Кронштейны", so the search matches the
            // beginning of the caption regardless of case.
            typeText(groupListPage(list).search(), QStringLiteral("к"));
            QCOMPARE(captions(list->listDataset()), (QStringList{"Каркасы", "Кронштейны"}));
            // Down in the search box moves the dataset's current record from 1 to 2, without the
            // focus leaving the box.
            pressKey(groupListPage(list).search(), Qt::Key_Down);
            QCOMPARE(list->listDataset()->recNo(), 2);
            pressKey(groupListPage(list).search(), Qt::Key_Up);
            QCOMPARE(list->listDataset()->recNo(), 1);
            // Editing keys other than typing stay out of the box.
            pressKey(groupListPage(list).search(), Qt::Key_Left);
            pressKey(groupListPage(list).search(), Qt::Key_Home);
            pressKey(groupListPage(list).search(), Qt::Key_Delete);
            // In a plain line edit, Home followed by Delete would erase the "к". The unchanged
            // text shows that the box swallowed all three keys.
            QCOMPARE(groupListPage(list).search()->text(), QStringLiteral("к"));
            // Backspace empties the box, and an empty search drops the filter entirely, so all 4
            // groups are back.
            pressKey(groupListPage(list).search(), Qt::Key_Backspace);
            QVERIFY(!list->listDataset()->filtered());
            QCOMPARE(list->listDataset()->recordCount(), 4);
        });
    }

    // Covers both modes of the editor: tag 1 for a new group and tag 2 for a change. It checks the
    // trimmed caption and the "not in use" mark in the grid and in the database.
    void addAndChangeStoreTheTrimmedNameAndMark()
    {
        TestProgram t;
        t.db.addGroup(QStringLiteral("Рамы"));
        t.activateSheet();
        // 254 is the caption limit the editor enforces (see the 255-character case below), so this
        // name fits exactly once its surrounding blanks are trimmed.
        const QString longName(254, QChar(u'ж'));
        fromMenu(t, [&](NomenclatureGroupListDialog *list) {
            throughEditor(groupListPage(list).add(), [](NomenclatureGroupEditorDialog *editor) {
                QCOMPARE(editor->tag(), 1);
                QVERIFY(groupEditorPage(editor).name()->text().isEmpty());
                // The blanks around the text must be trimmed away. Both kinds of quote must reach
                // the database unchanged.
                typeText(groupEditorPage(editor).name(),
                         QStringLiteral("  Двери \"Люкс\" и 'Эконом'  "));
                // Checking "not in use" stores b_excluded=1, which the grid shows as "V" in its
                // s_excl column.
                groupEditorPage(editor).notInUse()->setChecked(true);
                groupEditorPage(editor).save()->click();
                // A successful save closes the editor. The refused saves in the next case leave it
                // open.
                QVERIFY(!editor->isVisible());
            });
            // The list is ordered by caption, so the new "Двери…" group comes before "Рамы" and
            // sits on row 0 of the grid.
            QCOMPARE(captions(list->listDataset()),
                     (QStringList{"Двери \"Люкс\" и 'Эконом'", "Рамы"}));
            QCOMPARE(groupListPage(list).grid()->cellText(0, QStringLiteral("s_excl")),
                     QStringLiteral("V"));

            // Change the second row: the list comes back to row 2.
            list->listDataset()->setRecNo(2);
            // "Изменить" opens the editor for the current record, row 2, which is "Рамы".
            throughEditor(groupListPage(list).change(), [&](NomenclatureGroupEditorDialog *editor) {
                QCOMPARE(editor->tag(), 2);
                QCOMPARE(groupEditorPage(editor).name()->text(), QStringLiteral("Рамы"));
                // The check box keeps the last state but is set from the group.
                QVERIFY(!groupEditorPage(editor).notInUse()->isChecked());
                // The editor receives 1 + 254 + 1 = 256 characters. After trimming, 254 remain,
                // which is within the limit, so the save is accepted.
                groupEditorPage(editor).name()->setText(QStringLiteral(" ") + longName +
                                                        QStringLiteral(" "));
                groupEditorPage(editor).save()->click();
            });
            // After the change the list comes back to the same row number. The long "ж…" name
            // still sorts after "Двери", so row 2 is still the changed group.
            QCOMPARE(list->listDataset()->recNo(), 2);
        });
        // The groups the list maintains are the cmn_classifier.item rows with id_level=2. This
        // includes the one addGroup created.
        const auto rows = t.db.rows(
            QStringLiteral("select s_caption, b_excluded, id_level from cmn_classifier.item "
                           "where id_level=2 order by s_caption"));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0][0].toString(), QStringLiteral("Двери \"Люкс\" и 'Эконом'"));
        // b_excluded is stored as 1 for the group saved with "not in use" checked.
        QCOMPARE(rows[0][1].toInt(), 1);
        QCOMPARE(rows[1][0].toString(), longName);
        // Neither save raised a message box.
        QVERIFY(t.messages.boxes.isEmpty());
    }

    // A caption one character over the 254 limit is refused by the editor before anything is
    // written.
    void nameOverTheColumnIsRefusedWithAMessage()
    {
        TestProgram t;
        t.activateSheet();
        fromMenu(t, [&](NomenclatureGroupListDialog *list) {
            throughEditor(groupListPage(list).add(), [](NomenclatureGroupEditorDialog *editor) {
                groupEditorPage(editor).name()->setText(QString(255, QChar(u'я')));
                groupEditorPage(editor).save()->click();
                // A refused save leaves the editor open, so the user can correct the name.
                QVERIFY(editor->isVisible());
            });
        });
        // messages.lines() gives each box as "title: text", so the title "Ошибка" and the limit of
        // 254 are both part of what is checked.
        QCOMPARE(t.messages.lines(),
                 QStringList{"Ошибка: «Наименование» не может быть длиннее 254 символов."});
        // The refusal wrote no level-2 row at all.
        QCOMPARE(t.db.scalar("select count(*) from cmn_classifier.item where id_level=2").toInt(),
                 0);
    }

    // Each row says which kinds of use the group has: goods in it, utility-work rows naming it,
    // and production records on its goods. It also gives the single refusal message that is
    // expected.
    void deleteIsRefusedWhileTheGroupIsInUse_data()
    {
        QTest::addColumn<bool>("goods");
        QTest::addColumn<bool>("hourRows");
        QTest::addColumn<bool>("records");
        QTest::addColumn<QString>("message");
        const QString goods = QStringLiteral("Удаление: В номенклатурной группе есть изделия.");
        const QString work = QStringLiteral("Удаление: В номенклатурной группе есть операции.");
        // Goods alone give the "изделия" refusal.
        QTest::newRow("goods") << true << false << false << goods;
        // A utility-work row alone gives the "операции" refusal, even though the group has no
        // goods.
        QTest::newRow("utility work") << false << true << false << work;
        // With both goods and records, only the goods message is expected, so the goods check
        // answers first and is the only message.
        QTest::newRow("goods and records") << true << false << true << goods;
    }

    void deleteIsRefusedWhileTheGroupIsInUse()
    {
        QFETCH(bool, goods);
        QFETCH(bool, hourRows);
        QFETCH(bool, records);
        QFETCH(QString, message);
        TestProgram t;
        // "Каркасы" is the group to be deleted. "Прочее" is added beside it so the list is not
        // left with a single row.
        const int group = t.db.addGroup(QStringLiteral("Каркасы"));
        t.db.addGroup(QStringLiteral("Прочее"));
        // Records count through the goods of the group, so they come with goods.
        if (goods || records) {
            const int product = t.db.addProduct(QStringLiteral("КР-1"), group);
            const int worker = t.db.addWorker(QStringLiteral("Иванов И.И."));
            if (records) {
                const int kind = t.db.addKind(QStringLiteral("Резка"));
                // An operation on the group's product, so a record can name both the product and
                // the operation.
                const int op = t.db.addOperation(product, kind, 0, QStringLiteral("5"));
                t.db.addRecord({QDate(2026, 12, 7), 1, worker, product, op});
            }
        }
        if (hourRows) {
            const int worker = t.db.addWorker(QStringLiteral("Петров П.П."));
            // A utility-work row in accounts_dep.fatigue that names the group through id_nom. This
            // is the use the "операции" message reports.
            t.db.exec(QStringLiteral("insert into accounts_dep.fatigue(id_nom, id_o, id_p, d_date, "
                                     "cnt, price) values(?, 7777, ?, '2026-12-07', 8, 100)"),
                      {group, worker});
        }
        t.activateSheet();
        // No question is answered: the refusal must come before any "Удалить?" prompt, since the
        // only line expected is the refusal.
        fromMenu(t, [&](NomenclatureGroupListDialog *list) {
            selectCaption(list, QStringLiteral("Каркасы"));
            groupListPage(list).remove()->click();
        });
        QCOMPARE(t.messages.lines(), QStringList{message});
        // The group is still in the database after the refusal.
        QCOMPARE(
            t.db.scalar("select count(*) from cmn_classifier.item where id=?", {group}).toInt(), 1);
    }

    // The first delete is answered No and the second Yes. The case checks which row is current
    // after each answer.
    void deleteAsksAndNoKeepsTheGroupOnTheSameRow()
    {
        TestProgram t;
        for (const char *name : {"Двери", "Каркасы", "Рамы"})
            t.db.addGroup(QString::fromUtf8(name));
        t.activateSheet();
        // The queued answers are used in order by the "Удалить позицию из списка?" questions: No
        // for the first, Yes for the second.
        t.messages.answers << false << true;
        fromMenu(t, [&](NomenclatureGroupListDialog *list) {
            list->listDataset()->setRecNo(2);
            groupListPage(list).remove()->click();
            // After No, all 3 groups remain and the list stays on row 2.
            QCOMPARE(list->listDataset()->recordCount(), 3);
            QCOMPARE(list->listDataset()->recNo(), 2);
            list->listDataset()->setRecNo(3);
            groupListPage(list).remove()->click();
            // The last row is gone: the list falls back to its first row.
            QCOMPARE(captions(list->listDataset()), (QStringList{"Двери", "Каркасы"}));
            QCOMPARE(list->listDataset()->recNo(), 1);
        });
        // Both deletes asked, including the one answered No.
        QCOMPARE(t.messages.lines(), (QStringList{"Удаление: Удалить позицию из списка?",
                                                  "Удаление: Удалить позицию из списка?"}));
    }

    // The pick for the utility-work entry: what changes while picking, what the pick hands back,
    // and how the list is put back for the menu.
    void pickForUtilityWorkOffersGroupsInUseAndRestoresTheList()
    {
        TestProgram t;
        t.db.addGroup(QStringLiteral("Каркасы"));
        // The blanks around " Рамы " are kept in the database. The caption handed back by the pick
        // keeps them too.
        const int frames = t.db.addGroup(QStringLiteral(" Рамы "));
        // A group stored as not in use. The pick's initial list leaves it out, but a search shows
        // it.
        t.db.exec(
            QStringLiteral("insert into cmn_classifier.item(s_caption, b_excluded) "
                           "values('Кронштейны', 1)"));
        t.activateSheet();
        // The dialog object exists before it is shown, so its state can be checked both during and
        // after the pick.
        NomenclatureGroupListDialog *list = nomenclatureGroupList();
        // Registered before pick() because pick() blocks until the list closes. The handler is
        // what drives the list while it is modal.
        onNextModal([&](QDialog *) {
            // tag 24 is the pick mode of this list, while the menu shows it with tag 0.
            QCOMPARE(list->tag(), 24);
            QCOMPARE(groupListPage(list).change()->text(), QStringLiteral("Выбрать"));
            QVERIFY(!groupListPage(list).remove()->isVisible());
            QVERIFY(!groupListPage(list).add()->isVisible());
            QVERIFY(!groupListPage(list).grid()->isColumnShown(QStringLiteral("s_excl")));
            QCOMPARE(list->width(), NomenclatureGroupListDialog::kPickWidth);
            // Only groups in use are offered at first. The leading blank puts " Рамы " ahead of
            // "Каркасы", and "Кронштейны" is missing because it is excluded.
            QCOMPARE(captions(list->listDataset()), (QStringList{" Рамы ", "Каркасы"}));
            // A search lists groups not in use as well.
            typeText(groupListPage(list).search(), QStringLiteral("К"));
            // A search includes the excluded "Кронштейны" alongside "Каркасы".
            QCOMPARE(captions(list->listDataset()), (QStringList{"Каркасы", "Кронштейны"}));
            pressKey(groupListPage(list).search(), Qt::Key_Backspace);
            // Clearing the search does not restore the in-use-only list. All 3 groups stay listed.
            QCOMPARE(list->listDataset()->recordCount(), 3);
            // A filter is set here by the case itself, so the check after the pick shows that
            // closing the pick drops whatever filter is on.
            list->listDataset()->setFilter(QStringLiteral("b_excluded=0"));
            list->listDataset()->setFiltered(true);
            QVERIFY(list->listDataset()->locate(QStringLiteral("id"), frames));
            groupListPage(list).change()->click();
        });
        // pick() returns the chosen id and caption, or no value when nothing was picked.
        const std::optional<PickedGroup> picked = list->pick();
        // The handler registered above has run, so the pick really showed the list modally.
        QVERIFY(!modalPending());
        QVERIFY(picked);
        QCOMPARE(picked->id, frames);
        QCOMPARE(picked->caption, QStringLiteral(" Рамы "));
        // Everything the pick changed is back, apart from the caption.
        QVERIFY(groupListPage(list).remove()->isVisibleTo(list));
        QVERIFY(groupListPage(list).add()->isVisibleTo(list));
        QVERIFY(groupListPage(list).grid()->isColumnShown(QStringLiteral("s_excl")));
        QCOMPARE(list->width(), NomenclatureGroupListDialog::kWidth);
        QVERIFY(!list->listDataset()->filtered());
        // The pick leaves the list's dataset closed, so the next showing reads it afresh.
        QVERIFY(!list->listDataset()->isOpen());

        // The menu afterwards maintains again.
        fromMenu(t, [&](NomenclatureGroupListDialog *l) {
            QCOMPARE(l->tag(), 0);
            QCOMPARE(groupListPage(l).change()->text(), QStringLiteral("Изменить"));
            QCOMPARE(l->listDataset()->recordCount(), 3);
        });
    }
};

TABEL_TEST(NomenclatureGroupsTest)
#include "test_nomenclature_groups.moc"
