/*
 * Builds the editor for one production position. It holds a group with worker and operation
 * pickers and the record's figures, a helper-worker grid with its own buttons, and write, new and
 * exit buttons. The person dataset lists the helper workers stored in person_temp for the shift
 * bound as s_id. showForNew blanks the fields for a new record. showForRecord fills them from a
 * dataset's current record in the given mode and recomputes the final price and the sum. Both end
 * in exec(), so they return only when the dialog closes.
 */
#include "app/data_module.h"
#include "app/program.h"
#include "entry/record_editor.h"

#include "app/data_module.h"
#include "platform/controls.h"
#include "platform/rounding.h"
#include "platform/data_grid.h"
#include "platform/dataset.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm11::TForm11(Program &program, QWidget *parent)
    : platform::Form(parent)
    , m_program(&program)
    , m_dm(program.DataModule6)
{
    setObjectName(QStringLiteral("Form11"));
    setWindowTitle(QStringLiteral("Заведение новой позиции (11)"));

    person = m_dm->dataset(QStringLiteral("person"), this);
    // Each helper line carries its person_temp id as pt_id, its hours, and f_count as hours times
    // the stored f_count, followed by every person column, including fio and s_staffpos_hl shown
    // by the grid.
    person->setSql(QStringLiteral(
        "select pt.id as pt_id, pt.f_time, pt.f_time*pt.f_count as f_count,  p.* "
        "from accounts_dep.person p, accounts_dep.person_temp pt "
        "where p.id=pt.id_person and pt.id_smena =:s_id"));

    // The entry group: worker and operation, then the figures of the record.
    Edit1 = platform::makeReadOnlyEdit(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(240);
    Button3 = platform::makePickerButton(QStringLiteral("Button3"));
    Edit2 = platform::makeReadOnlyEdit(QStringLiteral("Edit2"));
    Edit2->setMinimumWidth(340);
    Button4 = platform::makePickerButton(QStringLiteral("Button4"));

    Edit3 = platform::makeDigitsEdit(QStringLiteral("Edit3"));
    Edit6 = platform::makeDigitsEdit(QStringLiteral("Edit6"), QStringLiteral("0"));
    Edit5 = platform::makeDigitsEdit(QStringLiteral("Edit5"));
    Label6 = platform::makeLabel(QStringLiteral("Цвет"));
    Label6->setObjectName(QStringLiteral("Label6"));
    // Label6 is kept as a member, unlike the other labels, because showForRecord enables and
    // disables it together with the colour box it is the buddy of.
    Label6->setBuddy(Edit5);
    DTimeP = platform::makeDatePicker(QStringLiteral("DTimeP"));
    Edit4 = platform::makeDigitsEdit(QStringLiteral("Edit4"), QStringLiteral("0"));
    Edit8 = platform::makeReadOnlyEdit(QStringLiteral("Edit8"));
    Edit7 = platform::makeReadOnlyEdit(QStringLiteral("Edit7"));
    Edit9 = platform::makeReadOnlyEdit(QStringLiteral("Edit9"));

    GroupBox1 = platform::makeGroupBox(QStringLiteral("Закрыто мастером"), true);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *entry = new QVBoxLayout(GroupBox1);
    auto *first = new QHBoxLayout;
    first->addWidget(platform::makeLabel(QStringLiteral("ФИО")));
    first->addWidget(Edit1, 2);
    first->addWidget(Button3);
    first->addSpacing(12);
    first->addWidget(platform::makeLabel(QStringLiteral("Операция")));
    first->addWidget(Edit2, 3);
    first->addWidget(Button4);
    entry->addLayout(first);

    auto *second = new QGridLayout;
    int position = 0;
    // addField puts each label in row 0 and its field in row 1 of the same column, then advances
    // the column counter captured by reference; the eight calls below fill columns 0 to 7.
    auto addField = [second, &position](QWidget *label, QWidget *field) {
        second->addWidget(label, 0, position);
        second->addWidget(field, 1, position);
        ++position;
    };
    addField(platform::makeLabel(QStringLiteral("Кол-во")), Edit3);
    addField(platform::makeLabel(QStringLiteral("Время")), Edit6);
    addField(Label6, Edit5);
    addField(platform::makeLabel(QStringLiteral("Дата")), DTimeP);
    addField(platform::makeLabel(QStringLiteral("Брак")), Edit4);
    addField(platform::makeLabel(QStringLiteral("Цена база")), Edit8);
    addField(platform::makeLabel(QStringLiteral("Цена итог")), Edit7);
    addField(platform::makeLabel(QStringLiteral("Сумма")), Edit9);
    entry->addLayout(second);

    // The helper workers panel starts disabled; a written record enables it.
    DBGrid1 = new platform::DataGrid;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns(
        {platform::column(QStringLiteral("fio"), QStringLiteral("ФИО")),
         platform::column(QStringLiteral("s_staffpos_hl"), QStringLiteral("Должность")),
         platform::column(QStringLiteral("f_time"), QStringLiteral("Время (ч.)"),
                          Qt::AlignRight | Qt::AlignVCenter),
         platform::column(QStringLiteral("f_count"), QStringLiteral("Сумма (р.)"),
                          Qt::AlignRight | Qt::AlignVCenter)});
    DBGrid1->setTitlesBold(true);
    DBGrid1->setDataset(person);
    DBGrid1->setMinimumHeight(180);
    DBGrid1->setEnabled(false);

    CheckBox1 = platform::makeCheckBox(QStringLiteral("CheckBox1"),
                                       QStringLiteral("Подсобные рабочие"), true);
    Button5 = platform::makeButton(QStringLiteral("Button5"), QStringLiteral("Добавить"));
    Button7 = platform::makeButton(QStringLiteral("Button7"), QStringLiteral("Удалить"));
    Button6 = platform::makeButton(QStringLiteral("Button6"), QStringLiteral("Сохранить"));
    CheckBox1->setEnabled(false);
    Button5->setEnabled(false);
    Button7->setEnabled(false);
    Button6->setEnabled(false);

    auto *panel = new QVBoxLayout;
    panel->addWidget(CheckBox1);
    panel->addWidget(Button5);
    panel->addWidget(Button7);
    panel->addWidget(Button6);
    panel->addStretch();
    auto *helpers = new QHBoxLayout;
    helpers->addWidget(DBGrid1, 1);
    helpers->addLayout(panel);

    Button1 = platform::makeButton(QStringLiteral("Button1"), QStringLiteral("Запись"));
    Button1->setDefault(true);
    Button8 = platform::makeButton(QStringLiteral("Button8"), QStringLiteral("Новый"));
    Button2 = platform::makeButton(QStringLiteral("Button2"), QStringLiteral("Выход"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button8);
    buttons->addStretch();
    buttons->addWidget(Button2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(helpers);
    layout->addLayout(buttons);

    // The tab order runs quantity, time, colour, date, defect, the same left-to-right order as
    // their columns.
    setTabOrder(Edit3, Edit6);
    setTabOrder(Edit6, Edit5);
    setTabOrder(Edit5, DTimeP);
    setTabOrder(DTimeP, Edit4);

    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(sizeHint());
}

void TForm11::showForNew(const QDate &date)
{
    DTimeP->setDate(date);
    for (QLineEdit *e : {Edit1, Edit2, Edit3, Edit5})
        e->clear();
    // Defect and time restart at "0", while quantity and colour are left empty.
    Edit4->setText(QStringLiteral("0"));
    Edit6->setText(QStringLiteral("0"));
    // Closing person empties the helper grid of any earlier record's lines.
    person->close();
    setWindowTitle(QStringLiteral("Заведение новой позиции (11)"));
    Tag = NewRecord;
    // A new record starts with Tag NewRecord and RecordId 0.
    RecordId = 0;
    exec();
}

void TForm11::showForRecord(const platform::Dataset &record, Mode mode)
{
    setWindowTitle(QStringLiteral("Изменение данных о позиции (11)"));
    Tag = mode;
    // Edit7 shows FinalPrice rounded half-even to four places, and Edit9 shows kol_vo times it
    // rounded the same way: cena 12.34567 and kol_vo 3 give 12.3457 and 37.0370, before
    // plainNumber formats them.
    FinalPrice = record.number(QStringLiteral("cena"));
    const double quantity = record.number(QStringLiteral("kol_vo"));
    Edit7->setText(platform::plainNumber(platform::roundHalfEven(FinalPrice, 4)));
    Edit9->setText(platform::plainNumber(platform::roundHalfEven(quantity * FinalPrice, 4)));
    DTimeP->setDate(record.field(QStringLiteral("data")).toDate());
    Edit1->setText(record.text(QStringLiteral("fio")));
    const QString kind = record.text(QStringLiteral("vid"));
    // The operation text is composed by operationDescription from the mark, the kind and naimen
    // read as an integer.
    Edit2->setText(operationDescription(record.text(QStringLiteral("marka")), kind,
                                        record.integer(QStringLiteral("naimen"))));
    Edit3->setText(record.text(QStringLiteral("kol_vo")));
    Edit4->setText(record.text(QStringLiteral("brak")));
    WorkerId = record.integer(QStringLiteral("w_id"));
    ProductId = record.integer(QStringLiteral("i_id"));
    OperationId = record.integer(QStringLiteral("o_id"));
    Edit6->setText(QString::number(record.integer(QStringLiteral("time"))));
    // Colour applies only when the upper-cased kind contains "КРАСКА": a kind "покраска" becomes
    // "ПОКРАСКА" and matches, which fills and enables the colour box and its label. For any other
    // kind the colour is cleared and both are disabled.
    const bool painting = kind.toUpper().contains(QStringLiteral("КРАСКА"));
    if (painting)
        Edit5->setText(record.text(QStringLiteral("color")));
    else
        Edit5->clear();
    Edit5->setEnabled(painting);
    Label6->setEnabled(painting);
    exec();
    // Once the dialog has closed, a copy drops Tag back to NoMode; any other mode keeps the Tag it
    // was given.
    if (mode == CopyRecord)
        Tag = NoMode;
}
