#pragma once

#include "core/build_stamp.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace db {
class Database;
class RecordStore;
class SheetStore;
class ReportStore;
class HourWorkStore;
class ShareStore;
class NomenclatureGroupStore;
class OperationKindStore;
class WorkerStore;
class OperationStore;
class PriceStore;
class ProductStore;
} // namespace db
class DailySheetWindow;
class WorkerEditorDialog;
class ProductListDialog;
class OperationListDialog;
class WorkerListDialog;
class ProductEditorDialog;
class OperationKindListDialog;
class OperationKindEditorDialog;
class OperationEditorDialog;
class RecordEditorDialog;
class ReportsWindow;
class ShiftTimesheetWindow;
class PriceGridWindow;
class LoginWindow;
class HourWorkEntryDialog;
class HourWorkListWindow;
class NomenclatureGroupListDialog;
class PieceworkTimesheetWindow;
class NomenclatureGroupEditorDialog;
class PayrollSummaryWindow;
class NomenclatureTimesheetWindow;
class PaintingOperatorWindow;
class HoursDialog;
class OperationChooserDialog;

// Owns the data module and every window of the program; windows reach each
// other through it. Created once at start-up.
class Program
{
public:
    explicit Program(core::BuildStamp stamp = core::BuildStamp::compiled());
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    // Opens the connection from the command-line arguments (without the
    // program name) and creates every window. False, after the message, when
    // the database cannot be reached.
    bool start(const QStringList &arguments);
    // Same, with a ready connection string (tests).
    bool startWithConnection(const QString &connectionString);

    // The database has a newer build stamp: shows the message and ends the
    // program, at the latest 5 s later.
    void outdated();
    // Ends the program (tests replace it).
    void terminate();
    std::function<void()> onTerminate;
    bool terminated() const { return m_terminated; }

    core::BuildStamp buildStamp;

    db::Database *DataModule6 = nullptr;
    // The reference data each list shares with its editor.
    db::WorkerStore *workerStore = nullptr;
    db::OperationKindStore *operationKindStore = nullptr;
    db::NomenclatureGroupStore *nomenclatureGroupStore = nullptr;
    // Stores the daily sheet and the record editor share.
    db::RecordStore *Records = nullptr;
    db::SheetStore *SheetStore = nullptr;
    DailySheetWindow *Form1 = nullptr;
    LoginWindow *Form23 = nullptr;
    WorkerEditorDialog *Form2 = nullptr;
    ProductListDialog *Form3 = nullptr;
    OperationListDialog *Form4 = nullptr;
    WorkerListDialog *Form5 = nullptr;
    ProductEditorDialog *Form7 = nullptr;
    OperationKindListDialog *Form8 = nullptr;
    OperationKindEditorDialog *Form9 = nullptr;
    OperationEditorDialog *Form10 = nullptr;
    RecordEditorDialog *Form11 = nullptr;
    ReportsWindow *Form18 = nullptr;
    ShiftTimesheetWindow *Form19 = nullptr;
    PriceGridWindow *Form22 = nullptr;
    HourWorkEntryDialog *Form24 = nullptr;
    HourWorkListWindow *Form25 = nullptr;
    NomenclatureGroupListDialog *Form26 = nullptr;
    PieceworkTimesheetWindow *Form27 = nullptr;
    NomenclatureGroupEditorDialog *Form29 = nullptr;
    NomenclatureTimesheetWindow *Form31 = nullptr;
    PayrollSummaryWindow *Form30 = nullptr;
    HoursDialog *Form132 = nullptr;
    PaintingOperatorWindow *Form33 = nullptr;
    OperationChooserDialog *Form134 = nullptr;

private:
    void createWindows();
    void destroyWindows();

    db::ReportStore *m_reportStore = nullptr;
    // The data of the windows that share it, on the data module.
    std::unique_ptr<db::HourWorkStore> m_hourWork;
    std::unique_ptr<db::ShareStore> m_shares;

    db::ProductStore *m_productStore = nullptr;
    db::OperationStore *m_operationStore = nullptr;
    db::PriceStore *m_priceStore = nullptr;
    bool m_terminated = false;
    std::vector<std::function<void()>> m_deleters;
};
