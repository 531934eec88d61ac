#include "ui/reference/product_list_dialog.h"

#include "app/program.h"
#include "core/decimal.h"
#include "db/database.h"
#include "db/dataset.h"
#include "ui/reference/product_editor_dialog.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/data_grid.h"
#include "ui/widgets/guard.h"
#include "ui/widgets/lookup_combo_box.h"
#include "ui/widgets/messages.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A stored amount as the editor shows it: "12.500000" -> "12.5", "3.000000" -> "3".
QString amountText(const QString &stored)
{
    return core::withoutTrailingZeros(stored.trimmed());
}

} // namespace

ProductListDialog::ProductListDialog(Program &program, QWidget *parent)
    : reference::ReferenceList(parent), m_program(&program), m_dm(program.DataModule6)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Изделия (3)"));

    Izdel_Smena = m_dm->dataset(QStringLiteral("Izdel_Smena"), this);
    Izdel_Smena->setSql(
        QStringLiteral("select count(*) as cnt from accounts_dep.smena s "
                       "where s.i_id =:id_ii and s.\"data\">=:dt"));
    ii_oper = m_dm->dataset(QStringLiteral("ii_oper"), this);
    ii_oper->setSql(
        QStringLiteral("select count(*) as cnt from accounts_dep.oper o where o.i_id =:id_ii"));

    DBGrid1 = new widgets::DataGrid;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    models::GridColumn boxes = widgets::column(QStringLiteral("massa"), QStringLiteral("Коробки"));
    // The amount as typed (12.5), not padded to the column's six decimals.
    boxes.displayFormat = QStringLiteral("#0.######");
    DBGrid1->setColumns(
        {widgets::column(QStringLiteral("marka"), QStringLiteral("Марка изделия")),
         widgets::column(QStringLiteral("nom"), QStringLiteral("Номенклатурная группа")), boxes});
    DBGrid1->setMinimumSize(600, 420);

    Edit1 = widgets::makeEdit(QStringLiteral("Edit1"));
    Button1 = widgets::makeButton(QStringLiteral("Button1"), QStringLiteral("Добавить"));
    Button1->setDefault(true);
    Button2 = widgets::makeButton(QStringLiteral("Button2"), QStringLiteral("Изменить"));
    Button3 = widgets::makeButton(QStringLiteral("Button3"), QStringLiteral("Удалить"));
    Button4 = widgets::makeButton(QStringLiteral("Button4"), QStringLiteral("Выход"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    buttons->addStretch();
    buttons->addWidget(Button4);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
    layout->addWidget(Edit1);
    layout->addLayout(buttons);

    // Marks are searched by their beginning; only Up and Down leave the box,
    // every other key edits the search text as usual.
    setUpList(DBGrid1, m_dm->Izdel, Edit1,
              {QStringLiteral("marka"), reference::SearchMatch::Prefix,
               reference::SearchKeys::AllButUpDown},
              Button1, Button2, Button3);

    using widgets::guard;
    connect(Button1, &QPushButton::clicked, this, guard([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, guard([this] { Button2Click(); }));
    connect(DBGrid1, &widgets::DataGrid::rowDoubleClicked, this, guard([this] { Button2Click(); }));
    connect(Button3, &QPushButton::clicked, this, guard([this] { Button3Click(); }));
    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(sizeHint());
}

void ProductListDialog::showForMaintenance()
{
    prepareMaintenance();
    m_dm->Izdel->open();
    exec();
    m_dm->Izdel->close();
}

std::optional<PickedProduct> ProductListDialog::pick()
{
    m_picked.reset();
    preparePick(ForOperation);
    m_dm->Izdel->open();
    showEmptySearch();
    exec();
    Button2->setDefault(false);
    Edit1->setVisible(false);
    // The box is hidden from now on, so its search must not go on narrowing
    // the list the menu shows next.
    m_dm->Izdel->setFiltered(false);
    m_dm->Izdel->close();
    return m_picked;
}

bool ProductListDialog::currentIsReserved() const
{
    return reference::isReserved(m_dm->Izdel->integer(QStringLiteral("id")));
}

QDate ProductListDialog::recordsSince(const QDate &today)
{
    const int previousMonth = today.month() == 1 ? 12 : today.month() - 1;
    return QDate(2000, previousMonth, 1);
}

qint64 ProductListDialog::countFor(db::Dataset *query, const QVariant &productId)
{
    query->close();
    query->setParam(QStringLiteral("id_ii"), productId);
    query->open();
    const qint64 count = query->field(QStringLiteral("cnt")).toLongLong();
    query->close();
    return count;
}

void ProductListDialog::Button1Click()
{
    const int rec = currentRecNo();
    ProductEditorDialog *editor = m_program->Form7;
    editor->Edit1->clear();
    editor->Edit2->clear();
    editor->setWindowTitle(QStringLiteral("Заведение нового изделия (7)"));
    editor->Tag = reference::NewEntry;
    editor->item->open();
    editor->exec();
    editor->item->close();
    goBackTo(rec);
}

void ProductListDialog::Button2Click()
{
    db::Dataset *izdel = m_dm->Izdel;
    if (izdel->isEmpty() || currentIsReserved())
        return;
    const int rec = currentRecNo();
    ProductEditorDialog *editor = m_program->Form7;
    if (Tag == reference::kMaintenance) {
        editor->setWindowTitle(QStringLiteral("Изменение данных изделия (7)"));
        editor->Tag = reference::ChangeEntry;
        editor->Edit1->setText(izdel->text(QStringLiteral("marka")));
        editor->Edit2->setText(amountText(izdel->text(QStringLiteral("massa"))));
        editor->item->open();
        editor->cb_item->setKeyValue(izdel->field(QStringLiteral("id_class_item")));
        editor->exec();
    } else if (Tag == ForOperation) {
        m_picked = PickedProduct{izdel->integer(QStringLiteral("id")),
                                 izdel->text(QStringLiteral("marka"))};
        accept();
    }
    editor->item->close();
    goBackTo(rec);
}

void ProductListDialog::Button3Click()
{
    db::Dataset *izdel = m_dm->Izdel;
    if (izdel->isEmpty() || currentIsReserved())
        return;
    const QVariant id = izdel->field(QStringLiteral("id"));

    Izdel_Smena->setParam(QStringLiteral("dt"), recordsSince(QDate::currentDate()));
    const qint64 records = countFor(Izdel_Smena, id);
    const qint64 operations = countFor(ii_oper, id);

    const QString title = QStringLiteral("Удаление");
    if (operations > 0 &&
        widgets::Messages::question(
            title, QStringLiteral("По изделию есть расценки они будут удалены!!!"))) {
        db::Command deleteOperations =
            m_dm->command(QStringLiteral("delete from accounts_dep.oper o where o.i_id =:id"));
        deleteOperations.setParam(QStringLiteral("id"), id);
        deleteOperations.exec();
    }

    const QString question = records > 0
                                 ? QStringLiteral(
                                       "По изделию есть операции в текущем, предыдущем месяцах и "
                                       "ранее, они будут удалены. Удалить изделие? ")
                                 : QStringLiteral("Удалить изделие? ");
    if (widgets::Messages::question(title, question)) {
        // The records and the good go together or not at all.
        db::Transaction transaction(m_dm->ADO_DB);
        if (records > 0) {
            db::Command deleteRecords =
                m_dm->command(QStringLiteral("delete from accounts_dep.smena s where s.i_id =:id"));
            deleteRecords.setParam(QStringLiteral("id"), id);
            deleteRecords.exec();
        }
        db::Command deleteGood =
            m_dm->command(QStringLiteral("delete from cmn_gds_and_srv.gds_and_srv  where id=:id"));
        deleteGood.setParam(QStringLiteral("id"), id);
        deleteGood.exec();
        transaction.commit();
    }

    izdel->close();
    izdel->open();
}
