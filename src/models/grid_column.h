#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace models {

// One column of a data grid.
struct GridColumn
{
    QString field;
    QString title;
    bool visible = true;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int width = 0;         // pixels; 0 = fit the title and contents
    QString displayFormat; // e.g. "0.00"; empty = the field's text
};

// How one cell looks; what is not set stays as usual.
struct CellLook
{
    std::optional<QColor> text;
    std::optional<QColor> background;
    std::optional<bool> bold;
};

} // namespace models
