#pragma once

#include <QIcon>
#include <QPixmap>

// The calculator's pictures, drawn at run time so that no image files ship.
namespace tapecalcicons {

// The LED beside the display: green while the display is editable, dark
// otherwise.
QPixmap Led(bool editable);

// The tape window's tool bar.
enum class TapeTool { RollBack, ChangeNumber, ChangeOperator, Undo, NewTape };
QIcon TapeToolIcon(TapeTool tool);

} // namespace tapecalcicons
