#pragma once

#include "ui/widgets/form.h"

#include <QString>

#include <functional>
#include <optional>

class QDate;
class QPushButton;
class HoursDialog;
namespace db {
class Dataset;
class RecordStore;
} // namespace db

namespace widgets {
class DataGrid;
}

// Chooser of the day's record a painting operator or crew helper shared in.
class OperationChooserDialog : public widgets::Form
{
    Q_OBJECT

public:
    OperationChooserDialog(db::RecordStore &records, HoursDialog &hours, QWidget *parent = nullptr);

    // The worker whose share is chosen, as the painting window has it.
    struct Share
    {
        int workerId = 0;
        QString workerName;
        double factor = 0.0;   // 1.2 painting operator, 0.7 crew helper
        bool readOnly = false; // the read-only role chooses nothing
        // Around the write of the pending row: the window's lists close and open again.
        std::function<void()> beforeWrite;
        std::function<void()> afterWrite;
    };

    // The painting window's showing: the records of one shift and date.
    void showForShift(int shift, const QDate &date, const Share &share);
    // The painting operator's showings list the painting kinds' records only.
    void keepPaintingKinds(bool on);

    // Roubles per hour computed for the last record chosen.
    double rate() const { return m_rate; }

private slots:
    // "Выбрать": the hours for the current record, its pending row, and close.
    void chooseRecord();

private:
    // Records of one date and shift with hours above 0 (object name "painting");
    // the painting operator mode filters it by operation kind (v_id).
    db::Dataset *m_shiftRecords;
    db::RecordStore &m_records;
    HoursDialog &m_hoursDialog;
    // The share of the current showing; none before the first.
    std::optional<Share> m_share;

    widgets::DataGrid *m_recordsGrid;
    QPushButton *m_chooseButton; // "Выбрать"
    QPushButton *m_exitButton;   // "Выход"

    double m_hours = 0.0; // hours typed for the chosen record
    double m_rate = 0.0;  // roubles per hour computed for it
};
