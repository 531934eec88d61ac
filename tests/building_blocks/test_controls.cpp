// The digits box, the radio group and the lookup combo box the windows build on.
#include "db/dataset.h"
#include "support/keyboard.h"
#include "support/test_database.h"
#include "support/test_main.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/lookup_combo_box.h"
#include "ui/widgets/radio_group.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QTest>
#include <QToolTip>

#include <memory>

// Tests for building blocks used without the main windows: the digits-only line edit, RadioGroup's
// index and signal, and LookupComboBox keeping its key across opening and closing of its list
// dataset.
class ControlsTest : public QObject
{
    Q_OBJECT

private slots:
    // Rule shown by the rows: each input is taken whole or refused whole, with the reason left in
    // the tooltip. Ten pasted digits leave an empty box, not nine of them. Pasting five digits
    // after five is refused at a limit of nine. Nine digits pasted over a full selection replace
    // it.
    void digitsBoxRefusesWholeWhatItCannotHold_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("limit"); // the box's digit limit, 0 for the usual nine
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("why"); // the box's toolTip; empty when taken
        const QString nine = QStringLiteral("Не больше 9 цифр");
        const QString digits = QStringLiteral("Можно вводить только цифры");
        QTest::newRow("typed up to the limit") << "12345678" << 0 << false << false << "9"
                                               << "123456789"
                                               << "";
        QTest::newRow("typed past the limit") << "123456789" << 0 << false << false << "0"
                                              << "123456789" << nine;
        QTest::newRow("typed past a limit of nine") << "123456789" << 9 << false << false << "0"
                                                    << "123456789" << nine;
        // The message agrees with the number: a limit of 9 gives "цифр" and a limit of 1 gives
        // "цифры".
        QTest::newRow("typed past a limit of one") << "5" << 1 << false << false << "5"
                                                   << "5"
                                                   << "Не больше 1 цифры";
        QTest::newRow("typed letter") << "12" << 0 << false << false << "x"
                                      << "12" << digits;
        QTest::newRow("pasted up to the limit") << "" << 0 << false << true << "999999999"
                                                << "999999999"
                                                << "";
        QTest::newRow("pasted past the limit") << "" << 0 << false << true << "9999999999"
                                               << "" << nine;
        QTest::newRow("pasted past a limit of nine") << "" << 9 << false << true << "9999999999"
                                                     << "" << nine;
        QTest::newRow("pasted after digits, past the limit")
            << "12345" << 9 << false << true << "67890"
            << "12345" << nine;
        QTest::newRow("pasted over a selection") << "123456789" << 9 << true << true << "987654321"
                                                 << "987654321"
                                                 << "";
        QTest::newRow("pasted with a letter") << "12" << 0 << false << true << "3a4"
                                              << "12" << digits;
    }

    void digitsBoxRefusesWholeWhatItCannotHold()
    {
        QFETCH(QString, before);
        QFETCH(int, limit);
        QFETCH(bool, selectAll);
        QFETCH(bool, paste);
        QFETCH(QString, input);
        QFETCH(QString, after);
        QFETCH(QString, why);
        // A zero limit calls the overload without a limit, so the box's own default is tested
        // rather than an explicit nine.
        QLineEdit *box = limit > 0 ? widgets::makeDigitsEdit(QStringLiteral("Edit3"), before, limit)
                                   : widgets::makeDigitsEdit(QStringLiteral("Edit3"), before);
        // The box has no parent. The unique_ptr deletes it however the test ends, including an
        // early return from a failed QCOMPARE.
        const std::unique_ptr<QLineEdit> owner(box);
        box->show();
        // The box must be shown and exposed so that key events, the clipboard paste and the
        // visible tooltip reach it.
        QVERIFY(QTest::qWaitForWindowExposed(box));
        if (selectAll)
            box->selectAll();
        if (paste) {
            // The input goes through the system clipboard and Ctrl+V, so the box's real paste path
            // is exercised, not a setText call.
            QApplication::clipboard()->setText(input);
            pressKey(box, Qt::Key_V, Qt::ControlModifier);
        } else {
            typeText(box, input);
        }
        QCOMPARE(box->text(), after);
        QCOMPARE(box->toolTip(), why);
        // A refusal must also show the reason as a visible tooltip, not only store it in the
        // property.
        if (!why.isEmpty())
            QCOMPARE(QToolTip::text(), why);
        // The next edit that is taken drops the explanation.
        box->selectAll();
        // A single digit over a selection is always accepted, which must clear the previous
        // explanation.
        typeText(box, QStringLiteral("7"));
        QCOMPARE(box->text(), QStringLiteral("7"));
        QVERIFY(box->toolTip().isEmpty());
    }

    void radioGroupIndex()
    {
        // Three items give indexes 0 to 2.
        widgets::RadioGroup group(QStringLiteral("Вид продукции"),
                                  {QStringLiteral("Все"), QStringLiteral("Готовая продукция"),
                                   QStringLiteral("Заготовки")});
        // The spy counts one signal per change: setItemIndex(1), the click on item 2 and the
        // clearing by 7, three in all.
        QSignalSpy changed(&group, &widgets::RadioGroup::itemIndexChanged);
        group.setItemIndex(1);
        QCOMPARE(group.itemIndex(), 1);
        QVERIFY(group.button(1)->isChecked());
        group.button(2)->click();
        QCOMPARE(group.itemIndex(), 2);
        // An index outside the items unchecks every button, so itemIndex reports -1 rather than
        // keeping the last choice.
        group.setItemIndex(7); // outside the items: nothing chosen
        QCOMPARE(group.itemIndex(), -1);
        QVERIFY(!group.button(2)->isChecked());
        QCOMPARE(changed.size(), 3);
    }

    void lookupKeepsItsKeyAcrossOpenAndClose()
    {
        TABEL_REQUIRE_DATABASE();
        TestDatabase db;
        // Two rows for worker 1, in 2025 and 2026, give the two distinct years the list shows.
        db.exec(
            QStringLiteral("insert into accounts_dep.h_tabel(w_id, month, year, smena) "
                           "values(1, 1, 2025, 1), (1, 1, 2026, 1)"));
        // A separately named QODBC connection, removed at the end so it does not leak into other
        // tests.
        QSqlDatabase conn =
            QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("lookup"));
        conn.setDatabaseName(db.connectionString());
        QVERIFY(conn.open());
        {
            db::Dataset years;
            years.setDatabase(conn);
            years.setSql(QStringLiteral(
                "select distinct ht.year from accounts_dep.h_tabel ht order by year"));
            widgets::LookupComboBox box;
            box.setListSource(&years, QStringLiteral("year"), QStringLiteral("year"));
            QSignalSpy chosen(&box, &widgets::LookupComboBox::keyChosen);
            // A key set while the list is closed is kept, not dropped. Once the rows arrive it
            // selects 2026.
            box.setKeyValue(2026); // before the list is open
            QCOMPARE(box.currentIndex(), -1);
            years.open();
            QCOMPARE(box.count(), 2);
            QCOMPARE(box.currentText(), QStringLiteral("2026"));
            box.setKeyValue(1999); // not listed: nothing shown, key kept
            QCOMPARE(box.currentIndex(), -1);
            QCOMPARE(box.keyValue().toInt(), 1999);
            box.setKeyValue(2025);
            // Closing the list empties the box but keeps 2025 as its key, so reopening selects it
            // again without a new setKeyValue.
            years.close();
            QCOMPARE(box.count(), 0);
            years.open();
            QCOMPARE(box.currentText(), QStringLiteral("2025"));
            QCOMPARE(chosen.size(), 0); // only a user's choice is announced
        }
        conn.close();
        conn = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("lookup"));
    }
};

TABEL_TEST(ControlsTest)
#include "test_controls.moc"
