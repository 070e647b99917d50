/*
 * Stacks a grid of stratification steps above the base's Properties box and fills that box with
 * the seed fields. The controls in the box are bound by the base's BindBatch, but the grid is only
 * created and configured here and has to be bound separately. Bottom heat is the one flag with
 * dependent controls, so FollowCurrentBatch has a single handler to run.
 */
#include "propagation/windows/frame_plantsourcedetailseed.h"

#include "global/applicationglobal.h"
#include "platform/widgets/dbcheckbox.h"
#include "platform/widgets/dbcombobox.h"
#include "platform/widgets/dbdateedit.h"
#include "platform/widgets/dbedit.h"
#include "platform/widgets/dbgrid.h"
#include "propagation/propagationstrings.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

TFrame_PlantSourceDetailSeed::TFrame_PlantSourceDetailSeed(QWidget *parent) : TFrame_PlantSourceDetailOrigin(parent)
{
    using namespace PropagationStrings;
    // The steps above the properties.
    GroupBox_Stratification = new QGroupBox(BoxStratification(), this);
    GroupBox_Stratification->setObjectName(QStringLiteral("GroupBox_Stratification"));
    auto *steps = new QVBoxLayout(GroupBox_Stratification);
    wwDBGrid_Stratification = new widgets::DBGrid(GroupBox_Stratification);
    wwDBGrid_Stratification->setObjectName(QStringLiteral("wwDBGrid_Stratification"));
    wwDBGrid_Stratification->setShowIndicator(true);
    wwDBGrid_Stratification->setEditInPlace(true);
    // The ten rows are edited in place: none is added or removed by key.
    wwDBGrid_Stratification->setKeyboardInsertDelete(false);
    steps->addWidget(wwDBGrid_Stratification);
    // The steps take the height the properties leave.
    auto *column = static_cast<QVBoxLayout *>(layout());
    // The cast above relies on the base constructor having installed a QVBoxLayout; another layout
    // type there would make it invalid.
    column->insertWidget(0, GroupBox_Stratification, 1);
    // After the insert the layout holds the steps, the properties and, at index 2, the base's
    // trailing stretch. At its old factor of 1 that stretch would share the spare height with the
    // steps, which also have 1.
    column->setStretch(column->count() - 1, 0);

    AddBottomHeat(DBCheckBox_BottomHeat, Label_Temperature, wwDBEdit_Temperature);
    AddMedia(1);
    DBComboBox_Scarification = AddList(QStringLiteral("DBComboBox_Scarification"),
                                       QStringLiteral("plant_src_det_sd_scarfctn"), ScarificationSection(), 2, 2);
    AddLabel(QStringLiteral("Label_Scarification"), LabelScarification(), DBComboBox_Scarification, 2, 1);
    // The field name has to be spelled exactly as the batch dataset has it, suface_multch
    // included.
    DBComboBox_SurfaceMulch = AddList(QStringLiteral("DBComboBox_SurfaceMulch"),
                                      QStringLiteral("plant_src_det_sd_suface_multch"), MulchSection(), 3, 2);
    AddLabel(QStringLiteral("Label_SurfaceMulch"), LabelSurfaceMulch(), DBComboBox_SurfaceMulch, 3, 1);
    wwDBEdit_SeedDepth = AddEdit(QStringLiteral("wwDBEdit_SeedDepth"), QStringLiteral("plant_src_det_sd_depth"),
                                 ApplicationGlobal::MaskDecimal3_2, 4, 2);
    AddLabel(QStringLiteral("Label_SeedDepth"), LabelSeedDepth(), wwDBEdit_SeedDepth, 4, 1);
    // The empty section keeps AddList from loading entries at binding time, so the fixed units set
    // next are not replaced.
    DBComboBox_Units = AddList(QStringLiteral("DBComboBox_Units"), QStringLiteral("plant_src_det_sd_depth_unit"),
                               QString(), 5, 2);
    DBComboBox_Units->setItems(DepthUnits());
    AddLabel(QStringLiteral("Label_Units"), LabelUnits(), DBComboBox_Units, 5, 1);
    wwDBDateTimePicker_GerminationDate = AddDate(QStringLiteral("wwDBDateTimePicker_GerminationDate"),
                                                 QStringLiteral("plant_src_det_sd_germ_date"), 6, 2);
    AddLabel(QStringLiteral("Label_GerminationDate"), LabelGerminationDate(), wwDBDateTimePicker_GerminationDate, 6, 1);

    // A click is the only signal followed here; when another batch becomes current,
    // FollowCurrentBatch has to be called.
    connect(DBCheckBox_BottomHeat, &QCheckBox::clicked, this, [this] { DBCheckBox_BottomHeatClick(); });
}

void TFrame_PlantSourceDetailSeed::DBCheckBox_BottomHeatClick()
{
    // The flag is read back from the batch field, so the check box must have written its new value
    // by the time this runs.
    Follow(QStringLiteral("plant_src_det_btm_heat"), {Label_Temperature, wwDBEdit_Temperature});
}

void TFrame_PlantSourceDetailSeed::FollowCurrentBatch()
{
    DBCheckBox_BottomHeatClick();
}
