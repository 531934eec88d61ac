#pragma once

#include "core/access_codes.h"
#include "core/build_stamp.h"
#include "ui/entry/painting_operator_window.h"
#include "ui/entry/record_editor_dialog.h"
#include "ui/timesheets/nomenclature_timesheet_window.h"
#include "ui/timesheets/piecework_timesheet_window.h"
#include "ui/widgets/form.h"

#include <functional>

class QAction;
class QCheckBox;
class QDateEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QTimer;
class HourWorkListWindow;
class NomenclatureGroupListDialog;
class OperationKindListDialog;
class OperationListDialog;
class PayrollSummaryWindow;
class ProductListDialog;
class ReportsWindow;
class ShiftTimesheetWindow;
class WorkerListDialog;
namespace db {
class Database;
class Dataset;
class RecordStore;
class SheetStore;
} // namespace db

namespace widgets {
class DataGrid;
}

// Daily production sheet: one day's records of one shift; opens every other window.
class DailySheetWindow : public widgets::Form
{
    Q_OBJECT

public:
    // The windows the sheet opens.
    struct Windows
    {
        RecordEditorDialog &recordEditor;
        PaintingOperatorWindow &painting; // painting operator and crew helper
        HourWorkListWindow &hourWork;
        WorkerListDialog &workers;
        ProductListDialog &products;
        OperationListDialog &prices;
        OperationKindListDialog &operationKinds;
        NomenclatureGroupListDialog &nomenclatureGroups;
        ReportsWindow &reports;
        ShiftTimesheetWindow &shiftTimesheet;
        PieceworkTimesheetWindow &pieceworkTimesheet;
        NomenclatureTimesheetWindow &nomenclatureTimesheet;
        PayrollSummaryWindow &payrollSummary;
    };

    DailySheetWindow(db::Database &database, db::RecordStore &records, db::SheetStore &sheetStore,
                     const core::BuildStamp &build, const Windows &windows,
                     QWidget *parent = nullptr);

    // A login's session: the role it opened with, on shift 1.
    void beginSession(core::Role role);
    core::Role role() const { return m_role; }
    int shift() const { return m_shift; }

    // Version check: raises the stamp in the database, or tells the handler
    // that a newer program has run against it.
    void checkVersion();
    void setOutdatedHandler(std::function<void()> outdated) { m_outdated = std::move(outdated); }

    // Login side.
    void setTimesheetMenuEnabled(bool enabled);
    void setShiftFilter(const QString &ok);
    // Switches off what the role may not use on the sheet.
    void restrictTo(core::Role role);

private slots:
    void activate();
    void loadDate();
    void selectShift(int shift);
    void refresh();      // "Обновить"
    void addRecord();    // "Добавить"
    void changeRecord(); // "Изменить"
    void copyRecord();   // "Копия"
    void deleteRecord(); // "Удалить"
    void toggleConfirmation();
    void openPaintingOperator(); // "Покраска"
    void openCrewHelper();       // "Бригада"
    void openHourWork();         // "Ср.сд./хоз. работы"

    void openWorkers();
    void openProducts();
    void openPrices();
    void openOperationKinds();
    void openNomenclatureGroups();
    void openReports();
    void openShiftTimesheet();
    void openPieceworkTimesheet(PieceworkTimesheetWindow::Mode mode);
    void openNomenclatureTimesheet(NomenclatureTimesheetWindow::Mode mode);
    void openPayrollSummary();

private:
    int m_shift = 1; // the shift shown
    core::Role m_role = core::Role::Rejected;
    QDateEdit *m_dateEdit; // the sheet's day
    // The dataset of the shift shown (anything but 2, 3, 4 means shift 1).
    db::Dataset *shiftDataset() const;
    void buildMenu();
    void updateShiftLook();
    void updateDayOffLook();
    void reopenAllShifts();
    void openRecord(RecordEditorDialog::Mode mode);
    void openPainting(PaintingOperatorWindow::Mode mode);
    RecordEditorDialog::SheetDay sheetDay() const;

    db::Database &m_database;
    db::RecordStore &m_records;
    db::SheetStore &m_sheetStore;
    core::BuildStamp m_build;
    Windows m_windows;
    std::function<void()> m_outdated;

    // The shift dataset the last record action worked on.
    db::Dataset *m_actedRecords = nullptr;
    bool m_versionCheckOpen = false;

    QRadioButton *m_shift1Radio;
    QRadioButton *m_shift2Radio;
    QRadioButton *m_shift3Radio;
    QRadioButton *m_overtimeRadio; // "Переработка", shift 4
    QCheckBox *m_dayOffBox;        // "Выходной"
    widgets::DataGrid *m_recordsGrid;
    QPushButton *m_addButton;
    QPushButton *m_changeButton;
    QPushButton *m_deleteButton;
    QPushButton *m_exitButton;
    QPushButton *m_hourWorkButton;
    QPushButton *m_paintingButton;
    QPushButton *m_crewButton;
    QPushButton *m_refreshButton;
    QAction *m_copyAction; // "Копия" in the context menu of "Добавить"
    QMenuBar *m_mainMenu;
    QMenu *m_referenceMenu; // "Справочники"
    QMenu *m_timesheetMenu; // "Табель"
    QMenu *m_reportsMenu;   // "Отчеты"
    QAction *m_exitAction;  // "Выход"
    QTimer *m_versionTimer; // version check every 30 s
};
