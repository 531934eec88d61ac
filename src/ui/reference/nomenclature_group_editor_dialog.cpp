#include "ui/reference/nomenclature_group_editor_dialog.h"

#include "app/program.h"

#include "db/dataset.h"
#include "db/nomenclature_group_store.h"
#include "ui/reference/nomenclature_group_list_dialog.h"
#include "ui/reference/reference_list.h"
#include "ui/widgets/controls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

NomenclatureGroupEditorDialog::NomenclatureGroupEditorDialog(Program &program, QWidget *parent)
    : reference::ReferenceEditorDialog(
          {.cancelName = QStringLiteral("Button6"), .cancelText = QStringLiteral("Выход")}, parent)
    , m_program(&program)
    , m_store(program.nomenclatureGroupStore)
{
    setObjectName(QStringLiteral("Form29"));
    setWindowTitle(QStringLiteral("Ведение групп (29)"));

    Edit1 = widgets::makeEdit(QStringLiteral("Edit1"));
    // Focused when the editor opens; Tab passes over it to the check box and buttons.
    Edit1->setFocusPolicy(Qt::ClickFocus);
    Edit1->setMinimumWidth(340);
    CheckBox1 =
        widgets::makeCheckBox(QStringLiteral("CheckBox1"), QStringLiteral("Не используется"));

    QGroupBox *group = widgets::makeGroupBox(QStringLiteral("Номенклатурная группа"));
    auto *fields = new QGridLayout(group);
    fields->addWidget(widgets::makeLabel(QStringLiteral("Наименование")), 0, 0);
    fields->addWidget(Edit1, 0, 1);
    fields->addWidget(CheckBox1, 1, 1);

    Button1 = saveButton();
    Button6 = cancelButton();
    setFields(group);

    // The name box is out of the tab order, so it takes the focus itself.
    connect(this, &widgets::Form::activated, Edit1, [this] { Edit1->setFocus(); });
}

void NomenclatureGroupEditorDialog::save()
{
    const QString name = Edit1->text().trimmed();
    if (!reference::fitsColumn(name, 254, QStringLiteral("Наименование")))
        return;
    db::Dataset *groups = m_program->Form26->item;
    if (Tag == reference::NewEntry)
        m_store->add(name, CheckBox1->isChecked());
    else
        m_store->change(groups->integer(QStringLiteral("id")), name, CheckBox1->isChecked());
    groups->close();
    groups->open();
    accept();
}
