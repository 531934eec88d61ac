/*
 * Builds one radio button per item text in a vertical layout and registers each in a QButtonGroup,
 * which is exclusive by default, with its position as id, so a button's id is its item index.
 * m_index mirrors the checked id. The idToggled handler updates it and emits itemIndexChanged,
 * while setItems and setItemIndex emit -1 themselves when they clear a choice.
 */
#include "ui/widgets/radio_group.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace widgets {

RadioGroup::RadioGroup(const QString &title, const QStringList &items, QWidget *parent)
    : QGroupBox(title, parent), m_group(new QButtonGroup(this))
{
    new QVBoxLayout(this);
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // idToggled fires for the button turned off as well as the one turned on. Only the checked
        // one counts, and only when it differs from m_index.
        if (!checked || id == m_index)
            return;
        m_index = id;
        emit itemIndexChanged(id);
    });
    setItems(items);
}

void RadioGroup::setItems(const QStringList &items)
{
    const int old = m_index;
    for (QAbstractButton *b : m_group->buttons()) {
        m_group->removeButton(b);
        delete b;
    }
    m_index = -1;
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items.at(i), this);
        m_group->addButton(b, i);
        layout()->addWidget(b);
    }
    if (old != -1)
        emit itemIndexChanged(-1);
}

QStringList RadioGroup::items() const
{
    QStringList texts;
    for (QAbstractButton *b : m_group->buttons())
        texts << b->text();
    return texts;
}

int RadioGroup::itemIndex() const
{
    return m_index;
}

void RadioGroup::setItemIndex(int index)
{
    QAbstractButton *target = m_group->button(index);
    if (target) {
        target->setChecked(true);
        return;
    }
    if (m_index == -1)
        return;
    // An exclusive group refuses to uncheck its last button.
    QAbstractButton *current = m_group->checkedButton();
    m_group->setExclusive(false);
    if (current)
        current->setChecked(false);
    m_group->setExclusive(true);
    m_index = -1;
    emit itemIndexChanged(-1);
}

QRadioButton *RadioGroup::button(int index) const
{
    return qobject_cast<QRadioButton *>(m_group->button(index));
}

} // namespace widgets
