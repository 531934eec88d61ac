#pragma once

#include "platform/form.h"

class QLineEdit;
class QPushButton;
class Program;
class TDataModule6;

namespace platform {
class DataGrid;
class Dataset;
}

// Nomenclature groups list; also picks a group for the utility-work entry.
class TForm26 : public platform::Form
{
    Q_OBJECT

public:
    explicit TForm26(Program *program, QWidget *parent = nullptr);

    // Tag: 0 maintenance, 24 pick for the utility-work entry.

    platform::DataGrid *DBGrid1;
    QPushButton *Button2;   // "Добавить"
    QPushButton *Button3;   // "Изменить"; "Выбрать" while picking
    QPushButton *Button1;   // "Удалить"
    QLineEdit *Edit1;       // search by the beginning of the name
    QPushButton *Button4;   // "Выход"

    // Level-2 classifier items with their not-in-use mark `s_excl`.
    platform::Dataset *item;

    // The list's width; the utility-work pick narrows it while the mark
    // column is hidden.
    static constexpr int kWidth = 585;       // pixels
    static constexpr int kPickWidth = 460;   // pixels

private:
    Program *m_program;
    TDataModule6 *m_dm;
};
