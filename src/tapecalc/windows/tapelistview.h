#pragma once

#include <QListView>

// The tape's list: several lines can be selected; a right-click, or a click
// with Ctrl held, makes the line under the mouse the current line and, with
// Ctrl or when it was not selected, the only selected line. New lines
// scroll into view.
class TTapeListView : public QListView {
    Q_OBJECT
public:
    explicit TTapeListView(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    // Line height and column widths follow the font.
    void SetTapeFont(const QFont &font);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
