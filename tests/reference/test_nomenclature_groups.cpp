// Nomenclature groups: the list from the menu, its editor, delete refusals and
// the pick for the utility-work entry.
#include "db/dataset.h"
#include "support/dataset_values.h"
#include "support/keyboard.h"
#include "support/modal_driver.h"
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

QStringList captions(db::Dataset *ds)
{
    return fieldValues(ds, QStringLiteral("s_caption"));
}

// Shows the list from the menu and runs `inList` while it is up.
void fromMenu(TestProgram &t, const std::function<void(NomenclatureGroupListDialog *)> &inList)
{
    QVERIFY(whileModal<NomenclatureGroupListDialog>(
        [&] {
            SheetPage().openMenu({QStringLiteral("Справочники"), QStringLiteral("Ном. группы")});
        },
        inList));
}

// Shows the editor from `open` (a list button) and lets `fill` work in it.
void throughEditor(QPushButton *open,
                   const std::function<void(NomenclatureGroupEditorDialog *)> &fill)
{
    QVERIFY(whileModal<NomenclatureGroupEditorDialog>([&] { open->click(); }, fill));
}

void selectCaption(NomenclatureGroupListDialog *list, const QString &caption)
{
    QVERIFY(list->item->locate(QStringLiteral("s_caption"), caption));
}

} // namespace

class NomenclatureGroupsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TABEL_REQUIRE_DATABASE(); }

    void searchNarrowsByBeginningAndArrowsMoveTheRow()
    {
        TestProgram t;
        for (const char *name : {"Каркасы", "Кронштейны", "Рамы", "Стойки"})
            t.db.addGroup(QString::fromUtf8(name));
        t.activateSheet();
        fromMenu(t, [&](NomenclatureGroupListDialog *list) {
            list->Edit1->clear();
            typeText(list->Edit1, QStringLiteral("к"));
            QCOMPARE(captions(list->item), (QStringList{"Каркасы", "Кронштейны"}));
            pressKey(list->Edit1, Qt::Key_Down);
            QCOMPARE(list->item->recNo(), 2);
            pressKey(list->Edit1, Qt::Key_Up);
            QCOMPARE(list->item->recNo(), 1);
            // Editing keys other than typing stay out of the box.
            pressKey(list->Edit1, Qt::Key_Left);
            pressKey(list->Edit1, Qt::Key_Home);
            pressKey(list->Edit1, Qt::Key_Delete);
            QCOMPARE(list->Edit1->text(), QStringLiteral("к"));
            pressKey(list->Edit1, Qt::Key_Backspace);
            QVERIFY(!list->item->filtered());
            QCOMPARE(list->item->recordCount(), 4);
        });
    }

    void addAndChangeStoreTheTrimmedNameAndMark()
    {
        TestProgram t;
        t.db.addGroup(QStringLiteral("Рамы"));
        t.activateSheet();
        const QString longName(254, QChar(u'ж'));
        fromMenu(t, [&](NomenclatureGroupListDialog *list) {
            throughEditor(list->Button2, [](NomenclatureGroupEditorDialog *editor) {
                QCOMPARE(editor->Tag, 1);
                QVERIFY(editor->Edit1->text().isEmpty());
                typeText(editor->Edit1, QStringLiteral("  Двери \"Люкс\" и 'Эконом'  "));
                editor->CheckBox1->setChecked(true);
                editor->Button1->click();
                QVERIFY(!editor->isVisible());
            });
            QCOMPARE(captions(list->item), (QStringList{"Двери \"Люкс\" и 'Эконом'", "Рамы"}));
            QCOMPARE(list->DBGrid1->cellText(0, QStringLiteral("s_excl")), QStringLiteral("V"));

            // Change the second row: the list comes back to row 2.
            list->item->setRecNo(2);
            throughEditor(list->Button3, [&](NomenclatureGroupEditorDialog *editor) {
                QCOMPARE(editor->Tag, 2);
                QCOMPARE(editor->Edit1->text(), QStringLiteral("Рамы"));
                // The check box keeps the last state but is set from the group.
                QVERIFY(!editor->CheckBox1->isChecked());
                editor->Edit1->setText(QStringLiteral(" ") + longName + QStringLiteral(" "));
                editor->Button1->click();
            });
            QCOMPARE(list->item->recNo(), 2);
        });
        const auto rows = t.db.rows(
            QStringLiteral("select s_caption, b_excluded, id_level from cmn_classifier.item "
                           "where id_level=2 order by s_caption"));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0][0].toString(), QStringLiteral("Двери \"Люкс\" и 'Эконом'"));
        QCOMPARE(rows[0][1].toInt(), 1);
        QCOMPARE(rows[1][0].toString(), longName);
        QVERIFY(t.messages.boxes.isEmpty());
    }

    void nameOverTheColumnIsRefusedWithAMessage()
    {
        TestProgram t;
        t.activateSheet();
        fromMenu(t, [&](NomenclatureGroupListDialog *list) {
            throughEditor(list->Button2, [](NomenclatureGroupEditorDialog *editor) {
                editor->Edit1->setText(QString(255, QChar(u'я')));
                editor->Button1->click();
                QVERIFY(editor->isVisible());
            });
        });
        QCOMPARE(t.messages.lines(),
                 QStringList{"Ошибка: «Наименование» не может быть длиннее 254 символов."});
        QCOMPARE(t.db.scalar("select count(*) from cmn_classifier.item where id_level=2").toInt(),
                 0);
    }

    void deleteIsRefusedWhileTheGroupIsInUse_data()
    {
        QTest::addColumn<bool>("goods");
        QTest::addColumn<bool>("hourRows");
        QTest::addColumn<bool>("records");
        QTest::addColumn<QString>("message");
        const QString goods = QStringLiteral("Удаление: В номенклатурной группе есть изделия.");
        const QString work = QStringLiteral("Удаление: В номенклатурной группе есть операции.");
        QTest::newRow("goods") << true << false << false << goods;
        QTest::newRow("utility work") << false << true << false << work;
        QTest::newRow("goods and records") << true << false << true << goods;
    }

    void deleteIsRefusedWhileTheGroupIsInUse()
    {
        QFETCH(bool, goods);
        QFETCH(bool, hourRows);
        QFETCH(bool, records);
        QFETCH(QString, message);
        TestProgram t;
        const int group = t.db.addGroup(QStringLiteral("Каркасы"));
        t.db.addGroup(QStringLiteral("Прочее"));
        // Records count through the goods of the group, so they come with goods.
        if (goods || records) {
            const int product = t.db.addProduct(QStringLiteral("КР-1"), group);
            const int worker = t.db.addWorker(QStringLiteral("Иванов И.И."));
            if (records) {
                const int kind = t.db.addKind(QStringLiteral("Резка"));
                const int op = t.db.addOperation(product, kind, 0, QStringLiteral("5"));
                t.db.addRecord({QDate(2026, 12, 7), 1, worker, product, op});
            }
        }
        if (hourRows) {
            const int worker = t.db.addWorker(QStringLiteral("Петров П.П."));
            t.db.exec(QStringLiteral("insert into accounts_dep.fatigue(id_nom, id_o, id_p, d_date, "
                                     "cnt, price) values(?, 7777, ?, '2026-12-07', 8, 100)"),
                      {group, worker});
        }
        t.activateSheet();
        fromMenu(t, [&](NomenclatureGroupListDialog *list) {
            selectCaption(list, QStringLiteral("Каркасы"));
            list->Button1->click();
        });
        QCOMPARE(t.messages.lines(), QStringList{message});
        QCOMPARE(
            t.db.scalar("select count(*) from cmn_classifier.item where id=?", {group}).toInt(), 1);
    }

    void deleteAsksAndNoKeepsTheGroupOnTheSameRow()
    {
        TestProgram t;
        for (const char *name : {"Двери", "Каркасы", "Рамы"})
            t.db.addGroup(QString::fromUtf8(name));
        t.activateSheet();
        t.messages.answers << false << true;
        fromMenu(t, [&](NomenclatureGroupListDialog *list) {
            list->item->setRecNo(2);
            list->Button1->click();
            QCOMPARE(list->item->recordCount(), 3);
            QCOMPARE(list->item->recNo(), 2);
            list->item->setRecNo(3);
            list->Button1->click();
            // The last row is gone: the list falls back to its first row.
            QCOMPARE(captions(list->item), (QStringList{"Двери", "Каркасы"}));
            QCOMPARE(list->item->recNo(), 1);
        });
        QCOMPARE(t.messages.lines(), (QStringList{"Удаление: Удалить позицию из списка?",
                                                  "Удаление: Удалить позицию из списка?"}));
    }

    void pickForUtilityWorkOffersGroupsInUseAndRestoresTheList()
    {
        TestProgram t;
        t.db.addGroup(QStringLiteral("Каркасы"));
        const int frames = t.db.addGroup(QStringLiteral(" Рамы "));
        t.db.exec(
            QStringLiteral("insert into cmn_classifier.item(s_caption, b_excluded) "
                           "values('Кронштейны', 1)"));
        t.activateSheet();
        NomenclatureGroupListDialog *list = t.program->Form26;
        onNextModal([&](QDialog *) {
            QCOMPARE(list->Tag, 24);
            QCOMPARE(list->Button3->text(), QStringLiteral("Выбрать"));
            QVERIFY(!list->Button1->isVisible());
            QVERIFY(!list->Button2->isVisible());
            QVERIFY(!list->DBGrid1->isColumnShown(QStringLiteral("s_excl")));
            QCOMPARE(list->width(), NomenclatureGroupListDialog::kPickWidth);
            QCOMPARE(captions(list->item), (QStringList{" Рамы ", "Каркасы"}));
            // A search lists groups not in use as well.
            typeText(list->Edit1, QStringLiteral("К"));
            QCOMPARE(captions(list->item), (QStringList{"Каркасы", "Кронштейны"}));
            pressKey(list->Edit1, Qt::Key_Backspace);
            QCOMPARE(list->item->recordCount(), 3);
            list->item->setFilter(QStringLiteral("b_excluded=0"));
            list->item->setFiltered(true);
            QVERIFY(list->item->locate(QStringLiteral("id"), frames));
            list->Button3->click();
        });
        const std::optional<PickedGroup> picked = list->pick();
        QVERIFY(!modalPending());
        QVERIFY(picked);
        QCOMPARE(picked->id, frames);
        QCOMPARE(picked->caption, QStringLiteral(" Рамы "));
        // Everything the pick changed is back, apart from the caption.
        QVERIFY(list->Button1->isVisibleTo(list));
        QVERIFY(list->Button2->isVisibleTo(list));
        QVERIFY(list->DBGrid1->isColumnShown(QStringLiteral("s_excl")));
        QCOMPARE(list->width(), NomenclatureGroupListDialog::kWidth);
        QVERIFY(!list->item->filtered());
        QVERIFY(!list->item->isOpen());

        // The menu afterwards maintains again.
        fromMenu(t, [&](NomenclatureGroupListDialog *l) {
            QCOMPARE(l->Tag, 0);
            QCOMPARE(l->Button3->text(), QStringLiteral("Изменить"));
            QCOMPARE(l->item->recordCount(), 3);
        });
    }
};

TABEL_TEST(NomenclatureGroupsTest)
#include "test_nomenclature_groups.moc"
