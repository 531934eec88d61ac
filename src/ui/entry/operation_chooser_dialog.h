#pragma once

#include "db/dataset.h"
#include "ui/widgets/form.h"

class QDate;

class QPushButton;
class Program;
namespace db {
class Database;
}

namespace widgets {
class DataGrid;
}

// Chooser of the day's record a painting operator or crew helper shared in.
class OperationChooserDialog : public widgets::Form
{
    Q_OBJECT

public:
    explicit OperationChooserDialog(Program &program, QWidget *parent = nullptr);

    // The painting window's showing: the records of one shift and date.
    void showForShift(int shift, const QDate &date);
    // The painting operator's showings list the painting kinds' records only.
    void keepPaintingKinds(bool on);

    widgets::DataGrid *DBGrid2;
    QPushButton *Button1; // "Выбрать"
    QPushButton *Button2; // "Выход"

    // Records of one date and shift with hours above 0 (parameters i_smena,
    // d_date); the painting operator mode filters it by operation kind (v_id).
    db::Dataset *painting;

    double Hours = 0.0; // hours typed for the chosen record
    double Rate = 0.0;  // roubles per hour computed for it

    // Inserts the pending row of the chosen record.
    db::Command ins_person;

    // "Выбрать": the hours for the current record, its pending row, and close.
    void Button1Click();

private:
    Program *m_program;
    db::Database *m_dm;
};
