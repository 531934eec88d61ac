#include "app/program.h"

#include "app/connection_string.h"
#include "app/login_window.h"
#include "app/role_restrictions.h"
#include "db/database.h"
#include "db/dataset.h"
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
    auto *timesheets = create<db::TimesheetStore>(d, *DataModule6);
    workerStore = create<db::WorkerStore>(d, *DataModule6);
    operationKindStore = create<db::OperationKindStore>(d, *DataModule6);
    nomenclatureGroupStore = create<db::NomenclatureGroupStore>(d, *DataModule6);
    Records = create<db::RecordStore>(d, *DataModule6);
    SheetStore = create<db::SheetStore>(d, *DataModule6);
    // The order in which the windows come to life: each after the windows it opens.
    m_productStore = create<db::ProductStore>(d, *DataModule6);
    m_operationStore = create<db::OperationStore>(d, *DataModule6);
    m_priceStore = create<db::PriceStore>(d, *DataModule6);
    Form2 = create<WorkerEditorDialog>(d, *workerStore);
    Form7 = create<ProductEditorDialog>(d, *m_productStore);
    Form3 = create<ProductListDialog>(d, *m_productStore, *Form7);
    Form132 = create<HoursDialog>(d);
    Form5 = create<WorkerListDialog>(d, *workerStore, *Form2, *Form132);
    Form9 = create<OperationKindEditorDialog>(d, *operationKindStore);
    Form8 = create<OperationKindListDialog>(d, *operationKindStore, *Form9);
    Form10 = create<OperationEditorDialog>(d, *m_operationStore, *Form3, *Form8);
    Form22 = create<PriceGridWindow>(d, *m_priceStore);
    Form4 = create<OperationListDialog>(d, *m_operationStore, *Form10, *Form22);
    Form11 = create<RecordEditorDialog>(d, *Records, *DataModule6, *Form5, *Form4);
    m_reportStore = create<db::ReportStore>(d, *DataModule6);
    Form18 = create<ReportsWindow>(d, *m_reportStore);
    Form19 = create<ShiftTimesheetWindow>(d, *DataModule6, *timesheets);
    Form29 = create<NomenclatureGroupEditorDialog>(d, *nomenclatureGroupStore);
    Form26 = create<NomenclatureGroupListDialog>(d, *nomenclatureGroupStore, *Form29);
    m_hourWork = std::make_unique<db::HourWorkStore>(*DataModule6);
    Form24 = create<HourWorkEntryDialog>(d, *m_hourWork, *Form5, *Form26);
    Form25 = create<HourWorkListWindow>(d, *m_hourWork, *Form24);
    Form27 = create<PieceworkTimesheetWindow>(d, *timesheets);
    Form31 = create<NomenclatureTimesheetWindow>(d, *timesheets);
    Form30 = create<PayrollSummaryWindow>(d, *timesheets);
    Form134 = create<OperationChooserDialog>(d, *Records, *Form132);
    m_shares = std::make_unique<db::ShareStore>(*DataModule6);
    Form33 = create<PaintingOperatorWindow>(d, *m_shares, *Form5, *Form134);
    // The sheet opens every other window, so it comes last.
    Form1 = create<DailySheetWindow>(
        d, *DataModule6, *Records, *SheetStore, buildStamp,
        DailySheetWindow::Windows{*Form11, *Form33, *Form25, *Form5, *Form3, *Form4, *Form8,
                                  *Form26, *Form18, *Form19, *Form27, *Form31, *Form30});
    Form1->setOutdatedHandler([this] { outdated(); });
    Form23 = create<LoginWindow>(
        d, *Form1, buildStamp,
        [this](core::Role role) {
            app::applyRoleRestrictions(role, {*Form1, *Form18, *Form33, *Form25});
        },
        [this] { terminate(); });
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
    Form23->startExitCountdown();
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
