/*
 * Page objects for the operations list, the operation editor and the price grid. Each accessor
 * looks its control up by object name under the stored window on every call. The editor and grid
 * pages are built on a window the test already holds.
 */
#include "support/pages_operations.h"

#include "db/dataset.h"
#include "support/window_lookup.h"
#include "ui/reference/operation_list_dialog.h"
#include "ui/widgets/data_grid.h"
#include "ui/widgets/editable_grid.h"
#include "ui/widgets/form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

OperationListDialog *operationList()
{
    return findWindow<OperationListDialog>("TForm4");
}

// Looks the list up once, here, and keeps that pointer, so build the page after the list is shown.
OperationListPage::OperationListPage() : ReferenceListPage{operationList()} {}

QPushButton *OperationListPage::exportButton() const
{
    return findControl<QPushButton>(window, "Button5");
}

QCheckBox *OperationListPage::prices() const
{
    return findControl<QCheckBox>(window, "CheckBox1");
}

OperationEditorPage::OperationEditorPage(QWidget *window) : window(window) {}

QLineEdit *OperationEditorPage::mark() const
{
    return findControl<QLineEdit>(window, "Edit1");
}

QPushButton *OperationEditorPage::pickProduct() const
{
    return findControl<QPushButton>(window, "Button3");
}

QLineEdit *OperationEditorPage::kind() const
{
    return findControl<QLineEdit>(window, "Edit2");
}

QPushButton *OperationEditorPage::pickKind() const
{
    return findControl<QPushButton>(window, "Button4");
}

QComboBox *OperationEditorPage::productKind() const
{
    return findControl<QComboBox>(window, "ComboBox1");
}

QPushButton *OperationEditorPage::save() const
{
    return findControl<QPushButton>(window, "Button1");
}

int OperationEditorPage::tag() const
{
    // static_cast does no check, so the window must really be a widgets::Form.
    return static_cast<widgets::Form *>(window)->tag();
}

PriceGridPage::PriceGridPage(QWidget *window) : window(window) {}

widgets::EditableGrid *PriceGridPage::grid() const
{
    return findControl<widgets::EditableGrid>(window, "DBGrid1");
}

QPushButton *PriceGridPage::remove() const
{
    return findControl<QPushButton>(window, "Button2");
}

QPushButton *PriceGridPage::save() const
{
    return findControl<QPushButton>(window, "Button1");
}

bool PriceGridPage::isVisible() const
{
    // Asks the window itself, not a child control.
    return window->isVisible();
}
