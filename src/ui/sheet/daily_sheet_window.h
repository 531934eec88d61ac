#pragma once

#include "core/access_codes.h"
#include "db/dataset.h"
#include "ui/entry/painting_operator_window.h"
#include "ui/entry/record_editor_dialog.h"
#include "ui/timesheets/nomenclature_timesheet_window.h"
#include "ui/timesheets/piecework_timesheet_window.h"
#include "ui/widgets/form.h"

class QAction;
class QCheckBox;
class QDateEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QTimer;
class Program;
namespace db {
class Database;
}

namespace widgets {
class DataGrid;
}

// Daily production sheet: one day's records of one shift; opens every other window.
class DailySheetWindow : public widgets::Form
{
    Q_OBJECT

public:
    explicit DailySheetWindow(Program &program, QWidget *parent = nullptr);

    // Session state read by other windows.
    int CurSmena = 1;
    db::Dataset *CurQuery = nullptr;
    core::Role UserRole = core::Role::Rejected;

    QRadioButton *RadioButton1;
    QRadioButton *RadioButton2;
    QRadioButton *RadioButton3;
    QRadioButton *RadioButton4;
    QCheckBox *CBox1;
    QDateEdit *DateT;
    widgets::DataGrid *DBGrid2;
    QPushButton *Button1; // "Добавить"
    QPushButton *Button2; // "Изменить"
    QPushButton *Button3; // "Удалить"
    QPushButton *Button4; // "Выход"
    QPushButton *Button5; // "Ср.сд./хоз. работы"
    QPushButton *Button6; // "Покраска"
    QPushButton *Button7; // "Бригада"
    QPushButton *Button8; // "Обновить"
    QAction *Copy1;       // "Копия" in the context menu of "Добавить"
    QMenuBar *MainMenu;
    QMenu *ReferenceMenu; // "Справочники"
    QMenu *TimesheetMenu; // "Табель"
    QMenu *ReportsMenu;   // "Отчеты"
    QAction *ExitMenu;    // "Выход"
    QTimer *Timer1;       // version check every 30 s

    db::Dataset *ver;
    db::Command updtOK;

    // Version check: raises the stamp in the database or ends an outdated program.
    void VersionCheck();

    // Login side.
    void setTimesheetMenuEnabled(bool enabled);
    void setShiftFilter(const QString &ok);

    // Event handlers.
    void FormActivate();
    void DateTChange();
    void ShiftSelected(int shift);
    void Button8Click(); // refresh
    void Button1Click(); // new record
    void Button2Click(); // change record
    void Copy1Click();
    void Button3Click(); // delete record
    void DBGrid2DblClick();
    void Button6Click(); // painting operator
    void Button7Click(); // crew helper
    void Button5Click(); // hour-based work

    // Menu items.
    void WorkersClick();
    void ProductsClick();
    void PricesClick();
    void OperationKindsClick();
    void NomenclatureGroupsClick();
    void ReportsClick();
    void ShiftTimesheetClick();
    void PieceworkTimesheetClick(PieceworkTimesheetWindow::Mode mode);
    void NomenclatureTimesheetClick(NomenclatureTimesheetWindow::Mode mode);
    void PayrollSummaryClick();

    // The dataset of CurSmena (anything but 2, 3, 4 means shift 1).
    db::Dataset *shiftDataset() const;

private:
    void buildMenu();
    void updateShiftLook();
    void updateDayOffLook();
    void reopenAllShifts();
    void changeRecord(RecordEditorDialog::Mode mode);
    void openPainting(PaintingOperatorWindow::Mode mode);

    Program *m_program;
    db::Database *m_dm;
    bool m_versionCheckOpen = false;
};
