#include "ui/reference/operation_kind_editor_dialog.h"

#include "app/program.h"
#include "db/database.h"
#include "db/dataset.h"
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
    : reference::ReferenceEditorDialog({}, parent), m_program(&program), m_dm(program.DataModule6)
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

    db::Dataset *kinds = m_dm->Vid_oper;
    const QString duplicate = QStringLiteral("Такая операция уже заведена!");
    QVariantMap check{{QStringLiteral("vid"), name.toUpper()}};
    db::Command write = m_dm->command();
    if (Tag == reference::NewEntry) {
        if (m_dm->CheckCount(QStringLiteral("select count(*) as cnt from accounts_dep.vid_oper "
                                            "where upper(vid)=:vid"),
                             check, duplicate))
            return;
        // The database gives the new kind its id.
        write.setSql(QStringLiteral("insert into accounts_dep.vid_oper(vid) values(:vid)"));
    } else {
        const QVariant id = kinds->field(QStringLiteral("ID"));
        check.insert(QStringLiteral("id"), id);
        if (m_dm->CheckCount(QStringLiteral("select count(*) as cnt from accounts_dep.vid_oper "
                                            "where upper(vid)=:vid and id<>:id"),
                             check, duplicate))
            return;
        write.setSql(QStringLiteral("update accounts_dep.vid_oper set vid=:vid where id=:id"));
        write.setParam(QStringLiteral("id"), id);
    }
    write.setParam(QStringLiteral("vid"), name);
    write.exec();
    kinds->close();
    kinds->open();
    accept();
}
