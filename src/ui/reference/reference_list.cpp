/*
 * Builds the shared parts of reference lists: a data grid over a dataset, a search box that
 * filters it, and the add, change, remove and exit buttons. buildList() creates and lays out these
 * controls and passes them to setUpList(). setUpList() records the controls, remembers the list's
 * own default button, and wires the search box through SearchKeyFilter and applySearch(). Each
 * change to the search text rebuilds the dataset's filter with searchFilter(). The prepare methods
 * switch the same controls between maintenance from the menu and picking, and currentRecNo(),
 * goBackTo() and reopenAt() keep the current row across a re-read of the dataset.
 */
#include "ui/reference/reference_list.h"

#include "core/filter_expression.h"

#include "db/dataset.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/data_grid.h"
#include "ui/widgets/guard.h"
#include "ui/widgets/messages.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace reference {

// An empty text always turns the filter off, but a text of blanks does so only under blankIsEmpty.
// For the text "Ив", Prefix builds the pattern "Ив%" and Contains builds "%Ив%". With blankIsEmpty
// off, "  " becomes the pattern "  %".
QString searchFilter(const SearchRules &rules, const QString &text)
{
    if (text.isEmpty() || (rules.blankIsEmpty && text.trimmed().isEmpty()))
        return {};
    const QString pattern = rules.match == SearchMatch::Contains
                                ? QStringLiteral("%") + text + QStringLiteral("%")
                                : text + QStringLiteral("%");
    return core::likeFilter(rules.field, pattern);
}

namespace {

// Decides whether a key press edits the search text. Clipboard, undo, redo and select-all are
// checked by key sequence because their event text is not printable. Any other key counts only
// when its first character is printable, so Delete, Home, End and the side arrows do not count.
bool isTyping(const QKeyEvent *event)
{
    if (event->key() == Qt::Key_Backspace)
        return true;
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Copy) ||
        event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Undo) ||
        event->matches(QKeySequence::Redo) || event->matches(QKeySequence::SelectAll))
        return true;
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

// These keys must still reach the window, so that Enter triggers the default button, Escape
// cancels and Tab moves the focus.
bool isDialogKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape ||
           key == Qt::Key_Tab || key == Qt::Key_Backtab;
}

// Up and Down move the list's row from the search box; in TypingOnly mode
// every other key but typing and the dialog keys is dropped.
class SearchKeyFilter : public QObject
{
public:
    // The filter is parented to the search box, so it is deleted with the box; the dataset pointer
    // is not owned.
    SearchKeyFilter(QObject *parent, db::Dataset *dataset, SearchKeys keys)
        : QObject(parent), m_dataset(dataset), m_keys(keys)
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto *key = static_cast<QKeyEvent *>(event);
        // Up and Down are consumed even when the dataset is closed, so the box's own cursor never
        // moves on them.
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            if (m_dataset->isOpen()) {
                if (key->key() == Qt::Key_Up)
                    m_dataset->prior();
                else
                    m_dataset->next();
            }
            return true;
        }
        // Returning false lets the box handle the key. In TypingOnly mode, the final return true
        // drops a key such as Delete.
        if (m_keys == SearchKeys::AllButUpDown || isDialogKey(key->key()) || isTyping(key))
            return false;
        return true;
    }

private:
    db::Dataset *m_dataset;
    SearchKeys m_keys;
};

} // namespace

ReferenceList::ReferenceList(QWidget *parent) : widgets::Form(parent)
{
    // On each activation the search box takes the focus. It does not when the box is hidden, or
    // while m_search is still null before setUpList().
    connect(this, &widgets::Form::activated, this, [this] {
        if (m_search && m_search->isVisible())
            m_search->setFocus();
    });
}

void ReferenceList::buildList(db::Dataset *dataset, const SearchRules &rules,
                              const ListLayout &layout, const ListActions &actions)
{
    auto *grid = new widgets::DataGrid;
    grid->setObjectName(QStringLiteral("DBGrid1"));
    QPushButton *add = widgets::makeButton(layout.addName, QStringLiteral("Добавить"));
    add->setDefault(layout.addIsDefault);
    QPushButton *change = widgets::makeButton(layout.changeName, QStringLiteral("Изменить"));
    QPushButton *remove = widgets::makeButton(layout.removeName, QStringLiteral("Удалить"));
    QLineEdit *search = widgets::makeEdit(QStringLiteral("Edit1"));
    QPushButton *exit = widgets::makeButton(QStringLiteral("Button4"), QStringLiteral("Выход"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(change);
    buttons->addWidget(remove);
    // The list's own widgets follow "Удалить" in the order given.
    for (QWidget *own : layout.afterRemove)
        buttons->addWidget(own);
    // BelowGrid and BeforeExit push "Выход" to the right edge with a stretch. StretchedBeforeExit
    // instead gives that free width to the search box.
    switch (layout.searchPlace) {
        case SearchPlace::BelowGrid:
            buttons->addStretch();
            break;
        case SearchPlace::BeforeExit:
            buttons->addStretch();
            buttons->addWidget(search);
            break;
        case SearchPlace::StretchedBeforeExit:
            buttons->addWidget(search, 1);
            break;
    }
    buttons->addWidget(exit);

    auto *column = new QVBoxLayout(this);
    // The grid takes extra height only with StretchedBeforeExit; otherwise its stretch stays 0.
    column->addWidget(grid, layout.searchPlace == SearchPlace::StretchedBeforeExit ? 1 : 0);
    if (layout.searchPlace == SearchPlace::BelowGrid)
        column->addWidget(search);
    column->addLayout(buttons);

    m_grid = grid;
    // setUpList() runs after the button row is added to the window's layout, which makes the
    // buttons children of the window. Its search for a default button can therefore find
    // "Добавить" when layout.addIsDefault set it.
    setUpList(grid, dataset, search, rules, add, change, remove);

    using widgets::guard;
    connect(add, &QPushButton::clicked, this, guard(actions.add));
    connect(change, &QPushButton::clicked, this, guard(actions.change));
    // When doubleClick is missing, change is used, so a double click on a row does what the change
    // button does.
    connect(grid, &widgets::DataGrid::rowDoubleClicked, this,
            guard(actions.doubleClick ? actions.doubleClick : actions.change));
    connect(remove, &QPushButton::clicked, this, guard(actions.remove));
    // Exit is not wrapped in guard; reject() closes the dialog.
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

void ReferenceList::setUpList(widgets::DataGrid *grid, db::Dataset *dataset, QLineEdit *search,
                              const SearchRules &rules, QPushButton *add, QPushButton *change,
                              QPushButton *remove)
{
    m_dataset = dataset;
    m_search = search;
    m_rules = rules;
    m_add = add;
    m_change = change;
    m_remove = remove;
    // If several buttons are default, the last one found wins. With none, m_ownDefault stays null
    // and prepareMaintenance() restores nothing.
    for (QPushButton *b : findChildren<QPushButton *>()) {
        if (b->isDefault())
            m_ownDefault = b;
    }
    grid->setDataset(dataset);
    search->installEventFilter(new SearchKeyFilter(search, dataset, rules.keys));
    connect(search, &QLineEdit::textChanged, this,
            [this](const QString &text) { applySearch(text); });
}

void ReferenceList::applySearch(const QString &text)
{
    const QString expression = searchFilter(m_rules, text);
    // An empty expression only switches filtering off and leaves the dataset's filter string
    // untouched. A non-empty expression is set before filtering is switched on.
    if (expression.isEmpty()) {
        m_dataset->setFiltered(false);
        return;
    }
    m_dataset->setFilter(expression);
    m_dataset->setFiltered(true);
}

void ReferenceList::prepareMaintenance()
{
    setTag(kMaintenance);
    m_change->setText(QStringLiteral("Изменить"));
    m_change->setDefault(false);
    // This gives back the default that preparePick() moved to "Выбрать".
    if (m_ownDefault)
        m_ownDefault->setDefault(true);
    m_add->setVisible(true);
    m_remove->setVisible(true);
}

void ReferenceList::preparePick(int tag, bool keepAdd)
{
    setTag(tag);
    m_change->setText(QStringLiteral("Выбрать"));
    m_change->setDefault(true);
    m_change->setVisible(true);
    m_remove->setVisible(false);
    // With keepAdd, the add button keeps whatever visibility the last showing left it.
    if (!keepAdd)
        m_add->setVisible(false);
}

void ReferenceList::showEmptySearch()
{
    m_search->setVisible(true);
    // clear() emits textChanged only when the box held text. The explicit setFiltered(false) also
    // covers a box that was already empty.
    m_search->clear();
    m_dataset->setFiltered(false);
}

int ReferenceList::currentRecNo() const
{
    return m_dataset->recNo();
}

void ReferenceList::goBackTo(int recNo)
{
    // Record numbers run from 1 to recordCount(). For a list of 4 rows, goBackTo(5) and
    // goBackTo(0) both leave the current row alone.
    if (recNo > 0 && recNo <= m_dataset->recordCount())
        m_dataset->setRecNo(recNo);
}

void ReferenceList::reopenAt(int recNo)
{
    // Closing and opening re-reads the rows. reopenAt(0) therefore just refreshes and keeps the
    // row the reopen lands on.
    m_dataset->close();
    m_dataset->open();
    goBackTo(recNo);
}

bool fitsColumn(const QString &text, int maxChars, const QString &label)
{
    // toUcs4() counts code points, so a character outside the Basic Multilingual Plane counts once
    // rather than as two UTF-16 units. With maxChars 254, a 255-character text shows the error and
    // returns false.
    if (text.toUcs4().size() <= maxChars)
        return true;
    widgets::Messages::error(
        QStringLiteral("Ошибка"),
        QStringLiteral("«%1» не может быть длиннее %2 символов.").arg(label).arg(maxChars));
    return false;
}

} // namespace reference
