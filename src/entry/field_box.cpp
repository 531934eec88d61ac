/*
 * Binds a read-only line edit to one dataset field: the same update lambda runs once now and again
 * on every reset or current-record change of the dataset, blanking the box when the dataset is
 * closed or recNo() is not above zero.
 */
#include "entry/field_box.h"

#include "platform/dataset.h"

#include <QLineEdit>

namespace entry {

void showFieldIn(QLineEdit *box, platform::Dataset *dataset, const QString &field)
{
    const auto update = [box, dataset, field] {
        box->setText(dataset->isOpen() && dataset->recNo() > 0 ? dataset->text(field) : QString());
    };
    QObject::connect(dataset, &platform::Dataset::reset, box, update);
    QObject::connect(dataset, &platform::Dataset::currentChanged, box, update);
    update();
}

} // namespace entry
