#include "app/program.h"

#include "app/connection_string.h"
#include "app/login_window.h"
#include "db/database.h"
#include "db/dataset.h"
#include "db/record_store.h"
#include "db/sheet_store.h"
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
#include <QTimer>

Program::Program(core::BuildStamp stamp) : buildStamp(stamp) {}

Program::~Program()
{
    destroyWindows();
}

bool Program::start(const QStringList &arguments)
{
    return startWithConnection(app::connectionString(arguments));
}

bool Program::startWithConnection(const QString &connectionString)
{
    DataModule6 = new db::Database;
    m_deleters.push_back([this] {
        delete DataModule6;
        DataModule6 = nullptr;
    });
    if (!DataModule6->openConnection(connectionString)) {
        widgets::Messages::error(QStringLiteral("Ошибка!"),
                                 QStringLiteral("Подключение к БД отсутсвует!!!"));
        return false;
    }
    createWindows();
    return true;
}

namespace {
template <typename T, typename... Args>
T *create(std::vector<std::function<void()>> &deleters, Args &&...args)
{
    T *window = new T(std::forward<Args>(args)...);
    deleters.push_back([window] { delete window; });
    return window;
}
} // namespace

void Program::createWindows()
{
    auto &d = m_deleters;
    Records = create<db::RecordStore>(d, *DataModule6);
    SheetStore = create<db::SheetStore>(d, *DataModule6);
    Form23 = create<LoginWindow>(d, *this);
    // The order in which the windows come to life.
    Form2 = create<WorkerEditorDialog>(d, *this);
    Form3 = create<ProductListDialog>(d, *this);
    Form4 = create<OperationListDialog>(d, *this);
    Form5 = create<WorkerListDialog>(d, *this);
    Form7 = create<ProductEditorDialog>(d, *this);
    Form8 = create<OperationKindListDialog>(d, *this);
    Form9 = create<OperationKindEditorDialog>(d, *this);
    Form10 = create<OperationEditorDialog>(d, *this);
    Form11 = create<RecordEditorDialog>(d, *Records, *DataModule6, *Form5, *Form4);
    Form18 = create<ReportsWindow>(d, *this);
    Form19 = create<ShiftTimesheetWindow>(d, *this);
    Form22 = create<PriceGridWindow>(d, *this);
    Form24 = create<HourWorkEntryDialog>(d, *this);
    Form25 = create<HourWorkListWindow>(d, *this);
    Form26 = create<NomenclatureGroupListDialog>(d, *this);
    Form27 = create<PieceworkTimesheetWindow>(d, *this);
    Form29 = create<NomenclatureGroupEditorDialog>(d, *this);
    Form31 = create<NomenclatureTimesheetWindow>(d, *this);
    Form30 = create<PayrollSummaryWindow>(d, *this);
    Form132 = create<HoursDialog>(d, *this);
    Form33 = create<PaintingOperatorWindow>(d, *this);
    Form134 = create<OperationChooserDialog>(d, *Records, *Form132);
    // The sheet opens every other window, so it comes last.
    Form1 = create<DailySheetWindow>(
        d, *DataModule6, *Records, *SheetStore, buildStamp,
        DailySheetWindow::Windows{*Form11, *Form33, *Form25, *Form5, *Form3, *Form4, *Form8,
                                  *Form26, *Form18, *Form19, *Form27, *Form31, *Form30});
    Form1->setOutdatedHandler([this] { outdated(); });
}

void Program::destroyWindows()
{
    // Windows first, the data module last.
    for (auto it = m_deleters.rbegin(); it != m_deleters.rend(); ++it)
        (*it)();
    m_deleters.clear();
}

void Program::outdated()
{
    Form23->Timer1->start();
    widgets::Messages::error(QStringLiteral("Ошибка"),
                             QStringLiteral("Версия программы не соответсвует БД! "
                                            "Запустите программу через 5 мин."));
    terminate();
}

void Program::terminate()
{
    if (m_terminated)
        return;
    m_terminated = true;
    if (onTerminate) {
        onTerminate();
        return;
    }
    QCoreApplication::exit(0);
}
