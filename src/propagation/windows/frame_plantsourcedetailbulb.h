#pragma once

#include "propagation/windows/frame_plantsourcedetailorigin.h"

// The care data of a batch of bulbs: the media.
class TFrame_PlantSourceDetailBulb : public TFrame_PlantSourceDetailOrigin {
    Q_OBJECT
public:
    explicit TFrame_PlantSourceDetailBulb(QWidget *parent = nullptr);
    static QString ClassName() { return QStringLiteral("TFrame_PlantSourceDetailBulb"); }
};
