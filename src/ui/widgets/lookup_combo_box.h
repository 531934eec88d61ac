#pragma once

#include <QComboBox>
#include <QPointer>
#include <QString>
#include <QVariant>

namespace db {
class Dataset;
}

namespace widgets {

// A drop-down list over a dataset: it lists the dataset's visible rows by one field and holds the
// chosen row's key. The key survives the list being closed or reloaded, so an opener may set it
// before the list is opened; while the key is not among the rows the box shows nothing.
class LookupComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit LookupComboBox(QWidget *parent = nullptr);

    // The box does not own the dataset; it follows its opens, closes and filters.
    void setListSource(db::Dataset *dataset, const QString &keyField, const QString &listField);
    db::Dataset *listSource() const;

    // Invalid when nothing was chosen.
    QVariant keyValue() const { return m_key; }
    void setKeyValue(const QVariant &key);

signals:
    // The user chose an entry (not emitted by setKeyValue).
    void keyChosen(const QVariant &key);

private:
    void reload();
    void showKey();

    QPointer<db::Dataset> m_dataset;
    QString m_keyField;
    QString m_listField;
    QVariant m_key;
    QMetaObject::Connection m_resetConnection;
};

} // namespace widgets
