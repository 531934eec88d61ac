#include "ui/reference/operation_list_dialog.h"

#include "core/operation_description.h"
#include "core/pricing.h"
#include "db/dataset.h"
#include "db/operation_store.h"
#include "db/recorded_delete.h"
#include "export/sheet_writer.h"
#include "ui/reference/operation_editor_dialog.h"
#include "ui/reference/price_grid_window.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/data_grid.h"
#include "ui/widgets/guard.h"
#include "ui/widgets/messages.h"
#include "ui/widgets/wait_cursor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

OperationListDialog::OperationListDialog(db::OperationStore &store, OperationEditorDialog &editor,
                                         PriceGridWindow &priceGrid, QWidget *parent)
    : reference::ReferenceList(parent), m_store(store), m_editor(editor), m_priceGrid(priceGrid)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Цены (4)"));

    XLS_Rep = m_store.createExportList(this);

    using widgets::column;
    DBGrid1 = new widgets::DataGrid;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    DBGrid1->setColumns({column(QStringLiteral("MARKA"), QStringLiteral("Марка")),
                         column(QStringLiteral("s_caption"), QStringLiteral("Ном. гр. ")),
                         column(QStringLiteral("VID"), QStringLiteral("Опреция")),
                         column(QStringLiteral("cena"), QStringLiteral("Цена (min)"),
                                Qt::AlignRight | Qt::AlignVCenter),
                         column(QStringLiteral("nmn"), QStringLiteral("Вид")),
                         column(QStringLiteral("id"), QString(), left, false),
                         column(QStringLiteral("i_id"), QString(), left, false),
                         column(QStringLiteral("oper_vid"), QString(), left, false),
                         column(QStringLiteral("norma"), QStringLiteral("Нормы (шт.)"),
                                Qt::AlignRight | Qt::AlignVCenter)});
    DBGrid1->setTitlesBold(true);
    DBGrid1->setMinimumSize(760, 460);

    Button1 = widgets::makeButton(QStringLiteral("Button1"), QStringLiteral("Добавить"));
    Button1->setDefault(true);
    Button2 = widgets::makeButton(QStringLiteral("Button2"), QStringLiteral("Изменить"));
    Button3 = widgets::makeButton(QStringLiteral("Button3"), QStringLiteral("Удалить"));
    Button5 = widgets::makeButton(QStringLiteral("Button5"), QStringLiteral("Excel"));
    CheckBox1 = widgets::makeCheckBox(QStringLiteral("CheckBox1"), QStringLiteral("Цены"), true);
    Edit1 = widgets::makeEdit(QStringLiteral("Edit1"));
    Button4 = widgets::makeButton(QStringLiteral("Button4"), QStringLiteral("Выход"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    buttons->addWidget(Button5);
    buttons->addWidget(CheckBox1);
    buttons->addWidget(Edit1, 1);
    buttons->addWidget(Button4);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
    layout->addLayout(buttons);

    // The mark may match anywhere; a text of blanks shows every operation,
    // and only typing reaches the box.
    setUpList(DBGrid1, m_store.operations(), Edit1,
              {QStringLiteral("marka"), reference::SearchMatch::Contains,
               reference::SearchKeys::TypingOnly, true},
              Button1, Button2, Button3);

    using widgets::guard;
    connect(Button1, &QPushButton::clicked, this, guard([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, guard([this] { Button2Click(); }));
    connect(Button3, &QPushButton::clicked, this, guard([this] { Button3Click(); }));
    connect(Button5, &QPushButton::clicked, this, guard([this] { Button5Click(); }));
    connect(DBGrid1, &widgets::DataGrid::rowDoubleClicked, this,
            guard([this] { DBGrid1DblClick(); }));
    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(sizeHint());
}

void OperationListDialog::showForMaintenance()
{
    prepareMaintenance();
    db::Dataset *oper = m_store.operations();
    // Read afresh: a pick leaves the query open, possibly since long ago.
    oper->close();
    oper->open();
    exec();
    oper->close();
}

std::optional<PickedOperation> OperationListDialog::pick(int recordOperationId, bool dayOff,
                                                         int shift)
{
    m_picked.reset();
    m_dayOff = dayOff;
    m_shift = shift;
    db::Dataset *oper = m_store.operations();
    oper->close();
    oper->open();
    // Cleared first: switching the filter off goes back to the first row.
    showEmptySearch();
    if (recordOperationId == 0)
        oper->first();
    else
        oper->locate(QStringLiteral("id"), recordOperationId);
    preparePick(ForRecord);
    exec();
    Button2->setDefault(false);
    // The editor reads the base price of the row it was handed, so the row
    // stays current while the search is dropped.
    const QVariant current = oper->field(QStringLiteral("id"));
    oper->setFiltered(false);
    if (current.isValid())
        oper->locate(QStringLiteral("id"), current);
    return m_picked;
}

bool OperationListDialog::currentIsOrdinary() const
{
    const db::Dataset *oper = m_store.operations();
    return oper->isOpen() && !oper->isEmpty() &&
           !reference::isReserved(oper->integer(QStringLiteral("id")));
}

void OperationListDialog::reopen()
{
    db::Dataset *oper = m_store.operations();
    oper->close();
    oper->open();
}

void OperationListDialog::Button1Click()
{
    const std::optional<int> operation = m_editor.showForNew();
    if (!operation)
        return;
    reopen();
    // The list shows only priced operations: the new one is priced now, or
    // it could never be listed, priced or picked.
    const int priceRows = m_priceGrid.showFor(*operation);
    m_store.operations()->refresh();
    if (priceRows > 0) {
        m_store.operations()->locate(QStringLiteral("id"), *operation);
        return;
    }
    widgets::Messages::error(
        QStringLiteral("Цены"),
        QStringLiteral("Операция записана без цены, поэтому её нет в списке и её нельзя выбрать. "
                       "Чтобы ввести цену, заведите эту операцию ещё раз кнопкой «Добавить»."),
        widgets::Messages::Icon::Information);
}

void OperationListDialog::Button2Click()
{
    if (!currentIsOrdinary())
        return;
    if (Tag == ForRecord) {
        pickCurrent();
        return;
    }
    if (Tag != reference::kMaintenance)
        return;
    const db::Dataset *oper = m_store.operations();
    const db::OperationValues shown{oper->integer(QStringLiteral("i_id")),
                                    oper->integer(QStringLiteral("oper_vid")),
                                    oper->integer(QStringLiteral("NAIMEN"))};
    if (m_editor.showForChange(oper->integer(QStringLiteral("id")), shown,
                               oper->text(QStringLiteral("MARKA")),
                               oper->text(QStringLiteral("VID"))))
        reopen();
}

void OperationListDialog::pickCurrent()
{
    const db::Dataset *oper = m_store.operations();
    PickedOperation picked;
    picked.productId = oper->integer(QStringLiteral("i_id"));
    picked.operationId = oper->integer(QStringLiteral("id"));
    picked.finalPrice = core::finalPrice(oper->number(QStringLiteral("cena")), m_dayOff, m_shift);

    // The mark as it is now, not as the list read it.
    const QString marka = m_store.currentMark(picked.productId);
    picked.description = core::operationDescription(marka, oper->text(QStringLiteral("VID")),
                                                    oper->integer(QStringLiteral("NAIMEN")));
    m_picked = picked;
    accept();
}

void OperationListDialog::Button3Click()
{
    if (!currentIsOrdinary())
        return;
    if (!widgets::Messages::question(QStringLiteral("Удаление"),
                                     QStringLiteral("Удалить операцию?")))
        return;
    const db::OperationStore::Deleted deleted =
        m_store.remove(m_store.operations()->integer(QStringLiteral("id")));
    if (!deleted.deleted) {
        widgets::Messages::error(QStringLiteral("Удаление"),
                                 QStringLiteral("Нельзя удалить операцию: по ней %1 выработки.")
                                     .arg(reference::recordCountText(deleted.records)));
        return;
    }
    reopen();
}

void OperationListDialog::DBGrid1DblClick()
{
    db::Dataset *oper = m_store.operations();
    if (Tag != reference::kMaintenance || !CheckBox1->isChecked()) {
        Button2Click();
        return;
    }
    // Price rows are open to the reserved operations too.
    if (!oper->isOpen() || oper->isEmpty())
        return;
    m_priceGrid.showFor(oper->integer(QStringLiteral("id")));
    // "Сохранить" closes the grid: the lowest prices and counts are read again.
    oper->refresh();
}

void OperationListDialog::Button5Click()
{
    const widgets::WaitCursor wait;
    XLS_Rep->close();
    XLS_Rep->open();
    SheetWriter writer;
    if (!writer.open(QString())) {
        XLS_Rep->close();
        return;
    }
    writer.writePlainCell(1, 1, 1, QStringLiteral("Марка"));
    writer.writePlainCell(1, 2, 1, QStringLiteral("Операция"));
    writer.writePlainCell(1, 3, 1, QStringLiteral("Цена"));
    writer.writePlainCell(1, 4, 1, QStringLiteral("Вид"));
    int row = 2;
    for (XLS_Rep->first(); !XLS_Rep->eof(); XLS_Rep->next(), ++row) {
        // As the field reads untrimmed; the price in the shortest form that
        // reads back as the same number.
        writer.writePlainCell(1, 1, row, XLS_Rep->field(QStringLiteral("MARKA")).toString());
        writer.writePlainCell(1, 2, row, XLS_Rep->field(QStringLiteral("VID")).toString());
        writer.writePlainCell(1, 3, row,
                              QString::number(XLS_Rep->number(QStringLiteral("cena")), 'g', 15));
        writer.writePlainCell(1, 4, row, XLS_Rep->text(QStringLiteral("nmn")));
    }
    writer.setVisible(true);
    XLS_Rep->close();
}
