#include "ui/reference/operation_kind_editor_dialog.h"

#include "app/program.h"
#include "db/dataset.h"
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

OperationKindEditorDialog::OperationKindEditorDialog(Program &program, QWidget *parent)
    : reference::ReferenceEditorDialog({}, parent), m_store(program.operationKindStore)
{
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(QStringLiteral("Вид операции (9)"));

    Edit1 = widgets::makeEdit(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(300);
    QGroupBox *group = widgets::makeGroupBox(QStringLiteral("Вид операции"));
    auto *fields = new QFormLayout(group);
    fields->addRow(QStringLiteral("Операция"), Edit1);

    Button1 = saveButton();
    Button2 = cancelButton();
    setFields(group);

    connect(this, &widgets::Form::activated, Edit1, [this] { Edit1->setFocus(); });
}

void OperationKindEditorDialog::save()
{
    const QString name = Edit1->text().trimmed();
    if (name.isEmpty()) {
        widgets::Messages::error(QStringLiteral("Ошибка"),
                                 QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    if (!reference::fitsColumn(name, kKindNameChars, QStringLiteral("Операция")))
        return;

    db::Dataset *kinds = m_store->kinds();
    const db::KindWrite written = Tag == reference::NewEntry
                                      ? m_store->add(name)
                                      : m_store->rename(kinds->integer(QStringLiteral("ID")), name);
    if (written == db::KindWrite::Duplicate) {
        widgets::Messages::error(QStringLiteral("Ошибка"),
                                 QStringLiteral("Такая операция уже заведена!"));
        return;
    }
    kinds->close();
    kinds->open();
    accept();
}
