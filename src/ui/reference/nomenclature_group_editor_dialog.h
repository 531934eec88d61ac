#pragma once

#include "ui/reference/reference_editor_dialog.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class Program;
namespace db {
class NomenclatureGroupStore;
}

// Nomenclature group editor: name and not-in-use mark.
class NomenclatureGroupEditorDialog : public reference::ReferenceEditorDialog
{
    Q_OBJECT

public:
    explicit NomenclatureGroupEditorDialog(Program &program, QWidget *parent = nullptr);

    // Tag: 1 new group, 2 change the list's current group.

    QLineEdit *Edit1;     // "Наименование"
    QCheckBox *CheckBox1; // "Не используется"
    QPushButton *Button1; // "Записать"
    QPushButton *Button6; // "Выход"

private:
    void save() override;

    Program *m_program;
    db::NomenclatureGroupStore *m_store;
};
