#pragma once

#include "core/reserved_ids.h"
#include "ui/widgets/form.h"

#include <QList>
#include <QString>

#include <functional>

class QLineEdit;
class QPushButton;

namespace widgets {
class DataGrid;
}
namespace db {
class Dataset;
}

namespace reference {

// How the search box narrows the list.
enum class SearchMatch {
    Prefix,   // "field like 'text%'"
    Contains, // "field like '%text%'"
};

// What the search box does with a key press besides moving the row on Up and Down.
enum class SearchKeys {
    // Only typing reaches the box (characters, Backspace, the clipboard keys);
    // Delete, Home, End and the side arrows do nothing. Enter, Esc and Tab
    // still reach the window's default and cancel buttons.
    TypingOnly,
    // Every other key works in the box as usual.
    AllButUpDown,
};

struct SearchRules
{
    QString field; // the dataset field searched
    SearchMatch match = SearchMatch::Prefix;
    SearchKeys keys = SearchKeys::TypingOnly;
    bool blankIsEmpty = false; // a text of blanks switches the filter off
};

// The filter expression for a search text, or an empty string when the text
// switches the filter off. The text is taken as typed; a quote in it is
// doubled so that it is searched for rather than ending the literal.
QString searchFilter(const SearchRules &rules, const QString &text);

// Where a list's search box sits.
enum class SearchPlace {
    BelowGrid,           // a row of its own between the grid and the buttons
    BeforeExit,          // in the button row, after its free space, before "Выход"
    StretchedBeforeExit, // in the button row, taking its free space, before "Выход"
};

// The object names of a list's buttons and how its controls are laid out. The
// grid is always "DBGrid1", the search box "Edit1" and "Выход" "Button4".
struct ListLayout
{
    QString addName = QStringLiteral("Button1"); // "Добавить"
    QString changeName = QStringLiteral("Button2"); // "Изменить"; "Выбрать" while picking
    QString removeName = QStringLiteral("Button3"); // "Удалить"
    SearchPlace searchPlace = SearchPlace::BeforeExit;
    bool addIsDefault = true; // "Добавить" is the list's own default button
    // The list's own controls, in the button row right after "Удалить".
    QList<QWidget *> afterRemove;
};

// What the list's buttons do, each under widgets::guard; a double click on a
// row does `doubleClick`, or `change` when that is not given. "Выход" closes
// the list.
struct ListActions
{
    std::function<void()> add;
    std::function<void()> change;
    std::function<void()> remove;
    std::function<void()> doubleClick;
};

// A list over reference data: maintenance window from the menu (Tag 0) and a
// picker for other windows (Tag names the caller). Shares the grid, the search
// box with its row moves by arrow keys, the button row and the callers'
// set-up; each list keeps its columns and what it hands back.
//
// A list calls buildList() in its constructor, then sets the grid's columns
// and its own size. (A list may instead build its controls itself and hand
// them to setUpList().)
class ReferenceList : public widgets::Form
{
    Q_OBJECT

public:
    // The dataset the grid shows.
    db::Dataset *listDataset() const { return m_dataset; }

protected:
    explicit ReferenceList(QWidget *parent = nullptr);

    // Makes the grid over `dataset`, the search box and the buttons, lays
    // them out (grid above, button row below, Tab in that order) and sets the
    // list up as setUpList() does.
    void buildList(db::Dataset *dataset, const SearchRules &rules, const ListLayout &layout,
                   const ListActions &actions);
    // The controls buildList() made.
    widgets::DataGrid *grid() const { return m_grid; }
    QLineEdit *searchBox() const { return m_search; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *changeButton() const { return m_change; }
    QPushButton *removeButton() const { return m_remove; }

    // Called once the list's controls exist. `add` and `remove` are the
    // buttons a pick hides, `change` the one it recaptions "Выбрать".
    void setUpList(widgets::DataGrid *grid, db::Dataset *dataset, QLineEdit *search,
                   const SearchRules &rules, QPushButton *add, QPushButton *change,
                   QPushButton *remove);

    // The menu's set-up: Tag 0, "Изменить" (not default), "Добавить" and
    // "Удалить" shown, its own default button back. The search box is
    // left as it is.
    void prepareMaintenance();
    // A caller's set-up for a pick: Tag, "Выбрать" as the visible default
    // button, "Удалить" hidden and "Добавить" hidden unless kept.
    void preparePick(int tag, bool keepAdd = false);
    // Shows the search box empty, with the filter off.
    void showEmptySearch();

    // Current record number of the list (0 when empty).
    int currentRecNo() const;
    // Goes back to a remembered record number if the list still has that many
    // rows; otherwise the current row stays where it is.
    void goBackTo(int recNo);
    // Closes and reopens the dataset, then goes back to that record number
    // (the first row stays current when the list is shorter now).
    void reopenAt(int recNo);

    // Applies the search box's text to the dataset's filter.
    void applySearch(const QString &text);

private:
    widgets::DataGrid *m_grid = nullptr;
    db::Dataset *m_dataset = nullptr;
    QLineEdit *m_search = nullptr;
    SearchRules m_rules;
    QPushButton *m_add = nullptr;
    QPushButton *m_change = nullptr;
    QPushButton *m_remove = nullptr;
    // The list's own default button, the one it has when set up (some lists
    // have none); a pick makes "Выбрать" the default, the menu's showing gives
    // this one back.
    QPushButton *m_ownDefault = nullptr;
};

// The mode (Tag) of a list shown from the menu; a pick sets the caller's own.
constexpr int kMaintenance = 0;

// The mode (Tag) of an editor opened from its list.
enum EditorMode {
    NewEntry = 1,
    ChangeEntry = 2, // the list's current row
};

// The utility-work and average-piece-rate rows of kinds, goods and operations:
// listed, but never changed, picked or deleted from a list.
inline bool isReserved(int id)
{
    return core::isHourWorkId(id);
}

// Refuses a text longer than its column: "«ФИО» не может быть длиннее 254
// символов." in an error box. True when the text fits.
bool fitsColumn(const QString &text, int maxChars, const QString &label);

} // namespace reference
