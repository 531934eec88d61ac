#pragma once

#include "ui/reference/reference_editor_dialog.h"

class QCheckBox;
class QLineEdit;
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

private:
    // Tag while shown: 1 new group, 2 change the group m_groupId.
    enum class Mode { New = 1, Change = 2 };

    void setMode(Mode mode);
    void save() override;

    db::NomenclatureGroupStore *m_store;
    Mode m_mode = Mode::New;
    int m_groupId = 0;

    QLineEdit *m_nameEdit;         // "Наименование"
    QCheckBox *m_notInUseCheckBox; // "Не используется"
};
