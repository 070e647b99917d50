#pragma once

#include "propagation/windows/frame_plantsourcedetailorigin.h"

// The care data of a batch of cuttings: bottom heat and its temperature,
// media, root hormone and its formula, mist per day and seconds per mist,
// and the root date.
class TFrame_PlantSourceDetailCut : public TFrame_PlantSourceDetailOrigin {
    Q_OBJECT
public:
    explicit TFrame_PlantSourceDetailCut(QWidget *parent = nullptr);
    static QString ClassName() { return QStringLiteral("TFrame_PlantSourceDetailCut"); }

    widgets::DBCheckBox *DBCheckBox_BottomHeat = nullptr;
    QLabel *Label_Temperature = nullptr;
    widgets::DBEdit *wwDBEdit_Temperature = nullptr;
    widgets::DBCheckBox *DBCheckBox_RootHormone = nullptr;
    QLabel *Label_HormoneFormula = nullptr;
    widgets::DBComboBox *DBComboBox_HormoneFormula = nullptr;
    widgets::DBCheckBox *DBCheckBox_Mist = nullptr;
    QLabel *Label_PerDay = nullptr;
    widgets::DBEdit *wwDBEdit_PerDay = nullptr;
    QLabel *Label_Duration = nullptr;
    widgets::DBEdit *wwDBEdit_Duration = nullptr;
    widgets::DBDateEdit *wwDBDateTimePicker_RootDate = nullptr;

    // Each enables its dependent controls exactly while it is checked.
    void DBCheckBox_BottomHeatClick();
    void DBCheckBox_RootHormoneClick();
    void DBCheckBox_MistClick();

    void FollowCurrentBatch() override;
    QLabel *TemperatureLabel() const override { return Label_Temperature; }
};
