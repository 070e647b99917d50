/*
 * Puts the Media list in row 0 and the sweat check box below it, in the column of the lists.
 */
#include "propagation/windows/frame_plantsourcedetailbareroot.h"

#include "propagation/propagationstrings.h"

TFrame_PlantSourceDetailBareRoot::TFrame_PlantSourceDetailBareRoot(QWidget *parent)
    : TFrame_PlantSourceDetailOrigin(parent)
{
    AddMedia(0);
    DBCheckBox_Sweat = AddFlag(QStringLiteral("DBCheckBox_Sweat"), PropagationStrings::LabelSweat(),
                               QStringLiteral("plant_src_det_br_sweat"), 1, 2);
}
