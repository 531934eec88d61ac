// The radio group and the lookup combo box that stand in for the old controls.
#include "platform/dataset.h"
#include "platform/lookup_combo_box.h"
#include "platform/radio_group.h"
#include "support/test_database.h"
#include "support/test_main.h"

#include <QRadioButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QTest>

// Each test builds its own control and watches its signals with a QSignalSpy, so no state is
// shared between the two slots.
class ControlsTest : public QObject
{
    Q_OBJECT

private slots:
    void radioGroupIndex()
    {
        platform::RadioGroup group(QStringLiteral("Вид продукции"),
                                   {QStringLiteral("Все"), QStringLiteral("Готовая продукция"),
                                    QStringLiteral("Заготовки")});
        // The spy is attached before the first change so that every later emission is counted,
        // both from setItemIndex and from a click.
        QSignalSpy changed(&group, &platform::RadioGroup::itemIndexChanged);
        group.setItemIndex(1);
        QCOMPARE(group.itemIndex(), 1);
        QVERIFY(group.button(1)->isChecked());
        group.button(2)->click();
        QCOMPARE(group.itemIndex(), 2);
        // Two checks follow: an index with no button gives itemIndex -1, and the button that was
        // checked before is cleared.
        group.setItemIndex(7); // outside the items: nothing chosen
        QCOMPARE(group.itemIndex(), -1);
        QVERIFY(!group.button(2)->isChecked());
        // There are three emissions: setItemIndex(1), the click on button 2, and the change to -1.
        QCOMPARE(changed.size(), 3);
    }

    void lookupKeepsItsKeyAcrossOpenAndClose()
    {
        // The database test needs a reachable server; without one, the macro lets this test drop
        // out.
        TABEL_REQUIRE_DATABASE();
        TestDatabase db;
        db.exec(
            QStringLiteral("insert into accounts_dep.h_tabel(w_id, month, year, smena) "
                           "values(1, 1, 2025, 1), (1, 1, 2026, 1)"));
        // A named connection keeps this test away from the default connection that other code may
        // use.
        QSqlDatabase conn =
            QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("lookup"));
        conn.setDatabaseName(db.connectionString());
        QVERIFY(conn.open());
        {
            platform::Dataset years;
            years.setDatabase(conn);
            years.setSql(QStringLiteral(
                "select distinct ht.year from accounts_dep.h_tabel ht order by year"));
            platform::LookupComboBox box;
            box.setListSource(&years, QStringLiteral("year"), QStringLiteral("year"));
            QSignalSpy chosen(&box, &platform::LookupComboBox::keyChosen);
            // The key is stored even though the list is still empty, and it is applied once the
            // dataset opens.
            box.setKeyValue(2026); // before the list is open
            QCOMPARE(box.currentIndex(), -1);
            years.open();
            QCOMPARE(box.count(), 2);
            QCOMPARE(box.currentText(), QStringLiteral("2026"));
            box.setKeyValue(1999); // not listed: nothing shown, key kept
            QCOMPARE(box.currentIndex(), -1);
            QCOMPARE(box.keyValue().toInt(), 1999);
            box.setKeyValue(2025);
            // Closing the dataset empties the box, but the key set just before is kept and
            // reselected on the next open.
            years.close();
            QCOMPARE(box.count(), 0);
            years.open();
            QCOMPARE(box.currentText(), QStringLiteral("2025"));
            // None of the setKeyValue calls above emits keyChosen.
            QCOMPARE(chosen.size(), 0); // only a user's choice is announced
        }
        // The inner block has already destroyed the dataset and box, and conn is reset before
        // removeDatabase so that no handle is still open on the connection.
        conn.close();
        conn = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("lookup"));
    }
};

TABEL_TEST(ControlsTest)
#include "test_controls.moc"
