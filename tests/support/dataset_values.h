#pragma once

#include "db/dataset.h"

#include <QStringList>

// The field's text in every row the dataset shows, in order.
inline QStringList fieldValues(const db::Dataset *ds, const QString &field)
{
    QStringList values;
    for (int r = 0; r < ds->recordCount(); ++r)
        values << ds->value(r, field).toString();
    return values;
}
