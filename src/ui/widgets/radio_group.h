#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace widgets {

// A titled group of radio buttons in one column, one of which is chosen by
// its index.
class RadioGroup : public QGroupBox
{
    Q_OBJECT

public:
    explicit RadioGroup(const QString &title, const QStringList &items = {},
                        QWidget *parent = nullptr);

    void setItems(const QStringList &items);
    QStringList items() const;

    // -1 when no item is chosen.
    int itemIndex() const;
    // An index outside the items clears the choice.
    void setItemIndex(int index);

    QRadioButton *button(int index) const;

signals:
    // Emitted whenever the chosen item changes, by the user or by setItemIndex.
    void itemIndexChanged(int index);

private:
    QButtonGroup *m_group;
    int m_index = -1;
};

} // namespace widgets
