/*
 * Edits one operation kind's name and writes it through the operation kind store. showForNew and
 * showForChange set the title, the mode (also the window's tag) and the name, and run the dialog
 * modally. save trims the name, refuses it when empty or longer than the column, adds or renames
 * it, and stays open when the store reports a duplicate. The mode and m_kindId set by the show
 * method decide what save writes.
 */
#include "ui/reference/operation_kind_editor_dialog.h"

#include "db/operation_kind_store.h"
#include "ui/reference/reference_list.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/messages.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>

namespace {

// accounts_dep.vid_oper.vid is varchar(128).
constexpr int kKindNameChars = 128;

} // namespace

OperationKindEditorDialog::OperationKindEditorDialog(db::OperationKindStore &store, QWidget *parent)
    : reference::ReferenceEditorDialog({}, parent), m_store(&store)
{
    setObjectName(QStringLiteral("TForm9"));
    setWindowTitle(QStringLiteral("Вид операции (9)"));

    m_nameEdit = widgets::makeEdit(QStringLiteral("Edit1"));
    m_nameEdit->setMinimumWidth(300);
    QGroupBox *group = widgets::makeGroupBox(QStringLiteral("Вид операции"));
    auto *fields = new QFormLayout(group);
    fields->addRow(QStringLiteral("Операция"), m_nameEdit);

    setFields(group);

    // The name box takes the focus each time the dialog is activated.
    connect(this, &widgets::Form::activated, m_nameEdit, [this] { m_nameEdit->setFocus(); });
}

bool OperationKindEditorDialog::showForNew()
{
    m_nameEdit->clear();
    setWindowTitle(QStringLiteral("Заведение нового вида операций"));
    setMode(Mode::New);
    return exec() == QDialog::Accepted;
}

bool OperationKindEditorDialog::showForChange(int id, const QString &name)
{
    setWindowTitle(QStringLiteral("Изменение данных вида операции"));
    setMode(Mode::Change);
    m_nameEdit->setText(name);
    // Kept for save, which renames this id in Change mode.
    m_kindId = id;
    return exec() == QDialog::Accepted;
}

void OperationKindEditorDialog::setMode(Mode mode)
{
    m_mode = mode;
    setTag(int(mode));
}

void OperationKindEditorDialog::save()
{
    const QString name = m_nameEdit->text().trimmed();
    // A name of blanks only is empty after trimming and is refused like an empty one.
    if (name.isEmpty()) {
        widgets::Messages::error(QStringLiteral("Ошибка"),
                                 QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    if (!reference::fitsColumn(name, kKindNameChars, QStringLiteral("Операция")))
        return;

    // New adds a kind and Change renames m_kindId; both report a duplicate the same way.
    const db::KindWrite written =
        m_mode == Mode::New ? m_store->add(name) : m_store->rename(m_kindId, name);
    if (written == db::KindWrite::Duplicate) {
        widgets::Messages::error(QStringLiteral("Ошибка"),
                                 QStringLiteral("Такая операция уже заведена!"));
        return;
    }
    accept();
}
