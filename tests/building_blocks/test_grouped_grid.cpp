// The grouped grid over a real dataset: rows per group, exact footer sums,
// the current record both ways and the column looks.
#include "core/number_format.h"
#include "db/dataset.h"
#include "support/test_database.h"
#include "support/test_main.h"
#include "ui/widgets/data_grid.h"
#include "ui/widgets/grouped_grid.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QHeaderView>
#include <QSqlDatabase>
#include <QTest>

namespace {

using models::GridColumn;
using RowKind = models::GroupedDatasetModel::RowKind;

// Pay lines of a month, sorted by group name and worker: Абрамов is paid in
// two groups; "Сталь" and "Сталь " are two groups of one name.
const char *const kPayLines = R"(
    select fio, s_nom, id_nom, cast(sum_all as numeric(15,2)) as sum_all,
           cast(sum_all as numeric(15,2)) / 1.2 as sum_all_12x,
           cast(cast(sum_all as numeric(15,2)) / 1.2 as numeric(15,2)) as sum_all_12
    from (values ('Абрамов А.А.', 'Арматура', 2, '10.50'),
                 ('Борисов Б.Б.', 'Арматура', 2, '2.50'),
                 ('Абрамов А.А.', 'Бетон', 1, '0.10'),
                 ('Васильев В.В.', 'Бетон', 1, '0.20'),
                 ('Гусев Г.Г.', 'Бетон', 1, '100.00'),
                 ('Дронов Д.Д.', 'Сталь', 4, '120.00'),
                 ('Ершов Е.Е.', 'Сталь ', 5, '7.77')) v(fio, s_nom, id_nom, sum_all)
    where fio <> :skip
    order by s_nom, fio)";

// The third member decides whether the column is shown, so s_nom is hidden and shown rows carry
// three cells: name, sum and sum without РК.
QVector<GridColumn> payColumns()
{
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    return {{QStringLiteral("fio"), QStringLiteral("Фамилия И.О."), true, left, 200, {}},
            {QStringLiteral("sum_all"), QStringLiteral("Сумма"), true, right, 0, {}},
            {QStringLiteral("s_nom"), QStringLiteral("Номенкл. гр."), false, left, 0, {}},
            {QStringLiteral("sum_all_12"), QStringLiteral("Сумма без РК"), true, right, 0, {}}};
}

// keyField bounds the groups, nameField gives the header text, labelField carries the footer
// caption, and sumFields are totalled per group; an empty key makes the groups follow the name
// alone.
models::Grouping payGrouping(const QString &keyField = QStringLiteral("id_nom"))
{
    models::Grouping g;
    g.keyField = keyField;
    g.nameField = QStringLiteral("s_nom");
    g.labelField = QStringLiteral("fio");
    g.sumFields = {QStringLiteral("sum_all"), QStringLiteral("sum_all_12")};
    return g;
}

// Every row as the grid shows it: kind, then the cells of the shown columns.
QStringList shownRows(const widgets::GroupedGrid &grid)
{
    // Walks columns in declared order and skips hidden ones, so the strings follow what the user
    // sees; header rows are marked H, footers F, records two blanks.
    QStringList rows;
    for (int row = 0; row < grid.model()->rowCount(); ++row) {
        QStringList cells;
        for (const GridColumn &c : grid.columns()) {
            if (grid.isColumnShown(c.field))
                cells << grid.cellText(row, c.field);
        }
        const RowKind kind = grid.rowKind(row);
        const QString mark = kind == RowKind::GroupHeader   ? QStringLiteral("H ")
                             : kind == RowKind::GroupFooter ? QStringLiteral("F ")
                                                            : QStringLiteral("  ");
        rows << mark + cells.join(QLatin1Char('|'));
    }
    return rows;
}

QColor foreground(const QVariant &v)
{
    // Returns an invalid QColor when no brush is set, so the tests can compare "no colour" with
    // QColor().
    return v.canConvert<QBrush>() ? v.value<QBrush>().color() : QColor();
}

} // namespace

class GroupedGridTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    QSqlDatabase m_conn;

    // No fio equals the default "-", so by default all seven pay lines are read.
    void openPayLines(db::Dataset &ds, const QString &skip = QStringLiteral("-"))
    {
        ds.setDatabase(m_conn);
        ds.setSql(QString::fromUtf8(kPayLines));
        ds.setParam(QStringLiteral("skip"), skip);
        ds.open();
    }

private slots:
    // The connection is named so cleanupTestCase can remove exactly this one.
    void initTestCase()
    {
        TABEL_REQUIRE_DATABASE();
        m_db = std::make_unique<TestDatabase>();
        m_conn = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("grouped_test"));
        m_conn.setDatabaseName(m_db->connectionString());
        QVERIFY(m_conn.open());
    }
    void cleanupTestCase()
    {
        // The member handle is reset before removeDatabase, since Qt warns when a connection that
        // is still referenced is removed.
        m_conn.close();
        m_conn = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("grouped_test"));
        m_db.reset();
    }

    // Seven records in four groups give 15 rows: one header and one footer per group. Sums without
    // РК are rounded per line on the server, and the footer adds the rounded values: 8.75 + 2.08 =
    // 10.83.
    void headerRecordsFooterPerGroup()
    {
        db::Dataset ds;
        openPayLines(ds);
        widgets::GroupedGrid grid;
        grid.setColumns(payColumns());
        grid.setGrouping(payGrouping());
        grid.setDataset(&ds);
        QCOMPARE(shownRows(grid), (QStringList{
                                      "H Арматура||",
                                      "  Абрамов А.А.|10.50|8.75",
                                      "  Борисов Б.Б.|2.50|2.08",
                                      "F ИТОГО:|13.00|10.83",
                                      "H Бетон||",
                                      "  Абрамов А.А.|0.10|0.08",
                                      "  Васильев В.В.|0.20|0.17",
                                      "  Гусев Г.Г.|100.00|83.33",
                                      "F ИТОГО:|100.30|83.58",
                                      "H Сталь||",
                                      "  Дронов Д.Д.|120.00|100.00",
                                      "F ИТОГО:|120.00|100.00",
                                      "H Сталь||",
                                      "  Ершов Е.Е.|7.77|6.48",
                                      "F ИТОГО:|7.77|6.48",
                                  }));
        // The name heads the whole row, whichever column is hidden.
        QCOMPARE(grid.columnSpan(0, 0), 4);
        // Header cell 0 spans all four columns, the hidden one included; record rows span one.
        QCOMPARE(grid.columnSpan(1, 0), 1);
        QVERIFY(!grid.isColumnShown(QStringLiteral("s_nom")));
        // Group 3 is the one read from 'Сталь ' with a trailing blank; its name comes back without
        // the blank.
        QCOMPARE(grid.groupedModel()->groupName(3), QStringLiteral("Сталь"));

        // Bounded by the name instead, the two "Сталь" groups are one.
        grid.setGrouping(payGrouping(QString()));
        // Grouped by name alone, the two Сталь groups merge, leaving three; their rows start at 9
        // after the 4 + 5 rows of the first two groups.
        QCOMPARE(grid.groupedModel()->groupCount(), 3);
        QCOMPARE(shownRows(grid).mid(9), (QStringList{
                                             "H Сталь||",
                                             "  Дронов Д.Д.|120.00|100.00",
                                             "  Ершов Е.Е.|7.77|6.48",
                                             "F ИТОГО:|127.77|106.48",
                                         }));
        // In the merged layout row 9 is a header spanning every column, and row 13 is a footer
        // with span 1.
        QCOMPARE(grid.columnSpan(9, 0), 4);
        QCOMPARE(grid.columnSpan(13, 0), 1);
    }

    // Amounts of one group as the driver gives numeric values; the footer
    // must show what the server's sum() gives.
    void footerEqualsServerSum_data()
    {
        // Amounts are comma-separated; an empty item becomes NULL through nullif on both the
        // dataset and the server side.
        QTest::addColumn<QString>("amounts");
        QTest::addColumn<QString>("expected");
        QTest::newRow("10.50 + 2.50") << "10.50,2.50"
                                      << "13.00";
        QTest::newRow("0.10 + 0.20") << "0.10,0.20"
                                     << "0.30";
        QTest::newRow("thirds of 250") << "83.33,83.33,83.34"
                                       << "250.00";
        QTest::newRow("cancelling") << "-0.01,0.01"
                                    << "0.00";
        QTest::newRow("a hundred cents") << QStringList(100, "0.01").join(',') << "1.00";
        QTest::newRow("nulls left out") << "5,,2.5"
                                        << "7.50";
        // Two empty items give a NULL sum; the server text and the footer are both empty.
        QTest::newRow("all null") << ","
                                  << "";
        // A double sum would show ...992.06.
        QTest::newRow("beyond a double's cents")
            << QStringList(3, "70368744177664.01").join(',') << "211106232532992.03";
    }
    // The server sum is checked against the expected text first, so a wrong table row fails before
    // the model is blamed.
    void footerEqualsServerSum()
    {
        QFETCH(QString, amounts);
        QFETCH(QString, expected);
        db::Dataset ds;
        ds.setDatabase(m_conn);
        ds.setSql(
            QStringLiteral("select 7 as id_nom, 'Группа' as s_nom, 'Рабочий' as fio,"
                           " cast(nullif(a, '') as numeric(20,2)) as sum_all"
                           " from unnest(string_to_array(:amounts, ',')) a"));
        ds.setParam(QStringLiteral("amounts"), amounts);
        ds.open();
        // The same split and cast run as one server sum(), bound through a positional ? parameter.
        const QVariant server = m_db->scalar(
            QStringLiteral("select cast(sum(cast(nullif(a, '') as numeric(20,2))) as text) "
                           "from unnest(string_to_array(?, ',')) a"),
            {amounts});
        QCOMPARE(server.toString(), expected);

        models::GroupedDatasetModel model;
        const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
        // The mask 0.00 on sum_all shapes the footer text, giving 13.00 rather than 13.
        model.setColumns({{QStringLiteral("fio"), {}, true, left, 0, {}},
                          {QStringLiteral("sum_all"), {}, true, left, 0, QStringLiteral("0.00")}});
        models::Grouping grouping = payGrouping();
        grouping.sumFields = QStringList{QStringLiteral("sum_all")};
        model.setGrouping(grouping);
        model.setDataset(&ds);
        QCOMPARE(model.groupCount(), 1);
        // The last row of the single group is its footer.
        const int footer = model.rowCount() - 1;
        QCOMPARE(model.rowKind(footer), RowKind::GroupFooter);
        QCOMPARE(model.index(footer, 1).data().toString(), expected);
        // groupSum finds the field whatever its case: SUM_ALL reaches sum_all.
        QCOMPARE(model.groupSum(0, QStringLiteral("SUM_ALL")), expected);
    }

    // The footers of a month of pay lines against the server's group sums.
    void footersEqualServerGroupSums()
    {
        db::Dataset ds;
        openPayLines(ds);
        models::GroupedDatasetModel model;
        model.setColumns(payColumns());
        models::Grouping grouping = payGrouping();
        // sum_all_12x is the unrounded quotient and has no column, so no mask decides its scale.
        grouping.sumFields << QStringLiteral("sum_all_12x");
        model.setGrouping(grouping);
        model.setDataset(&ds);
        // :skip becomes ? for positional binding; grouping by id_nom, s_nom and ordering by s_nom,
        // id_nom gives the model's group order, so index g lines up with row g.
        const auto sums = m_db->rows(
            QStringLiteral(
                "select sum(sum_all)::text, sum(sum_all_12)::text, sum(sum_all_12x)::text"
                " from (") +
                QString::fromUtf8(kPayLines).replace(QStringLiteral(":skip"), QStringLiteral("?")) +
                QStringLiteral(") t group by id_nom, s_nom order by s_nom, id_nom"),
            {QStringLiteral("-")});
        // The server also sees four groups, since 'Сталь' and 'Сталь ' differ.
        QCOMPARE(model.groupCount(), sums.size());
        for (int g = 0; g < sums.size(); ++g) {
            QCOMPARE(model.groupSum(g, QStringLiteral("sum_all")), sums.at(g).at(0).toString());
            QCOMPARE(model.groupSum(g, QStringLiteral("sum_all_12")), sums.at(g).at(1).toString());
            // A field without a column is summed at the finest scale seen.
            QCOMPARE(model.groupSum(g, QStringLiteral("sum_all_12x")), sums.at(g).at(2).toString());
        }
    }

    void decimalTextUnderMask_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("expected");
        // 0.00 pads to two places.
        QTest::newRow("padded") << "13"
                                << "0.00"
                                << "13.00";
        QTest::newRow("kept") << "83.33"
                              << "0.00"
                              << "83.33";
        // Going by these rows, #0.00# keeps at least two and at most three places: 12.500 → 12.50,
        // 12.345 stays, 12.3456 rounds to 12.346.
        QTest::newRow("zeros dropped to the least") << "12.500"
                                                    << "#0.00#"
                                                    << "12.50";
        QTest::newRow("third decimal kept") << "12.345"
                                            << "#0.00#"
                                            << "12.345";
        QTest::newRow("rounded when cut") << "12.3456"
                                          << "#0.00#"
                                          << "12.346";
        // The number is given as text, so digits beyond a double's precision survive.
        QTest::newRow("beyond a double") << "211106232532992.03"
                                         << "0.00"
                                         << "211106232532992.03";
        QTest::newRow("negative") << "-0.5"
                                  << "0.00"
                                  << "-0.50";
        // Text that is not a number is returned as it is.
        QTest::newRow("not a number") << "abc"
                                      << "0.00"
                                      << "abc";
    }
    void decimalTextUnderMask()
    {
        QFETCH(QString, number);
        QFETCH(QString, mask);
        QFETCH(QString, expected);
        QCOMPARE(core::formatNumber(number, mask), expected);
    }

    void currentRecordFollowsBothWays()
    {
        db::Dataset ds;
        openPayLines(ds);
        widgets::GroupedGrid grid;
        grid.setColumns(payColumns());
        grid.setGrouping(payGrouping());
        // The grid is shown and exposed so that visualRect and the mouse clicks below hit real
        // cells.
        grid.resize(500, 600);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // recNo counts from 1: record 4 (Васильев) sits in row 6, after the header of Арматура,
        // two records, its footer, the header of Бетон and Абрамов.
        ds.setRecNo(4);
        // The dataset already has a current record when it is attached, and the grid takes it up.
        grid.setDataset(&ds);
        auto shownName = [&grid] {
            return grid.cellText(grid.currentIndex().row(), QStringLiteral("fio"));
        };
        QCOMPARE(grid.currentIndex().row(), 6);
        QCOMPARE(shownName(), ds.text(QStringLiteral("fio")));

        // Dataset to grid.
        ds.setRecNo(5);
        QCOMPARE(grid.currentIndex().row(), 7);
        QVERIFY(ds.locate(QStringLiteral("fio"), QStringLiteral("Ершов Е.Е.")));
        QCOMPARE(grid.currentIndex().row(), 13);
        // The selection moves with the current row.
        QVERIFY(grid.selectionModel()->isRowSelected(13, {}));

        // Grid to dataset, by code, keys and mouse.
        grid.setCurrentIndex(grid.model()->index(2, 1));
        QCOMPARE(ds.text(QStringLiteral("fio")), QStringLiteral("Борисов Б.Б."));
        QCOMPARE(ds.text(QStringLiteral("s_nom")), QStringLiteral("Арматура"));
        // From row 2, Down skips footer 3 and header 4 and lands on row 5, record 3.
        QTest::keyClick(&grid, Qt::Key_Down);
        QCOMPARE(grid.currentIndex().row(), 5);
        QCOMPARE(ds.recNo(), 3);
        QTest::keyClick(&grid, Qt::Key_Up);
        QCOMPARE(grid.currentIndex().row(), 2);
        QCOMPARE(ds.recNo(), 2);
        // Ctrl+End goes to the last record row, 13 (record 7), not to the footer below it;
        // Ctrl+Home goes to row 1, record 1.
        QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(grid.currentIndex().row(), 13);
        QCOMPARE(ds.recNo(), 7);
        QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(grid.currentIndex().row(), 1);
        QCOMPARE(ds.recNo(), 1);
        QTest::keyClick(&grid, Qt::Key_PageDown);
        // After PageDown the current row must be an enabled one; the matching name shows the
        // dataset moved with it.
        QCOMPARE(grid.model()->index(grid.currentIndex().row(), 0).flags() & Qt::ItemIsEnabled,
                 Qt::ItemIsEnabled);
        QCOMPARE(shownName(), ds.text(QStringLiteral("fio")));

        const QRect gusev = grid.visualRect(grid.model()->index(7, 0));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, gusev.center());
        QCOMPARE(ds.text(QStringLiteral("fio")), QStringLiteral("Гусев Г.Г."));
        // Header and footer rows leave both where they were.
        for (int row : {4, 8}) {
            const QRect rect = grid.visualRect(grid.model()->index(row, 1));
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, rect.center());
            QCOMPARE(grid.currentIndex().row(), 7);
            QCOMPARE(ds.recNo(), 5);
        }

        // A filter regroups the rows; the grid goes with the dataset's first record.
        ds.setFilter(QStringLiteral("fio like 'Абрамов%'"));
        ds.setFiltered(true);
        // Only Абрамов's two lines remain, still in two groups with their own footers.
        QCOMPARE(shownRows(grid), (QStringList{
                                      "H Арматура||",
                                      "  Абрамов А.А.|10.50|8.75",
                                      "F ИТОГО:|10.50|8.75",
                                      "H Бетон||",
                                      "  Абрамов А.А.|0.10|0.08",
                                      "F ИТОГО:|0.10|0.08",
                                  }));
        // After regrouping, the current row is the first record, row 1; setRecNo(2) then reaches
        // row 4, past footer 3.
        QCOMPARE(grid.currentIndex().row(), 1);
        QCOMPARE(grid.columnSpan(3, 0), 4);
        ds.setRecNo(2);
        QCOMPARE(grid.currentIndex().row(), 4);
    }

    void looksOfRowsAndColumns()
    {
        db::Dataset ds;
        openPayLines(ds);
        widgets::GroupedGrid grid;
        grid.setColumns(payColumns());
        grid.setGrouping(payGrouping());
        grid.setDataset(&ds);
        // The tester checks the model's consistency for as long as it lives, through every change
        // below.
        QAbstractItemModelTester tester(grid.model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QStringList asked;
        // The callback records whose record it was asked about and paints sum_all yellow only on
        // the 100.00 line.
        grid.setCellLook([&asked](const db::Dataset &d, int record, const GridColumn &c) {
            asked << d.value(record, QStringLiteral("fio")).toString();
            models::CellLook look;
            if (c.field == QLatin1String("sum_all") &&
                d.value(record, QStringLiteral("sum_all")).toString() == QLatin1String("100.00"))
                look.background = Qt::yellow;
            return look;
        });
        // Row 7 is Гусев's record with 100.00; one call so far, for that row.
        QCOMPARE(grid.cellLook(7, 1).background.value_or(QColor()), QColor(Qt::yellow));
        QCOMPARE(asked, QStringList{QStringLiteral("Гусев Г.Г.")});
        QVERIFY(!grid.cellLook(6, 1).background);
        // Headers are bold; footers when the window asks; the callback is
        // never asked about them.
        QCOMPARE(grid.cellLook(4, 0).bold.value_or(false), true);
        // The footer is not bold until setFootersBold(true).
        QVERIFY(!grid.cellLook(8, 1).bold);
        grid.setFootersBold(true);
        QCOMPARE(grid.cellLook(8, 1).bold.value_or(false), true);
        QVERIFY(!grid.cellLook(7, 0).bold);
        // Three calls, for rows 7, 6 and 7; the header and footer lookups never reached the
        // callback.
        QCOMPARE(asked.size(), 3);

        const QColor red(255, 0, 0);
        const QColor silver(192, 192, 192);
        const QAbstractItemModel *model = grid.model();
        grid.setColumnTextColor(QStringLiteral("sum_all"), red);
        grid.setColumnTitleColor(QStringLiteral("SUM_ALL_12"), silver);
        // A column text colour covers record rows and footers of that column (rows 7 and 8) and no
        // other column.
        QCOMPARE(foreground(model->index(7, 1).data(Qt::ForegroundRole)), red);
        QCOMPARE(foreground(model->index(8, 1).data(Qt::ForegroundRole)), red);
        QCOMPARE(foreground(model->index(7, 0).data(Qt::ForegroundRole)), QColor());
        // Column titles are matched by field name in any case, so SUM_ALL_12 colours header
        // section 3.
        QCOMPARE(foreground(model->headerData(3, Qt::Horizontal, Qt::ForegroundRole)), silver);
        QCOMPARE(foreground(model->headerData(1, Qt::Horizontal, Qt::ForegroundRole)), QColor());
        // Colours stay over a reopen and go back with an invalid colour.
        ds.refresh();
        QCOMPARE(foreground(model->index(1, 1).data(Qt::ForegroundRole)), red);
        // An invalid QColor clears the column colour.
        grid.setColumnTextColor(QStringLiteral("sum_all"), QColor());
        QCOMPARE(foreground(model->index(1, 1).data(Qt::ForegroundRole)), QColor());

        // The plain grid has the same looks.
        widgets::DataGrid plain;
        plain.setColumns(payColumns());
        plain.setDataset(&ds);
        plain.setColumnTextColor(QStringLiteral("sum_all"), red);
        plain.setColumnTitleColor(QStringLiteral("sum_all"), silver);
        QCOMPARE(foreground(plain.model()->index(0, 1).data(Qt::ForegroundRole)), red);
        QCOMPARE(foreground(plain.model()->headerData(1, Qt::Horizontal, Qt::ForegroundRole)),
                 silver);
        // Without grouping, row 4 is the fifth record, Гусев.
        QCOMPARE(plain.cellText(4, QStringLiteral("fio")), QStringLiteral("Гусев Г.Г."));
    }

    void modelStaysSoundThroughResets()
    {
        db::Dataset ds;
        ds.setDatabase(m_conn);
        ds.setSql(QString::fromUtf8(kPayLines));
        ds.setParam(QStringLiteral("skip"), QStringLiteral("-"));
        models::GroupedDatasetModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setColumns(payColumns());
        // Attached before open, the model shows no rows.
        model.setDataset(&ds);
        QCOMPARE(model.rowCount(), 0);
        ds.open();
        // Without a grouping the records show as they are.
        QCOMPARE(model.rowCount(), 7);
        // With no grouping each row is its record; record indexes here start at 0.
        QCOMPARE(model.recordRow(3), 3);
        model.setGrouping(payGrouping());
        QCOMPARE(model.rowCount(), 15);
        for (int row = 0; row < model.rowCount(); ++row) {
            const int record = model.recordRow(row);
            // recordRow is negative exactly for header and footer rows; for records, rowOfRecord
            // maps back to the same row.
            QCOMPARE(record >= 0, model.rowKind(row) == RowKind::Record);
            if (record >= 0)
                QCOMPARE(model.rowOfRecord(record), row);
        }
        // Records run from 0 to 6, so 7 has no row.
        QCOMPARE(model.rowOfRecord(7), -1);

        ds.setFilter(QStringLiteral("id_nom=4"));
        ds.setFiltered(true);
        // id_nom=4 leaves Дронов alone: a header, one record and a footer.
        QCOMPARE(model.rowCount(), 3); // one group
        // Changing the text of an active filter regroups at once; with no records no empty group
        // is left.
        ds.setFilter(QStringLiteral("id_nom=99"));
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.groupCount(), 0);
        ds.setFiltered(false);
        ds.close();
        QCOMPARE(model.rowCount(), 0);

        // Reopened on other rows.
        ds.setParam(QStringLiteral("skip"), QStringLiteral("Борисов Б.Б."));
        ds.open();
        QCOMPARE(model.rowCount(), 14);
        QCOMPARE(model.groupSum(0, QStringLiteral("sum_all")), QStringLiteral("10.50"));
        model.setColumnTextColor(QStringLiteral("sum_all"), Qt::red);
        // setColumns clears column colours set before it.
        model.setColumns(payColumns());
        QCOMPARE(foreground(model.index(1, 1).data(Qt::ForegroundRole)), QColor());

        // An empty month.
        ds.close();
        ds.setSql(QString::fromUtf8(kPayLines) + QStringLiteral(" limit 0"));
        ds.setParam(QStringLiteral("skip"), QStringLiteral("-")); // a new statement, new values
        ds.open();
        QCOMPARE(model.rowCount(), 0);
        // Detaching the dataset leaves an empty model.
        model.setDataset(nullptr);
        QCOMPARE(model.rowCount(), 0);
    }
};

TABEL_TEST(GroupedGridTest)
#include "test_grouped_grid.moc"
