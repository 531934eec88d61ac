/*
 * Fills a non-editable combo box from a dataset, one item per record, with the trimmed list field
 * as text and the key field as item data, and refills it whenever the dataset resets. The chosen
 * key lives apart from the items in m_key: a user's choice sets it and emits keyChosen,
 * setKeyValue sets it silently. After every refill or set, the box selects the first item with the
 * same key, or none.
 */
#include "ui/widgets/lookup_combo_box.h"

#include "db/dataset.h"

#include <QSignalBlocker>

namespace widgets {

namespace {

// Keys come back from the driver as numbers or as text depending on the
// column type, so they are compared by their text.
bool sameKey(const QVariant &a, const QVariant &b)
{
    // A missing or null key never matches, so an unset key leaves no item selected even if some
    // item's key is empty too.
    if (!a.isValid() || a.isNull() || !b.isValid() || b.isNull())
        return false;
    return a.toString().trimmed() == b.toString().trimmed();
}

} // namespace

LookupComboBox::LookupComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    connect(this, &QComboBox::activated, this, [this](int index) {
        m_key = itemData(index);
        emit keyChosen(m_key);
    });
}

void LookupComboBox::setListSource(db::Dataset *dataset, const QString &keyField,
                                   const QString &listField)
{
    disconnect(m_resetConnection);
    m_dataset = dataset;
    m_keyField = keyField;
    m_listField = listField;
    if (dataset)
        m_resetConnection = connect(dataset, &db::Dataset::reset, this, [this] { reload(); });
    reload();
}

db::Dataset *LookupComboBox::listSource() const
{
    return m_dataset;
}

void LookupComboBox::setKeyValue(const QVariant &key)
{
    m_key = key;
    showKey();
}

void LookupComboBox::reload()
{
    const QSignalBlocker blocker(this);
    clear();
    if (m_dataset && m_dataset->isOpen()) {
        for (int row = 0; row < m_dataset->recordCount(); ++row) {
            addItem(m_dataset->value(row, m_listField).toString().trimmed(),
                    m_dataset->value(row, m_keyField));
        }
    }
    showKey();
}

void LookupComboBox::showKey()
{
    int found = -1;
    for (int i = 0; i < count() && found < 0; ++i) {
        if (sameKey(itemData(i), m_key))
            found = i;
    }
    setCurrentIndex(found);
}

} // namespace widgets
