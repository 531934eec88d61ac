/*
 * Edits one nomenclature group's name and not-in-use mark and writes them through the group store.
 * showForNew and showForChange set the mode, which is also published as the window's tag. They
 * fill the boxes and run the dialog modally. The base editor calls save, which checks the trimmed
 * name, then adds the group or changes the group held in m_groupId, and closes with OK only after
 * writing. The mode and id are shared between the show methods and save, so a show method must set
 * them before exec.
 */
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
    setObjectName(QStringLiteral("TForm29"));
    setWindowTitle(QStringLiteral("Ведение групп (29)"));

    m_nameEdit = widgets::makeEdit(QStringLiteral("Edit1"));
    // Focused when the editor opens; Tab passes over it to the check box and buttons.
    m_nameEdit->setFocusPolicy(Qt::ClickFocus);
    m_nameEdit->setMinimumWidth(340);
    m_notInUseCheckBox =
        widgets::makeCheckBox(QStringLiteral("CheckBox1"), QStringLiteral("Не используется"));

    QGroupBox *group = widgets::makeGroupBox(QStringLiteral("Номенклатурная группа"));
    auto *fields = new QGridLayout(group);
    fields->addWidget(widgets::makeLabel(QStringLiteral("Наименование")), 0, 0);
    fields->addWidget(m_nameEdit, 0, 1);
    fields->addWidget(m_notInUseCheckBox, 1, 1);

    setFields(group);

    // The name box is out of the tab order, so it takes the focus itself.
    connect(this, &widgets::Form::activated, m_nameEdit, [this] { m_nameEdit->setFocus(); });
}

bool NomenclatureGroupEditorDialog::showForNew()
{
    m_nameEdit->clear();
    setMode(Mode::New);
    return exec() == QDialog::Accepted;
}

bool NomenclatureGroupEditorDialog::showForChange(int id, const QString &name, bool excluded)
{
    setMode(Mode::Change);
    m_nameEdit->setText(name);
    m_notInUseCheckBox->setChecked(excluded);
    // Kept for save, which writes this id when the mode is Change; showForNew leaves it as it was,
    // since the New branch does not read it.
    m_groupId = id;
    return exec() == QDialog::Accepted;
}

void NomenclatureGroupEditorDialog::setMode(Mode mode)
{
    m_mode = mode;
    setTag(int(mode));
}

void NomenclatureGroupEditorDialog::save()
{
    const QString name = m_nameEdit->text().trimmed();
    // When fitsColumn refuses the trimmed name, the dialog stays open with the text as typed. An
    // empty name is not refused here.
    if (!reference::fitsColumn(name, 254, QStringLiteral("Наименование")))
        return;
    // The mode set by the last show method picks add or change; the mark is written as currently
    // ticked in both cases.
    if (m_mode == Mode::New)
        m_store->add(name, m_notInUseCheckBox->isChecked());
    else
        m_store->change(m_groupId, name, m_notInUseCheckBox->isChecked());
    // Accepting only after the write makes exec return Accepted, so the show method reports true.
    accept();
}
