// Start-up: connection string, access codes and roles, the version check.
#include "app/connection_string.h"
#include "app/login_window.h"
#include "core/access_codes.h"
#include "db/database.h"
#include "support/pages_reports.h"
#include "support/pages_sheet.h"
#include "support/test_main.h"
#include "support/test_program.h"
#include "ui/reports/reports_window.h"
#include "ui/sheet/daily_sheet_window.h"
#include "ui/widgets/data_grid.h"
#include "ui/widgets/radio_group.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <QTimer>

namespace {

// Only the port in this fixed tail varies, through %1. The rest is compared character for
// character with what app::connectionString builds, so any change to the driver options must be
// made here too.
const QString kTail = QStringLiteral(
    ";PORT=%1;UID=sys;PWD=wobnexu;SSLmode=allow;ReadOnly=0;Protocol=7.4;FakeOidIndex=0;"
    "ShowOidColumn=0;RowVersioning=0;ShowSystemTables=0;Fetch=100;UnknownSizes=0;"
    "MaxVarcharSize=255;MaxLongVarcharSize=8190;Debug=0;CommLog=0;UseDeclareFetch=0;"
    "TextAsLongVarchar=1;UnknownsAsLongVarchar=0;BoolsAsChar=1;Parse=0;ExtraSysTablePrefixes=;"
    "LFConversion=1;UpdatableCursors=1;TrueIsMinus1=0;BI=0;ByteaAsLongVarBinary=1;"
    "UseServerSidePrepare=1;LowerCaseIdentifier=0;D6=-101;OptionalErrors=0;XaOpt=1");

// Builds the whole expected string. The port defaults to 5432 when the server argument names none.
// The "host:port" row passes 5433, which then follows SERVER= and the host as PORT=5433.
QString expected(const QString &db, const QString &server,
                 const QString &port = QStringLiteral("5432"))
{
    return QStringLiteral("DRIVER={PostgreSQL UNICODE};DATABASE=") + db +
           QStringLiteral(";SERVER=") + server + kTail.arg(port);
}

// Names of the disabled controls among those a role may switch off.
QStringList disabledOnSheet(const SheetPage &sheet)
{
    QStringList off;
    // The order of this list sets the order of the returned names, and roles() compares those
    // lists exactly. The read-only row therefore expects the shifts as RadioButton1 to
    // RadioButton4, then CBox1, DateT and DBGrid2, in this order.
    const QList<QWidget *> widgets = {sheet.button("Button1"),
                                      sheet.button("Button2"),
                                      sheet.button("Button3"),
                                      sheet.button("Button4"),
                                      sheet.button("Button5"),
                                      sheet.button("Button6"),
                                      sheet.button("Button7"),
                                      sheet.button("Button8"),
                                      sheet.shift(1),
                                      sheet.shift(2),
                                      sheet.shift(3),
                                      sheet.shift(4),
                                      sheet.dayOff(),
                                      sheet.date(),
                                      sheet.grid()};
    for (QWidget *w : widgets) {
        // Each name is the widget's objectName, so renaming a control in the sheet window changes
        // what the role rows must list.
        if (!w->isEnabled())
            off << w->objectName();
    }
    // The menus are reported by their captions and come after all the widgets. This is why every
    // role row appends the menus list at its end.
    if (!sheet.menu("ReferenceMenu")->menuAction()->isEnabled())
        off << QStringLiteral("Справочники");
    if (!sheet.menu("TimesheetMenu")->menuAction()->isEnabled())
        off << QStringLiteral("Табель");
    if (!sheet.menu("ReportsMenu")->menuAction()->isEnabled())
        off << QStringLiteral("Отчеты");
    // Exit is a QAction found by name on the window, not a menu, so it is checked through the
    // action itself.
    if (!findControl<QAction>(sheet.window, "ExitMenu")->isEnabled())
        off << QStringLiteral("Выход");
    return off;
}

// The reports window checks the same way, in this fixed order. The product-kind group comes last,
// which is why RadioGroup1 follows the report buttons in the acceptance row.
QStringList disabledOnReports(const ReportsPage &reports)
{
    QStringList off;
    for (QWidget *w : QList<QWidget *>{reports.workerDetail(), reports.products(),
                                       reports.productDetail(), reports.workers(), reports.exit(),
                                       reports.excel(), reports.productKind()}) {
        if (!w->isEnabled())
            off << w->objectName();
    }
    return off;
}

} // namespace

// Start-up tests. They cover how command-line arguments become the connection string, refusal of
// an unreachable server, which controls each access code leaves enabled, rejected codes,
// cancelling the login, the version-table check, Russian texts under any locale, the window look
// and the build stamp in the caption.
class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before any test of the class, so the database requirement covers every test here,
    // including the string-only connectionString rows.
    void initTestCase() { TABEL_REQUIRE_DATABASE(); }

    // The rows show the mapping. The first argument is the database and the second is the server,
    // optionally host:port. A lone argument does not replace the default database. An empty first
    // argument still gives an empty DATABASE= when a server follows.
    void connectionString_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no arguments")
            << QStringList{} << expected(QStringLiteral("norva_erp"), app::configuredServer());
        QTest::newRow("database only")
            << QStringList{QStringLiteral("other")}
            << expected(QStringLiteral("norva_erp"), app::configuredServer());
        QTest::newRow("database and server")
            << QStringList{QStringLiteral("plant"), QStringLiteral("db.plant.local")}
            << expected(QStringLiteral("plant"), QStringLiteral("db.plant.local"));
        QTest::newRow("empty database, server")
            << QStringList{QString(), QStringLiteral("10.0.0.5")}
            << expected(QString(), QStringLiteral("10.0.0.5"));
        QTest::newRow("host:port")
            << QStringList{QStringLiteral("norva_erp"), QStringLiteral("127.0.0.1:5433")}
            << expected(QStringLiteral("norva_erp"), QStringLiteral("127.0.0.1"),
                        QStringLiteral("5433"));
    }
    void connectionString()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        QCOMPARE(app::connectionString(arguments), expected);
    }

    void unreachableServerEndsWithMessage()
    {
        MessageRecorder messages;
        Program program;
        bool ended = false;
        program.onTerminate = [&ended] { ended = true; };
        // Port 1 on the local host makes the connection fail. start must return false, show
        // exactly one error line and leave the program not started.
        QVERIFY(!program.start({QStringLiteral("norva_erp"), QStringLiteral("127.0.0.1:1")}));
        QCOMPARE(messages.lines(),
                 QStringList{QStringLiteral("Ошибка!: Подключение к БД отсутсвует!!!")});
        QVERIFY(!program.started());
    }

    // Each row holds an access code, the controls expected disabled on the sheet (in
    // disabledOnSheet order), those disabled on reports (in disabledOnReports order) and the index
    // preselected in the product-kind group.
    void roles_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("sheetOff");
        QTest::addColumn<QStringList>("reportsOff");
        QTest::addColumn<int>("reportKind");
        const QStringList menus{QStringLiteral("Справочники"), QStringLiteral("Табель")};
        const QStringList reportButtons{QStringLiteral("Button1"), QStringLiteral("Button2"),
                                        QStringLiteral("Button4"), QStringLiteral("Button6")};
        // Both full-access rows disable nothing. The second surrounds its code with spaces and a
        // tab, so the code must be trimmed before matching, as roles() checks with code.trimmed().
        QTest::newRow("full 8 digits")
            << QStringLiteral("61730482") << QStringList{} << QStringList{} << 0;
        QTest::newRow("full 4 digits, blanks")
            << QStringLiteral("  3857\t") << QStringList{} << QStringList{} << 0;
        QTest::newRow("read-only")
            << QStringLiteral("vultra")
            << (QStringList{QStringLiteral("Button1"), QStringLiteral("Button2"),
                            QStringLiteral("Button3"), QStringLiteral("Button8"),
                            QStringLiteral("RadioButton1"), QStringLiteral("RadioButton2"),
                            QStringLiteral("RadioButton3"), QStringLiteral("RadioButton4"),
                            QStringLiteral("CBox1"), QStringLiteral("DateT"),
                            QStringLiteral("DBGrid2")} +
                menus)
            << QStringList{} << 0;
        // Entry keeps Button1 of the sheet enabled, unlike acceptance, yet both lose the same four
        // report buttons.
        QTest::newRow("entry")
            << QStringLiteral("kelvinx")
            << (QStringList{QStringLiteral("Button2"), QStringLiteral("Button3")} + menus)
            << reportButtons << 0;
        // Acceptance alone also locks the product-kind group and preselects its item 1.
        QTest::newRow("acceptance")
            << QStringLiteral("pomur")
            << (QStringList{QStringLiteral("Button1"), QStringLiteral("Button2"),
                            QStringLiteral("Button3")} +
                menus)
            << (reportButtons + QStringList{QStringLiteral("RadioGroup1")}) << 1;
    }
    void roles()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, sheetOff);
        QFETCH(QStringList, reportsOff);
        QFETCH(int, reportKind);
        TestProgram t;
        SheetPage sheet;
        QStringList seenOff;
        // -1 stays if the callback never runs, so comparing with 1 later catches both a missing
        // call and a false result.
        int ok = -1;
        // The sheet is inspected inside the callback, while login still has it open. The results
        // are kept in locals and compared only after login returns.
        QVERIFY(t.login(code, [&] {
            seenOff = disabledOnSheet(sheet);
            ok = t.program->database().Smena1->param(QStringLiteral("ok")).toString() ==
                 QLatin1String("ta");
        }));
        QCOMPARE(seenOff, sheetOff);
        const ReportsPage reports;
        QCOMPARE(disabledOnReports(reports), reportsOff);
        QCOMPARE(reports.productKind()->itemIndex(), reportKind);
        QCOMPARE(ok, 1);
        // The role stored on the window must be the one core maps from the trimmed code, tying the
        // UI state to core::roleForCode.
        QCOMPARE(sheet.window->role(), core::roleForCode(code.trimmed()));
        QVERIFY(t.messages.boxes.isEmpty());
        // Closing the sheet ends the program.
        QCOMPARE(t.terminations, 1);
    }

    void rejectedCodesThenCorrectOne()
    {
        TestProgram t;
        // Case matters: the upper-cased read-only code is refused like a wrong one and like an
        // empty one. After each refusal the sheet stays Rejected on shift 1, and the login box
        // keeps the typed text.
        for (const QString &code : {QStringLiteral("VULTRA"), QStringLiteral("wrong"), QString()}) {
            QVERIFY(!t.login(code));
            QCOMPARE(SheetPage().window->role(), core::Role::Rejected);
            QCOMPARE(SheetPage().window->shift(), 1);
            QCOMPARE(LoginPage().code()->text(), code);
        }
        // Three refusals give three identical messages and end nothing. The timesheet menu stays
        // off until a valid code is accepted.
        QCOMPARE(t.messages.lines(),
                 QStringList(3, QStringLiteral("Ошибка: Введены неверные данные.")));
        QCOMPARE(t.terminations, 0);
        QVERIFY(!SheetPage().menu("TimesheetMenu")->menuAction()->isEnabled());
        QVERIFY(t.login(QStringLiteral("3857")));
        QVERIFY(SheetPage().menu("TimesheetMenu")->menuAction()->isEnabled());
    }

    void cancelEndsProgram()
    {
        TestProgram t;
        const LoginPage login;
        login.window->show();
        // Escape on the shown login window acts as cancel and must end the program exactly once.
        QTest::keyClick(login.window, Qt::Key_Escape);
        QCOMPARE(t.terminations, 1);
    }

    void versionCheck_data()
    {
        // Rows state the rule. A stored stamp newer than the build, by date or by time even one
        // second later, is left as is and ends the program with a message. An equal or older
        // stamp, or an empty table, leaves the build's stamp as the only row.
        QTest::addColumn<QVariantList>("stored"); // d, t, delim; empty: no row
        QTest::addColumn<int>("expectD");
        QTest::addColumn<int>("expectT");
        QTest::addColumn<bool>("ends");
        // The build under test: 20260101, 3600.
        QTest::newRow("equal") << QVariantList{20260101, 3600, QStringLiteral(",")} << 20260101
                               << 3600 << false;
        QTest::newRow("older date")
            << QVariantList{20251231, 86000, QStringLiteral(".")} << 20260101 << 3600 << false;
        QTest::newRow("older time")
            << QVariantList{20260101, 3599, QString()} << 20260101 << 3600 << false;
        QTest::newRow("newer date")
            << QVariantList{20260102, 0, QStringLiteral(".")} << 20260102 << 0 << true;
        QTest::newRow("one second newer")
            << QVariantList{20260101, 3601, QStringLiteral(".")} << 20260101 << 3601 << true;
        QTest::newRow("empty table") << QVariantList{} << 20260101 << 3600 << false;
    }
    void versionCheck()
    {
        QFETCH(QVariantList, stored);
        QFETCH(int, expectD);
        QFETCH(int, expectT);
        QFETCH(bool, ends);
        // The program under test is built with stamp 20260101 and 3600, against which every row is
        // measured.
        TestProgram t({20260101, 3600});
        // The table is emptied first so each row starts from exactly what stored says, not from
        // what start-up wrote.
        t.db.exec(QStringLiteral("delete from accounts_dep.ver"));
        if (!stored.isEmpty())
            t.db.exec(QStringLiteral("insert into accounts_dep.ver(d, t, delim) values(?, ?, ?)"),
                      stored);
        SheetPage().window->checkVersion();
        const auto rows = t.db.rows(QStringLiteral("select d, t from accounts_dep.ver"));
        // Exactly one row must remain in every case, so the check must neither add a second row
        // nor delete the newer one.
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0).at(0).toInt(), expectD);
        QCOMPARE(rows.at(0).at(1).toInt(), expectT);
        QCOMPARE(t.terminations, ends ? 1 : 0);
        // The exit timer on the login window runs exactly when the program ends, which gives the
        // "try again in 5 minutes" wait.
        QCOMPARE(LoginPage().exitTimer()->isActive(), ends);
        QCOMPARE(t.messages.lines(),
                 ends ? QStringList{QStringLiteral("Ошибка: Версия программы не соответсвует БД! "
                                                   "Запустите программу через 5 мин.")}
                      : QStringList{});
    }

    // The machine's locale is C under the tests: what shows must not depend on it.
    void speaksRussianWhateverTheMachineLocale()
    {
        // Under the C locale the program must still format short dates as dd.MM.yyyy, so 1
        // November 2026 reads 01.11.2026. Standard message-box buttons must read in Russian; '&'
        // is removed because a mnemonic marker may be present.
        QCOMPARE(QLocale().toString(QDate(2026, 11, 1), QLocale::ShortFormat),
                 QStringLiteral("01.11.2026"));
        QMessageBox box(QMessageBox::Question, QStringLiteral("Удаление"), QStringLiteral("?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')),
                 QStringLiteral("Да"));
        QCOMPARE(box.button(QMessageBox::No)->text().remove(QLatin1Char('&')),
                 QStringLiteral("Нет"));
        QCOMPARE(box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')),
                 QStringLiteral("Отмена"));
    }

    void windowsLookAsGiven()
    {
        TestProgram t;
        // Both the application and the sheet window must carry an icon that renders at 32 pixels.
        QVERIFY(!QApplication::windowIcon().pixmap(32).isNull());
        QVERIFY(!SheetPage().window->windowIcon().pixmap(32).isNull());

        QLineEdit *code = LoginPage().code();
        // The code box must echo its input as asterisks, asked of the style the box actually uses.
        QCOMPARE(code->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, code),
                 int('*'));

        SheetPage sheet;
        // Equal minimum and maximum sizes make the sheet a fixed-size window, and it offers no
        // maximise button.
        QCOMPARE(sheet.window->minimumSize(), sheet.window->maximumSize());
        QVERIFY(!(sheet.window->windowFlags() & Qt::WindowMaximizeButtonHint));
    }

    void loginCaptionShowsBuildStamp()
    {
        // The stamp 20261212 and 32707 must show in the caption as d.t. Start-up must also write
        // it into the version table, checked below.
        TestProgram t({20261212, 32707});
        LoginWindow *login = LoginPage().window;
        login->show();
        QCOMPARE(login->windowTitle(), QStringLiteral("Авторизация (build: 20261212.32707)"));
        // The caption is not cut by the title bar.
        QVERIFY(login->width() >
                login->fontMetrics().horizontalAdvance(login->windowTitle()) + 100);
        // The table was empty or older, so start-up stored the build's date, matching the
        // version-check rule.
        QCOMPARE(t.db.scalar(QStringLiteral("select d from accounts_dep.ver")).toInt(), 20261212);
        login->hide();
    }
};

TABEL_TEST(StartupTest)
#include "test_startup.moc"
