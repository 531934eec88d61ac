/*
 * Edits one worker's name and department in a modal dialog built on ReferenceEditorDialog. The
 * constructor takes the lookup tables from the store, lays out the name edit and three lookups,
 * and filters wheel events on every child widget. showForNew() and showForChange() set the mode
 * and Tag, re-read the lookup tables and run the dialog. save() checks the name and the department
 * text against the column size, calls the store's add or change, and accepts only after that. A
 * wheel turn anywhere in the dialog becomes Up or Down presses on whichever lookup has the focus.
 */
#include "ui/reference/worker_editor_dialog.h"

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

WorkerEditorDialog::WorkerEditorDialog(db::WorkerStore &store, QWidget *parent)
    : reference::ReferenceEditorDialog({}, parent), m_store(&store)
{
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QStringLiteral("Работники"));

    const db::WorkerLookups lookups = m_store->makeLookups(this);
    m_departmentTable = lookups.department;
    m_staffposTable = lookups.staffpos;
    m_roleTable = lookups.roles;

    m_nameEdit = widgets::makeEdit(QStringLiteral("Edit1"));
    m_nameEdit->setMinimumWidth(320);
    auto makeLookup = [](const QString &name, db::Dataset *table) {
        auto *lookup = new widgets::LookupComboBox;
        lookup->setObjectName(name);
        lookup->setMaxVisibleItems(10);
        lookup->setListSource(table, QStringLiteral("id"), QStringLiteral("s_caption"));
        return lookup;
    };
    m_departmentLookup = makeLookup(QStringLiteral("LCB_department"), m_departmentTable);
    m_staffposLookup = makeLookup(QStringLiteral("LCB_staffpos"), m_staffposTable);
    m_roleLookup = makeLookup(QStringLiteral("LCB_roles"), m_roleTable);

    QGroupBox *group = widgets::makeGroupBox(QStringLiteral("Данные о работнике"));
    auto *fields = new QFormLayout(group);
    fields->addRow(QStringLiteral("ФИО"), m_nameEdit);
    fields->addRow(QStringLiteral("Подразделение"), m_departmentLookup);
    fields->addRow(QStringLiteral("Должность"), m_staffposLookup);
    fields->addRow(QStringLiteral("Роль"), m_roleLookup);

    // The filters are installed after setFields(), when the fields group and its lookups are
    // already children of the dialog.
    setFields(group);

    // The window sees the wheel first, wherever the mouse is over it (a
    // lookup's drop-down list is a window of its own and scrolls as usual).
    for (QWidget *child : findChildren<QWidget *>()) {
        if (!child->isWindow())
            child->installEventFilter(this);
    }

    // Each activation puts the cursor in the name field.
    connect(this, &widgets::Form::activated, this, [this] { m_nameEdit->setFocus(); });
}

bool WorkerEditorDialog::showForNew()
{
    // m_workerId keeps the id of the last changed worker; save() does not read it in New mode.
    m_nameEdit->clear();
    setWindowTitle(QStringLiteral("Заведение данных нового работника"));
    setMode(Mode::New);
    // The lookups are re-read after the mode is set and before exec(), so rows added since the
    // last showing appear.
    reopenLookups();
    return exec() == QDialog::Accepted;
}

bool WorkerEditorDialog::showForChange(int id, const QString &fio)
{
    setWindowTitle(QStringLiteral("Изменение данных работника"));
    setMode(Mode::Change);
    reopenLookups();
    // m_workerId must be set before exec(), because save() reads it in Change mode.
    m_nameEdit->setText(fio);
    m_workerId = id;
    return exec() == QDialog::Accepted;
}

void WorkerEditorDialog::setMode(Mode mode)
{
    m_mode = mode;
    // The Tag carries the same 1 and 2 as reference::EditorMode's NewEntry and ChangeEntry.
    setTag(int(mode));
}

void WorkerEditorDialog::reopenLookups()
{
    for (db::Dataset *table : {m_staffposTable, m_roleTable, m_departmentTable}) {
        table->close();
        table->open();
    }
}

void WorkerEditorDialog::save()
{
    const QString fio = m_nameEdit->text().trimmed();
    // The check uses the trimmed text, so a name made only of blanks is refused and the dialog
    // stays open after the error.
    if (fio.isEmpty()) {
        widgets::Messages::error(QStringLiteral("Ошибка"), QStringLiteral("ФИО нужно заполнить!"));
        return;
    }
    // Only the department's shown text is kept; nothing shown stores an empty
    // text, not null.
    const QString shownDepartment = m_departmentLookup->currentIndex() < 0
                                        ? QStringLiteral("")
                                        : m_departmentLookup->currentText();
    // Both texts are checked before any write. A refusal shows its own error box and keeps the
    // dialog open.
    if (!reference::fitsColumn(fio, kTextColumn, QStringLiteral("ФИО")) ||
        !reference::fitsColumn(shownDepartment, kTextColumn, QStringLiteral("Подразделение")))
        return;

    // Only the trimmed name and the department's shown text reach the store. If the write throws,
    // accept() is skipped and guard shows the error.
    if (m_mode == Mode::New)
        m_store->add(fio, shownDepartment);
    else
        m_store->change(m_workerId, fio, shownDepartment);
    accept();
}

void WorkerEditorDialog::wheelEvent(QWheelEvent *event)
{
    // A wheel turn over the dialog's own background is handled the same way as one over a child.
    wheelToFocusedLookup(event);
}

bool WorkerEditorDialog::eventFilter(QObject *watched, QEvent *event)
{
    // A lookup under the mouse is not scrolled by the wheel unless it has the
    // focus; the focused one moves wherever the mouse is.
    if (event->type() == QEvent::Wheel && watched->isWidgetType()) {
        // Returning true keeps the child under the mouse from scrolling itself.
        wheelToFocusedLookup(static_cast<QWheelEvent *>(event));
        return true;
    }
    return widgets::Form::eventFilter(watched, event);
}

void WorkerEditorDialog::wheelToFocusedLookup(QWheelEvent *event)
{
    // The event is accepted even when nothing moves, so it never passes on to a parent.
    event->accept();
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return;
    // A notch is 120; finer wheels still move at least one entry per event.
    const int steps = qMax(1, qAbs(delta) / 120);
    // For a delta of -240, steps is 2 and the focused lookup gets two Down presses. A delta of 40
    // still gives one Up press.
    const Qt::Key key = delta < 0 ? Qt::Key_Down : Qt::Key_Up;
    for (widgets::LookupComboBox *lookup : {m_roleLookup, m_staffposLookup, m_departmentLookup}) {
        // Only a lookup with the focus moves. When the name field or a button has the focus, the
        // turn does nothing.
        if (!lookup->hasFocus())
            continue;
        for (int i = 0; i < steps; ++i) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            // sendEvent() delivers the press at once, so the local event is still alive while it
            // is handled.
            QCoreApplication::sendEvent(lookup, &press);
        }
    }
}
