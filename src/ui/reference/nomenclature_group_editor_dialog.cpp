#include "ui/reference/nomenclature_group_editor_dialog.h"

#include "db/nomenclature_group_store.h"
#include "ui/reference/reference_list.h"
#include "ui/widgets/controls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

NomenclatureGroupEditorDialog::NomenclatureGroupEditorDialog(db::NomenclatureGroupStore &store,
                                                             QWidget *parent)
    : reference::ReferenceEditorDialog(
          {.cancelName = QStringLiteral("Button6"), .cancelText = QStringLiteral("Выход")}, parent)
    , m_store(&store)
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

bool NomenclatureGroupEditorDialog::showForNew()
{
    Edit1->clear();
    Tag = reference::NewEntry;
    return exec() == QDialog::Accepted;
}

bool NomenclatureGroupEditorDialog::showForChange(int id, const QString &name, bool excluded)
{
    Tag = reference::ChangeEntry;
    Edit1->setText(name);
    CheckBox1->setChecked(excluded);
    m_groupId = id;
    return exec() == QDialog::Accepted;
}

void NomenclatureGroupEditorDialog::save()
{
    const QString name = Edit1->text().trimmed();
    if (!reference::fitsColumn(name, 254, QStringLiteral("Наименование")))
        return;
    if (Tag == reference::NewEntry)
        m_store->add(name, CheckBox1->isChecked());
    else
        m_store->change(m_groupId, name, CheckBox1->isChecked());
    accept();
}
