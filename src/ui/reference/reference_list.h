#pragma once

#include "core/reserved_ids.h"
#include "ui/widgets/form.h"

#include <QString>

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

// A list over reference data: maintenance window from the menu (Tag 0) and a
// picker for other windows (Tag names the caller). Shares the search box, the
// row moves by arrow keys and the callers' set-up; each list keeps its own
// buttons and what it hands back.
class ReferenceList : public widgets::Form
{
    Q_OBJECT

public:
    // The dataset the grid shows.
    db::Dataset *listDataset() const { return m_dataset; }

protected:
    explicit ReferenceList(QWidget *parent = nullptr);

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
