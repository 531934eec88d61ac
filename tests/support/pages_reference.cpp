/*
 * Finds the worker, operation kind and nomenclature group windows and the hours dialog among the
 * top-level windows by object name, anew on each call. It also reads a reference list's tag
 * through widgets::Form.
 */
#include "support/pages_reference.h"

#include "ui/widgets/form.h"

#include "ui/reference/hours_dialog.h"
#include "ui/reference/nomenclature_group_editor_dialog.h"
#include "ui/reference/nomenclature_group_list_dialog.h"
#include "ui/reference/operation_kind_editor_dialog.h"
#include "ui/reference/operation_kind_list_dialog.h"
#include "ui/reference/worker_editor_dialog.h"
#include "ui/reference/worker_list_dialog.h"

WorkerListDialog *workerList()
{
    return findWindow<WorkerListDialog>("TForm5");
}

WorkerEditorDialog *workerEditor()
{
    return findWindow<WorkerEditorDialog>("TForm2");
}

OperationKindListDialog *operationKindList()
{
    return findWindow<OperationKindListDialog>("TForm8");
}

OperationKindEditorDialog *operationKindEditor()
{
    return findWindow<OperationKindEditorDialog>("TForm9");
}

NomenclatureGroupListDialog *nomenclatureGroupList()
{
    return findWindow<NomenclatureGroupListDialog>("TForm26");
}

NomenclatureGroupEditorDialog *nomenclatureGroupEditor()
{
    return findWindow<NomenclatureGroupEditorDialog>("TForm29");
}

HoursDialog *hoursDialog()
{
    return findWindow<HoursDialog>("TForm132");
}

int ReferenceListPage::tag() const
{
    // The window must really be a widgets::Form, because static_cast does not check. The const
    // cast keeps the page's const pointer.
    return static_cast<const widgets::Form *>(window)->tag();
}
