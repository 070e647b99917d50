#pragma once

#include <QIcon>
#include <QList>

namespace widgets {

// Small images drawn at run time, so the controls need no image files.

// The title images of a grid, as the windows index them: 0 ascending,
// 1 ascending while editing, 2 descending, 3 descending while editing (the
// editing ones are light, for the dark title ground of an editing grid).
QList<QIcon> defaultTitleImages();

// The row indicator for a dataset state: a pointer in browse, a caret in
// edit, a star in insert.
QIcon rowIndicatorIcon(int dataSetState);

// Navigator images: 0 insert, 1 delete, 2 edit, 3 post, 4 cancel, 5 first,
// 6 prior, 7 next, 8 last.
QIcon navigatorIcon(int button);

} // namespace widgets
