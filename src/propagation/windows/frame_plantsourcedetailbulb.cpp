/*
 * Adds just the Media row and leaves its binding to BindBatch.
 */
#include "propagation/windows/frame_plantsourcedetailbulb.h"

TFrame_PlantSourceDetailBulb::TFrame_PlantSourceDetailBulb(QWidget *parent) : TFrame_PlantSourceDetailOrigin(parent)
{
    AddMedia(0);
}
