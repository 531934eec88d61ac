#pragma once

#include "ui/reference/reference_editor_dialog.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
namespace db {
class NomenclatureGroupStore;
}

// Nomenclature group editor: name and not-in-use mark.
class NomenclatureGroupEditorDialog : public reference::ReferenceEditorDialog
{
    Q_OBJECT

public:
    explicit NomenclatureGroupEditorDialog(db::NomenclatureGroupStore &store,
                                           QWidget *parent = nullptr);

    // Shows the editor for a new group with an empty name; the mark keeps its
    // last state. True once written.
    bool showForNew();
    // Shows the editor for the group `id` with its name and mark. True once written.
    bool showForChange(int id, const QString &name, bool excluded);

    // Tag: 1 new group, 2 change the list's current group.

    QLineEdit *Edit1;     // "Наименование"
    QCheckBox *CheckBox1; // "Не используется"
    QPushButton *Button1; // "Записать"
    QPushButton *Button6; // "Выход"

private:
    void save() override;

    db::NomenclatureGroupStore *m_store;
    int m_groupId = 0; // the group being changed
};
