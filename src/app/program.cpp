/*
 * Wires the program together: Program opens one database connection, then builds Parts, which
 * creates every store on that connection and every window. Each window is handed references to the
 * stores and windows it needs. The daily sheet gets the main windows and an outdated handler, and
 * the login window gets callbacks that apply role restrictions and end the program. Termination
 * acts at most once, through onTerminate when set and otherwise by exiting the event loop.
 * Destruction releases the windows before the connection.
 */
#include "app/program.h"

#include "app/connection_string.h"
#include "app/login_window.h"
#include "app/role_restrictions.h"
#include "db/database.h"
#include "db/hour_work_store.h"
#include "db/nomenclature_group_store.h"
#include "db/operation_kind_store.h"
#include "db/operation_store.h"
#include "db/price_store.h"
#include "db/product_store.h"
#include "db/record_store.h"
#include "db/report_store.h"
#include "db/share_store.h"
#include "db/sheet_store.h"
#include "db/timesheet_store.h"
#include "db/worker_store.h"
#include "ui/entry/hour_work_entry_dialog.h"
#include "ui/entry/hour_work_list_window.h"
#include "ui/entry/operation_chooser_dialog.h"
#include "ui/entry/painting_operator_window.h"
#include "ui/entry/record_editor_dialog.h"
#include "ui/reference/hours_dialog.h"
#include "ui/reference/nomenclature_group_editor_dialog.h"
#include "ui/reference/nomenclature_group_list_dialog.h"
#include "ui/reference/operation_editor_dialog.h"
#include "ui/reference/operation_kind_editor_dialog.h"
#include "ui/reference/operation_kind_list_dialog.h"
#include "ui/reference/operation_list_dialog.h"
#include "ui/reference/price_grid_window.h"
#include "ui/reference/product_editor_dialog.h"
#include "ui/reference/product_list_dialog.h"
#include "ui/reference/worker_editor_dialog.h"
#include "ui/reference/worker_list_dialog.h"
#include "ui/reports/reports_window.h"
#include "ui/sheet/daily_sheet_window.h"
#include "ui/timesheets/nomenclature_timesheet_window.h"
#include "ui/timesheets/payroll_summary_window.h"
#include "ui/timesheets/piecework_timesheet_window.h"
#include "ui/timesheets/shift_timesheet_window.h"
#include "ui/widgets/messages.h"

#include <QCoreApplication>

// The stores and windows, in the order they come to life: each after what it
// is handed, so members are destroyed windows first, stores last.
struct Program::Parts
{
    Parts(Program &program, db::Database &database);

    db::RecordStore records;
    db::SheetStore sheetStore;
    db::ShareStore shares;
    db::HourWorkStore hourWork;
    db::WorkerStore workerStore;
    db::ProductStore productStore;
    db::OperationStore operationStore;
    db::OperationKindStore operationKindStore;
    db::NomenclatureGroupStore nomenclatureGroupStore;
    db::PriceStore priceStore;
    db::TimesheetStore timesheets;
    db::ReportStore reportStore;

    WorkerEditorDialog workerEditor;
    ProductEditorDialog productEditor;
    ProductListDialog products;
    HoursDialog hours;
    WorkerListDialog workers;
    OperationKindEditorDialog operationKindEditor;
    OperationKindListDialog operationKinds;
    OperationEditorDialog operationEditor;
    PriceGridWindow priceGrid;
    OperationListDialog operations;
    RecordEditorDialog recordEditor;
    ReportsWindow reports;
    ShiftTimesheetWindow shiftTimesheet;
    NomenclatureGroupEditorDialog nomenclatureGroupEditor;
    NomenclatureGroupListDialog nomenclatureGroups;
    HourWorkEntryDialog hourWorkEntry;
    HourWorkListWindow hourWorkList;
    PieceworkTimesheetWindow pieceworkTimesheet;
    NomenclatureTimesheetWindow nomenclatureTimesheet;
    PayrollSummaryWindow payrollSummary;
    OperationChooserDialog operationChooser;
    PaintingOperatorWindow painting;
    DailySheetWindow sheet; // opens every window above
    LoginWindow login;      // runs the session in the sheet
};

// Members are initialized in declaration order, not the order written here: workers takes hours,
// declared just before it, and operations takes priceGrid, declared just above it.
Program::Parts::Parts(Program &program, db::Database &database)
    : records(database)
    , sheetStore(database)
    , shares(database)
    , hourWork(database)
    , workerStore(database)
    , productStore(database)
    , operationStore(database)
    , operationKindStore(database)
    , nomenclatureGroupStore(database)
    , priceStore(database)
    , timesheets(database)
    , reportStore(database)
    , workerEditor(workerStore)
    , productEditor(productStore)
    , products(productStore, productEditor)
    , workers(workerStore, workerEditor, hours)
    , operationKindEditor(operationKindStore)
    , operationKinds(operationKindStore, operationKindEditor)
    , operationEditor(operationStore, products, operationKinds)
    , priceGrid(priceStore)
    , operations(operationStore, operationEditor, priceGrid)
    , recordEditor(records, database, workers, operations)
    , reports(reportStore)
    , shiftTimesheet(database, timesheets)
    , nomenclatureGroupEditor(nomenclatureGroupStore)
    , nomenclatureGroups(nomenclatureGroupStore, nomenclatureGroupEditor)
    , hourWorkEntry(hourWork, workers, nomenclatureGroups)
    , hourWorkList(hourWork, hourWorkEntry)
    , pieceworkTimesheet(timesheets)
    , nomenclatureTimesheet(timesheets)
    , payrollSummary(timesheets)
    , operationChooser(records, hours)
    , painting(shares, workers, operationChooser)
    , sheet(database, records, sheetStore, program.buildStamp(),
            DailySheetWindow::Windows{recordEditor, painting, hourWorkList, workers, products,
                                      operations, operationKinds, nomenclatureGroups, reports,
                                      shiftTimesheet, pieceworkTimesheet, nomenclatureTimesheet,
                                      payrollSummary})
    , login(
          sheet, program.buildStamp(),
          [this](core::Role role) {
              // Captures this Parts, so the callback is valid only while Parts lives; the
              // restrictions reach the sheet, reports, painting and hour-work list windows.
              app::applyRoleRestrictions(role, {sheet, reports, painting, hourWorkList});
          },
          [&program] { program.terminate(); })
{
    // Forwards the sheet's outdated signal to Program::outdated, which starts the countdown, shows
    // the message and terminates.
    sheet.setOutdatedHandler([&program] { program.outdated(); });
}

Program::Program(core::BuildStamp stamp) : m_buildStamp(stamp) {}

Program::~Program()
{
    // The windows first, the connection last.
    m_parts.reset();
    // Parts was built with references to this database, so the database goes only after Parts.
    m_database.reset();
}

bool Program::start(const QStringList &arguments)
{
    return startWithConnection(app::connectionString(arguments));
}

bool Program::startWithConnection(const QString &connectionString)
{
    // Created before the connection attempt, so database() works even when opening fails, while
    // started() stays false.
    m_database = std::make_unique<db::Database>();
    if (!m_database->openConnection(connectionString)) {
        widgets::Messages::error(QStringLiteral("Ошибка!"),
                                 QStringLiteral("Подключение к БД отсутсвует!!!"));
        return false;
    }
    // Built only after a successful connection, so every store and window gets the open database.
    m_parts = std::make_unique<Parts>(*this, *m_database);
    return true;
}

db::Database &Program::database() const
{
    // Precondition: start or startWithConnection has already been called.
    Q_ASSERT(m_database);
    return *m_database;
}

void Program::showLogin()
{
    // Requires a successful start; m_parts is null otherwise.
    m_parts->login.show();
}

void Program::outdated()
{
    // The countdown starts first, so the program ends five seconds from here at the latest, even
    // if the message is left open.
    m_parts->login.startExitCountdown();
    widgets::Messages::error(QStringLiteral("Ошибка"),
                             QStringLiteral("Версия программы не соответсвует БД! "
                                            "Запустите программу через 5 мин."));
    // Terminates right away as well; m_terminated then turns the timer's later terminate into a
    // no-op.
    terminate();
}

void Program::terminate()
{
    // Guards against repeated calls from the timer, reject and the session's end; only the first
    // call acts.
    if (m_terminated)
        return;
    m_terminated = true;
    if (onTerminate) {
        // A replacement callback takes over entirely, and QCoreApplication::exit is then never
        // called.
        onTerminate();
        return;
    }
    // exit(0) only asks the event loop to leave; the caller's remaining code still runs before
    // control returns to the loop.
    QCoreApplication::exit(0);
}
