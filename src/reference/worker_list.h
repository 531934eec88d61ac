#pragma once

#include "reference/reference_list.h"

class QLineEdit;
class QPushButton;
class Program;
class TDataModule6;

namespace platform {
class DataGrid;
}

// Worker list; also picks a worker for the entry windows.
class TForm5 : public reference::ReferenceList
{
    Q_OBJECT

public:
    explicit TForm5(Program &program, QWidget *parent = nullptr);

    // Tag: reference::kMaintenance, or the caller of a pick.
    enum Pick {
        ForRecord = 1,    // the record editor's worker
        ForHelper = 11,   // a helper worker of a record, with the hours
        ForHourWork = 24, // the utility-work entry
        ForShare = 33,    // the painting operator or crew helper
    };

    // The menu's showing: add, change and delete workers; the search box keeps
    // its text and filter from the last showing.
    void showForMaintenance();
    // A caller's showing for a pick: "Выбрать" as the default button, an empty
    // search box. The helper-worker pick leaves "Добавить" as the last showing
    // left it.
    void showAsPicker(Pick pick);

    platform::DataGrid *DBGrid1;
    QPushButton *Button1; // "Добавить"
    QPushButton *Button2; // "Изменить"; "Выбрать" while picking
    QPushButton *Button3; // "Удалить"
    QLineEdit *Edit1;     // search by the beginning of the name
    QPushButton *Button4; // "Выход"

    // 1 when the last "Изменить"/"Выбрать" ended with a pick that closes the list.
    int picked = 0;

    void Button1Click();
    void Button2Click();
    void Button3Click();

private:
    // The mode-0 change of the current worker in the editor.
    void changeCurrent();
    // Asks the helper's hours; true when they were given and handed back.
    bool pickHelper();

    Program *m_program;
    TDataModule6 *m_dm;
};
