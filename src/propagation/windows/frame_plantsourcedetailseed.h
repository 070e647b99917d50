#pragma once

#include "propagation/windows/frame_plantsourcedetailorigin.h"

namespace widgets {
class DBGrid;
}

// The care data of a seed batch: its stratification steps (the batch
// window binds their grid to the stratification copy), bottom heat and its
// temperature, media, scarification, surface mulch, seed depth and unit,
// and the germination date.
class TFrame_PlantSourceDetailSeed : public TFrame_PlantSourceDetailOrigin {
    Q_OBJECT
public:
    explicit TFrame_PlantSourceDetailSeed(QWidget *parent = nullptr);
    static QString ClassName() { return QStringLiteral("TFrame_PlantSourceDetailSeed"); }

    QGroupBox *GroupBox_Stratification = nullptr;
    widgets::DBGrid *wwDBGrid_Stratification = nullptr;
    widgets::DBCheckBox *DBCheckBox_BottomHeat = nullptr;
    QLabel *Label_Temperature = nullptr;
    widgets::DBEdit *wwDBEdit_Temperature = nullptr;
    widgets::DBComboBox *DBComboBox_Scarification = nullptr;
    widgets::DBComboBox *DBComboBox_SurfaceMulch = nullptr;
    widgets::DBEdit *wwDBEdit_SeedDepth = nullptr;
    widgets::DBComboBox *DBComboBox_Units = nullptr;
    widgets::DBDateEdit *wwDBDateTimePicker_GerminationDate = nullptr;

    // Enables the temperature and its label exactly while checked.
    void DBCheckBox_BottomHeatClick();

    void FollowCurrentBatch() override;
    QLabel *TemperatureLabel() const override { return Label_Temperature; }
};
