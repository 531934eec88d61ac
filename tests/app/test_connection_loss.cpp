// A server that goes away under a running session: one message, no crash, and
// the next action works once the server is back.
#include "db/database.h"
#include "db/sql_error.h"
#include "support/pages_sheet.h"
#include "support/test_main.h"
#include "support/test_program.h"
#include "ui/sheet/daily_sheet_window.h"

#include <QEventLoop>
#include <QTest>
#include <QTimer>

namespace {

// Ends every session of the test's database but the fixture's own: what a
// server restart does to the client.
void dropClientSessions(TestDatabase &db)
{
    db.exec(
        QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity "
                       "where datname = current_database() and pid <> pg_backend_pid()"));
}

// Keeps each box open for a while, as a user reading it would, so that timer
// ticks arrive while it is up.
class SlowReader : public MessageRecorder
{
public:
    void show(const QString &title, const QString &text, widgets::Messages::Icon icon) override
    {
        MessageRecorder::show(title, text, icon);
        QEventLoop reading;
        QTimer::singleShot(300, &reading, &QEventLoop::quit);
        reading.exec();
    }
};

} // namespace

class ConnectionLossTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TABEL_REQUIRE_DATABASE(); }

    void versionTickEndsAnOutdatedProgram()
    {
        TestProgram t({20260101, 3600});
        t.program->onTerminate = [&t] {
            ++t.terminations;
            findControl<QTimer>(SheetPage().window, "Timer1")->stop();
        };
        t.db.exec(QStringLiteral("update accounts_dep.ver set d = 20260102"));
        findControl<QTimer>(SheetPage().window, "Timer1")->setInterval(10);
        QTRY_COMPARE(t.terminations, 1);
        QCOMPARE(t.messages.lines(),
                 QStringList{QStringLiteral("Ошибка: Версия программы не соответсвует БД! "
                                            "Запустите программу через 5 мин.")});
    }

    void lostServerShowsOneMessageAndTheNextActionWorks()
    {
        TestProgram t;
        t.db.addWorker(QStringLiteral("Иванов И.И."));
        t.activateSheet();
        SlowReader reader;
        findControl<QTimer>(SheetPage().window, "Timer1")->setInterval(10);
        dropClientSessions(t.db);
        // Ticks keep coming while the box is up; none adds a second box, and the
        // first tick after it reconnects quietly.
        QTRY_COMPARE(reader.boxes.size(), 1);
        QTest::qWait(400);
        QCOMPARE(reader.boxes.size(), 1);
        QVERIFY(reader.boxes.at(0).text.startsWith(
            QStringLiteral("Соединение с сервером базы данных потеряно.")));
        findControl<QTimer>(SheetPage().window, "Timer1")->stop();

        // The user's next action after another drop: one box, then it works again.
        dropClientSessions(t.db);
        SheetPage().refresh();
        QCOMPARE(reader.boxes.size(), 2);
        SheetPage().refresh();
        QCOMPARE(reader.boxes.size(), 2);
        QVERIFY(t.program->database().Smena1->isOpen());
    }
};

TABEL_TEST(ConnectionLossTest)
#include "test_connection_loss.moc"
