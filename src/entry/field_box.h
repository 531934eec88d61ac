#pragma once

#include <QString>

class QLineEdit;

namespace platform {
class Dataset;
}

namespace entry {

// Keeps a read-only box showing one field of the dataset's current record as
// the server gave it; empty while the dataset is closed or has no record.
void showFieldIn(QLineEdit *box, platform::Dataset *dataset, const QString &field);

} // namespace entry
