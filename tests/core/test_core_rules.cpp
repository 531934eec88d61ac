// The rules without windows or a database: access codes and roles, the
// reserved ids, the price rule and the shares of a record's pay.
#include "core/access_codes.h"
#include "core/pricing.h"
#include "core/reserved_ids.h"

#include <QTest>

using core::Role;

// Table-driven QtTest cases. Each `_data` slot adds named rows, and the slot of the same name
// reads them with QFETCH, running once per row. Enum values travel as int columns and are cast
// back, so each row compares plain numbers.
class CoreRulesTest : public QObject
{
    Q_OBJECT

private slots:
    // The rows give each role's accepted code, including full codes of eight and of four
    // characters, and then inputs that must come out Rejected.
    void roleOfTypedCode_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("role");
        QTest::newRow("full, 8 digits") << "61730482" << int(Role::Full);
        QTest::newRow("full, 4 digits") << "3857" << int(Role::Full);
        QTest::newRow("read-only") << "vultra" << int(Role::ReadOnly);
        QTest::newRow("entry") << "kelvinx" << int(Role::Entry);
        QTest::newRow("acceptance") << "pomur" << int(Role::Acceptance);
        // trimmedCode strips blanks, a tab, a leading control character and a trailing CR LF
        // before the lookup, so these rows still match their roles.
        QTest::newRow("blanks and tab around") << "  3857\t" << int(Role::Full);
        QTest::newRow("control characters around") << "\x01pomur\r\n" << int(Role::Acceptance);
        // After trimming, matching is exact. A code in other letter case, with a blank inside, one
        // character short or with one extra character is rejected.
        QTest::newRow("other case") << "VULTRA" << int(Role::Rejected);
        QTest::newRow("blank inside") << "kel vinx" << int(Role::Rejected);
        QTest::newRow("part of a code") << "385" << int(Role::Rejected);
        QTest::newRow("code with more") << "38570" << int(Role::Rejected);
        // Empty input, and input that trims to empty, give Rejected rather than any role.
        QTest::newRow("empty") << "" << int(Role::Rejected);
        QTest::newRow("blanks only") << " \t " << int(Role::Rejected);
    }
    void roleOfTypedCode()
    {
        QFETCH(QString, typed);
        QFETCH(int, role);
        // Trimming and lookup are chained here, so a change to either function shows up in these
        // rows.
        QCOMPARE(int(core::roleForCode(core::trimmedCode(typed))), role);
    }

    // Of the four roles other than Rejected, only ReadOnly is reported as writing nothing.
    void onlyTheReadOnlyRoleWritesNothing_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("full") << int(Role::Full) << false;
        QTest::newRow("read-only") << int(Role::ReadOnly) << true;
        QTest::newRow("entry") << int(Role::Entry) << false;
        QTest::newRow("acceptance") << int(Role::Acceptance) << false;
    }
    void onlyTheReadOnlyRoleWritesNothing()
    {
        QFETCH(int, role);
        QFETCH(bool, readOnly);
        QCOMPARE(core::isReadOnly(Role(role)), readOnly);
    }

    void hourWorkIds_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("hourWork");
        QTest::newRow("utility work") << core::kUtilityWorkOperation << true;
        QTest::newRow("average piece rate") << core::kAveragePieceRateOperation << true;
        QTest::newRow("helper share") << core::kHelperShareOperation << false;
        QTest::newRow("painting share") << core::kPaintingShareOperation << false;
        QTest::newRow("crew share") << core::kCrewShareOperation << false;
        // The hour-work check tests exact ids, not a range. A neighbouring id and an ordinary id
        // are both false, and the three share operations are reserved ids that are not hour work.
        QTest::newRow("just below") << 7776 << false;
        QTest::newRow("an ordinary id") << 12 << false;
    }
    void hourWorkIds()
    {
        QFETCH(int, id);
        QFETCH(bool, hourWork);
        QCOMPARE(core::isHourWorkId(id), hourWork);
    }

    // Every row uses a base price of 10, so the expected value shows the factor directly.
    void finalPriceByDayAndShift_data()
    {
        QTest::addColumn<bool>("dayOff");
        QTest::addColumn<int>("shift");
        QTest::addColumn<double>("expected");
        QTest::newRow("working day, shift 1") << false << 1 << 10.0;
        QTest::newRow("working day, shift 2") << false << 2 << 10.0;
        // Shifts 1 and 2 pay the base. Shift 3 pays 1.2 times the base, so 10 becomes 12.
        // Overtime, shift 4, pays 1.5 times, so 10 becomes 15.
        QTest::newRow("working day, shift 3") << false << 3 << 12.0;
        QTest::newRow("working day, overtime") << false << 4 << 15.0;
        // A day off doubles the shift's price. 10 becomes 20 on shifts 1 and 2, 12 becomes 24 on
        // shift 3, and 15 becomes 30 for overtime.
        QTest::newRow("day off, shift 1") << true << 1 << 20.0;
        QTest::newRow("day off, shift 2") << true << 2 << 20.0;
        QTest::newRow("day off, shift 3") << true << 3 << 24.0;
        QTest::newRow("day off, overtime") << true << 4 << 30.0;
    }
    void finalPriceByDayAndShift()
    {
        QFETCH(bool, dayOff);
        QFETCH(int, shift);
        QFETCH(double, expected);
        QCOMPARE(core::finalPrice(10.0, dayOff, shift), expected);
    }

    void helperRate_data()
    {
        QTest::addColumn<double>("finalPrice");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("rejects");
        QTest::addColumn<double>("hours");
        QTest::addColumn<double>("expected");
        // Rejects come off the quantity before pricing: 2 × (100 − 10) = 180. Then 15.75 × 8 hours
        // = 126, which is seventy percent of 180.
        QTest::newRow("rejects deducted") << 2.0 << 100.0 << 10.0 << 8.0 << 15.75;
        // With that seventy percent, results round to cents half to even. 5 × 0.7 / 28 = 0.125
        // goes down to 0.12, 15 × 0.7 / 28 = 0.375 goes up to 0.38, and 0.7 / 6 = 0.1166… becomes
        // 0.12.
        QTest::newRow("half to even, down") << 1.0 << 5.0 << 0.0 << 28.0 << 0.12;
        QTest::newRow("half to even, up") << 1.0 << 15.0 << 0.0 << 28.0 << 0.38;
        QTest::newRow("above half") << 1.0 << 1.0 << 0.0 << 6.0 << 0.12;
        // Zero hours yield 0 rather than a division by zero.
        QTest::newRow("no hours") << 2.0 << 100.0 << 10.0 << 0.0 << 0.0;
    }
    void helperRate()
    {
        QFETCH(double, finalPrice);
        QFETCH(double, quantity);
        QFETCH(double, rejects);
        QFETCH(double, hours);
        QFETCH(double, expected);
        QCOMPARE(core::helperRate(finalPrice, quantity, rejects, hours), expected);
    }

    void paintingAndCrewShares_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("recordPay");
        QTest::addColumn<double>("hours");
        QTest::addColumn<double>("expected");
        QTest::addColumn<int>("operation");
        // The rates come from the core constants, so these rows check the arithmetic and its
        // rounding, not the constants' values.
        const double painting = core::kPaintingShareRate;
        const double crew = core::kCrewShareRate;
        const int paintingShare = core::kPaintingShareOperation;
        const int crewShare = core::kCrewShareOperation;
        QTest::newRow("painting operator") << painting << 120.0 << 8.0 << 18.0 << paintingShare;
        QTest::newRow("crew helper") << crew << 120.0 << 8.0 << 10.5 << crewShare;
        // Both small rows are expected to round to the even cent, 0.02 and 0.12.
        QTest::newRow("painting, half even") << painting << 0.25 << 12.0 << 0.02 << paintingShare;
        QTest::newRow("crew, half to even") << crew << 5.0 << 28.0 << 0.12 << crewShare;
    }
    void paintingAndCrewShares()
    {
        QFETCH(double, rate);
        QFETCH(double, recordPay);
        QFETCH(double, hours);
        QFETCH(double, expected);
        QFETCH(int, operation);
        QCOMPARE(core::shareRate(recordPay, rate, hours), expected);
        // shareOperation maps a rate back to its reserved operation id, so each share rate decides
        // which operation its row is written under.
        QCOMPARE(core::shareOperation(rate), operation);
    }

    void hourWorkPrice_data()
    {
        QTest::addColumn<QString>("kindPrice");
        QTest::addColumn<bool>("dayOff");
        QTest::addColumn<bool>("night");
        QTest::addColumn<QString>("expected"); // empty: refused
        // The base of 100 is doubled on a day off and raised by a fifth at night. Together they
        // give 100 × 2 × 1.2 = 240.
        QTest::newRow("working day") << "100" << false << false << "100";
        QTest::newRow("day off") << "100" << true << false << "200";
        QTest::newRow("night") << "100" << false << true << "120";
        QTest::newRow("night on a day off") << "100" << true << true << "240";
        // Decimal keeps every digit, so 33.3333 × 1.2 = 39.99996 with nothing rounded away.
        QTest::newRow("night, exact") << "33.3333" << false << true << "39.99996";
        QTest::newRow("night on a day off, exact") << "33.3333" << true << true << "79.99992";
        QTest::newRow("day off, exact") << "33.3333" << true << false << "66.6666";
        QTest::newRow("no price") << "0" << true << true << "0";
        // For this tiny price at night, hourWorkPrice returns no value, and the row expects the
        // empty text used for a refusal.
        QTest::newRow("past exact arithmetic") << "1e-38" << false << true << "";
    }
    void hourWorkPrice()
    {
        QFETCH(QString, kindPrice);
        QFETCH(bool, dayOff);
        QFETCH(bool, night);
        QFETCH(QString, expected);
        const std::optional<core::Decimal> price =
            core::hourWorkPrice(*core::Decimal::parse(kindPrice), dayOff, night);
        // An empty optional becomes a null QString, which compares equal to the empty expected
        // text of a refused row.
        QCOMPARE(price ? price->toString() : QString(), expected);
    }
};

// QTEST_GUILESS_MAIN runs these slots without a GUI application, since none of the rules opens a
// window.
QTEST_GUILESS_MAIN(CoreRulesTest)
#include "test_core_rules.moc"
