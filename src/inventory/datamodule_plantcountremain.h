#pragma once

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datasource.h"

#include <QString>
#include <optional>
#include <vector>

// The plant lines of the order on screen, as the order window holds them
// while the count information window is open. The order window fills it
// from its own copy of the lines; nothing here reads that window.
struct OrderOnScreenCounts {
    struct Line {
        QString item;
        int plantKey = 0;   // 0: the line names no plant
        QString size;
        QString sourceRegion;
        QString grade;
        QString age;
        qint64 count = 0;
        friend bool operator==(const Line &, const Line &) = default;
    };
    // One row per plant line of the order, as last put into the order's
    // plant counts (saved and unsaved lines alike).
    std::vector<Line> lines;
    // The line being edited as it was before the edit; its row in `lines`
    // stands for the old values and is not counted.
    std::optional<Line> lineBeforeEdit;
    // The line being edited or inserted, with the values it has now.
    std::optional<Line> currentLine;
};

// Counts remaining of one plant: per class (size, source region, grade,
// age) the plants inventory holds (Actual), the plants orders request
// (Requested) and what remains for sale (Remain = Actual - Requested, an
// empty count as 0). The table lives in memory while the count information
// window is open; it is built again for every opening.
//
// Classes compare exactly, letter case and blanks included, with a NULL
// text as "" (as the inventory's class summary does).
class TDataModule_PLANTCOUNTREMAIN {
public:
    TDataModule_PLANTCOUNTREMAIN();
    ~TDataModule_PLANTCOUNTREMAIN();
    TDataModule_PLANTCOUNTREMAIN(const TDataModule_PLANTCOUNTREMAIN &) = delete;
    TDataModule_PLANTCOUNTREMAIN &operator=(const TDataModule_PLANTCOUNTREMAIN &) = delete;

    dataset::ClientDataSet kbmMemTable_PlantCountRemainMaster;
    dataset::DataSource DataSource_PlantCountRemainMaster;

    static QString ClassIndexName() { return QStringLiteral("IndexField"); }

    // Opens the table (defining it at the first open); captions, widths and
    // order are set when the count information window is in front.
    void DataSetOpen();
    // Closes it; its rows go.
    void DataSetClose();

    // Fills the table for the plant: its inventory rows (Actual), the
    // requests of every order but `skipOrderKey` (Requested), and, when
    // `order` is given (the count information window passes the order on
    // screen), the order's plant lines except the one being edited as it
    // was, plus that line with its edited values: the order's own saved
    // requests are skipped, so they do not count twice. Then shows the
    // grade and age columns only when a row has one, widening size and
    // source region for each hidden one. Reads inventory and requests
    // through second cursors, whatever their datasets show.
    void PopulatePlantCountRemainMaster(qint64 skipOrderKey, int plantKey,
                                        const OrderOnScreenCounts *order = nullptr);
    bool EvaluateColumnAgeValues() const;
    bool EvaluateColumnGradeValues() const;
    // Moves to the class's row; stays put when there is none.
    void PlaceFocusOnCurrentLineItem(int plantKey, const QString &size, const QString &sourceRegion,
                                     const QString &grade, const QString &age);
    void CheckColumnsForContent(const QString &age, const QString &grade);

private:
    void CreateStructure();
    // Adds to the class's row the count in `field`, making the row when
    // missing.
    void AddToClass(int plantKey, const QString &size, const QString &sourceRegion, const QString &grade,
                    const QString &age, const QString &field, qint64 count);
    void ProcessPlantInventoryCount(int plantKey);
    void ProcessPlantRequestCount(qint64 skipOrderKey, int plantKey);
    void ProcessPlantCurrentOrderCount(int plantKey, const OrderOnScreenCounts &order);
    void ProcessPlantCurrentLineCount(int plantKey, const OrderOnScreenCounts &order);
    void ShowColumns();
    void TraceRowCount();

    int m_ageCount = 0;
    int m_gradeCount = 0;
};

// The program's one instance, created at start-up.
extern TDataModule_PLANTCOUNTREMAIN *DataModule_PLANTCOUNTREMAIN;
