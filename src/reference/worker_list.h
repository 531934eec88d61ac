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

    // Tag: 0 maintenance; picks: 1 record editor, 11 helper worker, 24 utility work,
    // 33 painting operator.

    // The menu's showing: add, change and delete workers; the search box keeps
    // its text and filter from the last showing.
    void showForMaintenance();
    // A caller's showing for a pick, `tag` one of 1, 11, 24, 33: "Выбрать" as
    // the default button, an empty search box. The helper-worker pick (11)
    // leaves "Добавить" as the last showing left it.
    void showAsPicker(int tag);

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
