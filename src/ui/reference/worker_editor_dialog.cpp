#include "ui/reference/worker_editor_dialog.h"

#include "app/program.h"
#include "db/database.h"
#include "db/dataset.h"
#include "db/worker_store.h"
#include "ui/reference/reference_list.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/lookup_combo_box.h"
#include "ui/widgets/messages.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

namespace {

constexpr int kTextColumn = 254; // characters of fio and s_staffpos_hl

} // namespace

WorkerEditorDialog::WorkerEditorDialog(Program &program, QWidget *parent)
    : reference::ReferenceEditorDialog({}, parent), m_store(program.workerStore)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Работники"));

    const db::WorkerLookups lookups = m_store->makeLookups(this);
    department = lookups.department;
    staffpos = lookups.staffpos;
    roles = lookups.roles;

    Edit1 = widgets::makeEdit(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(320);
    auto makeLookup = [](const QString &name, db::Dataset *table) {
        auto *lookup = new widgets::LookupComboBox;
        lookup->setObjectName(name);
        lookup->setMaxVisibleItems(10);
        lookup->setListSource(table, QStringLiteral("id"), QStringLiteral("s_caption"));
        return lookup;
    };
    LCB_department = makeLookup(QStringLiteral("LCB_department"), department);
    LCB_staffpos = makeLookup(QStringLiteral("LCB_staffpos"), staffpos);
    LCB_roles = makeLookup(QStringLiteral("LCB_roles"), roles);

    QGroupBox *group = widgets::makeGroupBox(QStringLiteral("Данные о работнике"));
    auto *fields = new QFormLayout(group);
    fields->addRow(QStringLiteral("ФИО"), Edit1);
    fields->addRow(QStringLiteral("Подразделение"), LCB_department);
    fields->addRow(QStringLiteral("Должность"), LCB_staffpos);
    fields->addRow(QStringLiteral("Роль"), LCB_roles);

    Button1 = saveButton();
    Button2 = cancelButton();
    setFields(group);

    // The window sees the wheel first, wherever the mouse is over it (a
    // lookup's drop-down list is a window of its own and scrolls as usual).
    for (QWidget *child : findChildren<QWidget *>()) {
        if (!child->isWindow())
            child->installEventFilter(this);
    }

    connect(this, &widgets::Form::activated, this, [this] { Edit1->setFocus(); });
}

void WorkerEditorDialog::reopenLookups()
{
    for (db::Dataset *table : {staffpos, roles, department}) {
        table->close();
        table->open();
    }
}

void WorkerEditorDialog::save()
{
    const QString fio = Edit1->text().trimmed();
    if (fio.isEmpty()) {
        widgets::Messages::error(QStringLiteral("Ошибка"), QStringLiteral("ФИО нужно заполнить!"));
        return;
    }
    // Only the department's shown text is kept; nothing shown stores an empty
    // text, not null.
    const QString shownDepartment =
        LCB_department->currentIndex() < 0 ? QStringLiteral("") : LCB_department->currentText();
    if (!reference::fitsColumn(fio, kTextColumn, QStringLiteral("ФИО")) ||
        !reference::fitsColumn(shownDepartment, kTextColumn, QStringLiteral("Подразделение")))
        return;

    if (Tag == reference::NewEntry)
        m_store->add(fio, shownDepartment);
    else
        m_store->change(person_id, fio, shownDepartment);
    accept();
}

void WorkerEditorDialog::wheelEvent(QWheelEvent *event)
{
    wheelToFocusedLookup(event);
}

bool WorkerEditorDialog::eventFilter(QObject *watched, QEvent *event)
{
    // A lookup under the mouse is not scrolled by the wheel unless it has the
    // focus; the focused one moves wherever the mouse is.
    if (event->type() == QEvent::Wheel && watched->isWidgetType()) {
        wheelToFocusedLookup(static_cast<QWheelEvent *>(event));
        return true;
    }
    return widgets::Form::eventFilter(watched, event);
}

void WorkerEditorDialog::wheelToFocusedLookup(QWheelEvent *event)
{
    event->accept();
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return;
    // A notch is 120; finer wheels still move at least one entry per event.
    const int steps = qMax(1, qAbs(delta) / 120);
    const Qt::Key key = delta < 0 ? Qt::Key_Down : Qt::Key_Up;
    for (widgets::LookupComboBox *lookup : {LCB_roles, LCB_staffpos, LCB_department}) {
        if (!lookup->hasFocus())
            continue;
        for (int i = 0; i < steps; ++i) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(lookup, &press);
        }
    }
}
