#pragma once

#include <QFont>
#include <QLabel>
#include <QString>

// The calculator's display: the text right-aligned in the label's font and
// colour. A text too wide for the display is drawn in a smaller font, down
// to MinimumPixelSize, so a long number keeps its sign (minus or the
// currency's parenthesis) and every digit in view; one too wide even then
// keeps its start and ends in an ellipsis, and shows the whole text as its
// tool tip. text() is always the whole text. The display's size does not follow
// its text, so a long number never widens the window.
class TCalculatorDisplay : public QLabel {
    Q_OBJECT
public:
    static constexpr int MinimumPixelSize = 9;

    explicit TCalculatorDisplay(QWidget *parent = nullptr);

    // What is drawn at the present width.
    QFont ShownFont() const;
    QString ShownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct Fit {
        QFont font;
        QString text;
    };
    Fit fitted() const;
};
