#pragma once

#include "propagation/windows/frame_plantsourcedetailorigin.h"

// The care data of a batch of bare-root stock: the media and whether the
// stock was sweated.
class TFrame_PlantSourceDetailBareRoot : public TFrame_PlantSourceDetailOrigin {
    Q_OBJECT
public:
    explicit TFrame_PlantSourceDetailBareRoot(QWidget *parent = nullptr);
    static QString ClassName() { return QStringLiteral("TFrame_PlantSourceDetailBareRoot"); }

    widgets::DBCheckBox *DBCheckBox_Sweat = nullptr;
};
