/*
 * Lays out the controls for cuttings and keeps three groups of them enabled according to their
 * check boxes. The constructor creates the controls and queues their bindings; the base's
 * BindBatch later runs those bindings and calls FollowCurrentBatch, which uses the same three
 * handlers as a click. Each handler reads the flag from the batch field, not from the check box.
 */
#include "propagation/windows/frame_plantsourcedetailcut.h"

#include "global/applicationglobal.h"
#include "platform/widgets/dbcheckbox.h"
#include "platform/widgets/dbcombobox.h"
#include "platform/widgets/dbdateedit.h"
#include "platform/widgets/dbedit.h"
#include "propagation/propagationstrings.h"

#include <QLabel>

TFrame_PlantSourceDetailCut::TFrame_PlantSourceDetailCut(QWidget *parent) : TFrame_PlantSourceDetailOrigin(parent)
{
    using namespace PropagationStrings;
    // Sets the three members through reference parameters and takes row 0, so the rows added here
    // start at 1.
    AddBottomHeat(DBCheckBox_BottomHeat, Label_Temperature, wwDBEdit_Temperature);
    AddMedia(1);
    DBCheckBox_RootHormone = AddFlag(QStringLiteral("DBCheckBox_RootHormone"), LabelHormone(),
                                     QStringLiteral("plant_src_det_ct_rt_hrm"), 2, 0);
    DBComboBox_HormoneFormula = AddList(QStringLiteral("DBComboBox_HormoneFormula"),
                                        QStringLiteral("plant_src_det_ct_rt_hrm_frmula"), HormoneFormulaSection(), 2, 2);
    // The list is created before its label because the label takes it as buddy; column 1 still
    // places the label to its left.
    Label_HormoneFormula =
        AddLabel(QStringLiteral("Label_HormoneFormula"), LabelFormula(), DBComboBox_HormoneFormula, 2, 1);
    DBCheckBox_Mist = AddFlag(QStringLiteral("DBCheckBox_Mist"), LabelMist(), QStringLiteral("plant_src_det_ct_mist"),
                              3, 0);
    wwDBEdit_PerDay = AddEdit(QStringLiteral("wwDBEdit_PerDay"), QStringLiteral("plant_src_det_ct_mist_per_day"),
                              ApplicationGlobal::MaskInteger3, 3, 2);
    Label_PerDay = AddLabel(QStringLiteral("Label_PerDay"), LabelPerDay(), wwDBEdit_PerDay, 3, 1);
    wwDBEdit_Duration = AddEdit(QStringLiteral("wwDBEdit_Duration"), QStringLiteral("plant_src_det_ct_mist_dur"),
                                ApplicationGlobal::MaskInteger3, 4, 2);
    Label_Duration = AddLabel(QStringLiteral("Label_Duration"), LabelSecPerMist(), wwDBEdit_Duration, 4, 1);
    wwDBDateTimePicker_RootDate = AddDate(QStringLiteral("wwDBDateTimePicker_RootDate"),
                                          QStringLiteral("plant_src_det_ct_rt_date"), 5, 2);
    AddLabel(QStringLiteral("Label_RootDate"), LabelRootDate(), wwDBDateTimePicker_RootDate, 5, 1);

    // Qt emits clicked for user actions but not for setChecked, so a change of batch has to go
    // through FollowCurrentBatch instead.
    connect(DBCheckBox_BottomHeat, &QCheckBox::clicked, this, [this] { DBCheckBox_BottomHeatClick(); });
    connect(DBCheckBox_RootHormone, &QCheckBox::clicked, this, [this] { DBCheckBox_RootHormoneClick(); });
    connect(DBCheckBox_Mist, &QCheckBox::clicked, this, [this] { DBCheckBox_MistClick(); });
}

void TFrame_PlantSourceDetailCut::DBCheckBox_BottomHeatClick()
{
    Follow(QStringLiteral("plant_src_det_btm_heat"), {Label_Temperature, wwDBEdit_Temperature});
}

void TFrame_PlantSourceDetailCut::DBCheckBox_RootHormoneClick()
{
    Follow(QStringLiteral("plant_src_det_ct_rt_hrm"), {Label_HormoneFormula, DBComboBox_HormoneFormula});
}

void TFrame_PlantSourceDetailCut::DBCheckBox_MistClick()
{
    Follow(QStringLiteral("plant_src_det_ct_mist"), {Label_PerDay, wwDBEdit_PerDay, Label_Duration, wwDBEdit_Duration});
}

// Has to cover every dependent group: one left out would keep the enabled state of the previous
// batch until its box is clicked.
void TFrame_PlantSourceDetailCut::FollowCurrentBatch()
{
    DBCheckBox_BottomHeatClick();
    DBCheckBox_RootHormoneClick();
    DBCheckBox_MistClick();
}
