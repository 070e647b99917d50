#pragma once

#include <QFrame>
#include <QVector>

class QLabel;

namespace widgets {

// A status bar of named panels laid out from left to right. A panel's width
// is fixed in pixels, a percentage of the bar's width, or the rest of the
// bar; each panel shows one text in its own colour and alignment.
class StatusBar : public QFrame {
    Q_OBJECT
public:
    enum class WidthUnit { Pixels, Percent, Rest };
    struct PanelWidth {
        int value = 0;
        WidthUnit unit = WidthUnit::Pixels;
        int need = 0;   // pixels its text takes
    };

    explicit StatusBar(QWidget *parent = nullptr);

    QLabel *addPanel(const QString &name, int width, WidthUnit unit = WidthUnit::Pixels,
                     Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    QLabel *panel(const QString &name) const;   // nullptr for an unknown name
    QStringList panelNames() const;
    int panelCount() const { return int(m_panels.size()); }

    // Both return false (and change nothing) for an unknown name.
    bool setPanelText(const QString &name, const QString &text);
    bool setPanelTextColor(const QString &name, const QColor &colour);
    QString panelText(const QString &name) const;

    // The widths of the panels for a bar of the given inner width, with
    // `gap` pixels between panels: pixels as given, percentages of the
    // whole width, the rest shared by the Rest panels; nothing below 0,
    // and panels that do not fit are cut from the right. A panel narrower
    // than its text needs takes the missing pixels from the percentage
    // panels, as far as they have more than their own texts need.
    static QVector<int> panelWidths(const QVector<PanelWidth> &widths, int total, int gap);

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Panel {
        QString name;
        PanelWidth width;
        QLabel *label;
    };
    void layoutPanels();

    QVector<Panel> m_panels;
};

} // namespace widgets
