#pragma once

#include <QString>

class QComboBox;
class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QWidget;
namespace db {
class Dataset;
}
namespace widgets {
class DataGrid;
class GroupedGrid;
} // namespace widgets

// The timesheet windows as a test reaches them: controls and datasets by
// object name.

// A dataset of `window` by its object name ("H_Tabel", "q_year").
db::Dataset *datasetOf(const QWidget *window, const char *name);

// Chooses the year and then the month in the lists as the user does, each
// only when it differs from the one shown.
void pickMonth(QComboBox *monthBox, QComboBox *yearBox, int month, int year);

// The payroll summary ("TForm30") and the nomenclature-group timesheet
// ("TForm31").
struct GroupedMonthPage
{
    explicit GroupedMonthPage(QWidget *w) : window(w) {}

    QWidget *window;

    widgets::GroupedGrid *grid() const; // DBGridEh1
    QPushButton *exitButton() const;    // Button1 "Выход"
    QPushButton *exportButton() const;  // Button2 "Excel"
    QPushButton *refreshButton() const; // Button5 "Обновить"
    QComboBox *monthBox() const;        // ComboBox1
    QComboBox *yearBox() const;         // cb_year
    // The dataset the grid shows.
    db::Dataset *lines() const;
    void pickMonth(int month, int year) const;
};

// The timesheet by worker ("TForm27").
struct PieceworkTimesheetPage
{
    explicit PieceworkTimesheetPage(QWidget *w) : window(w) {}

    QWidget *window;

    widgets::DataGrid *grid() const;     // DBGrid
    QComboBox *monthBox() const;         // ComboBox1
    QComboBox *yearBox() const;          // cb_year
    QLabel *averagePieceRatePay() const; // LabelPrice8
    QLabel *utilityWorkPay() const;      // LabelPrice7
    QLabel *productionPay() const;       // LabelPrice
    QLabel *allPay() const;              // LabelAllPrice
    QPushButton *exitButton() const;     // Button1 "Выход"
    QPushButton *exportButton() const;   // Button2 "Excel"
    QPushButton *refreshButton() const;  // Button5 "Обновить"
    QPushButton *rebuildButton() const;  // Button3 "Перестроить"
    QProgressBar *progress() const;      // PB
    // The dataset the grid shows.
    db::Dataset *lines() const;
    void pickMonth(int month, int year) const;
};

// The shift-time timesheet ("TForm19").
struct ShiftTimesheetPage
{
    explicit ShiftTimesheetPage(QWidget *w) : window(w) {}

    QWidget *window;

    QTabWidget *tabs() const;                 // PageControl1
    widgets::DataGrid *grid(int shift) const; // DBGrid1 ... DBGrid3
    QPushButton *rebuildButton() const;       // Button1 "Перестроить"
    QProgressBar *progress() const;           // PB
    QPushButton *exportButton() const;        // Button2 "Excel"
    QComboBox *monthBox() const;              // ComboBox1
    QComboBox *yearBox() const;               // ComboBox2
    QPushButton *refreshButton() const;       // Button5 "Обновить"
    QPushButton *printButton() const;         // Button6 "Печать"
    QPushButton *exitButton() const;          // Button4 "Выход"
    void pickMonth(int month, int year) const;
};
