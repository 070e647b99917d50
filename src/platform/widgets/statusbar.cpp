/*
 * Shows named text panels side by side and shares the bar's width among them. Adding a panel,
 * changing a text or resizing the bar leads to layoutPanels(), which measures the texts, has
 * panelWidths() do the arithmetic and then places the labels. Panels keep the order in which they
 * were added, and names are looked up from the front, so the first of two equal names is the one
 * found.
 */
#include "platform/widgets/statusbar.h"

#include <QLabel>

namespace widgets {

namespace {
const int panelGap = 2;
}

StatusBar::StatusBar(QWidget *parent) : QFrame(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(20);
}

QSize StatusBar::sizeHint() const
{
    return QSize(200, 20);
}

QLabel *StatusBar::addPanel(const QString &name, int width, WidthUnit unit, Qt::Alignment alignment)
{
    auto *label = new QLabel(this);
    label->setObjectName(name);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(alignment);
    label->setIndent(3);
    // A child added to a parent that is already visible stays hidden until it is shown.
    label->show();
    m_panels.append({name, {width, unit}, label});
    layoutPanels();
    return label;
}

QLabel *StatusBar::panel(const QString &name) const
{
    for (const Panel &p : m_panels)
        if (p.name == name)
            return p.label;
    return nullptr;
}

QStringList StatusBar::panelNames() const
{
    QStringList names;
    for (const Panel &p : m_panels)
        names << p.name;
    return names;
}

bool StatusBar::setPanelText(const QString &name, const QString &text)
{
    QLabel *label = panel(name);
    if (!label)
        return false;
    label->setText(text);
    // The text's length is part of the width calculation, so a new text can move every panel.
    layoutPanels();
    return true;
}

bool StatusBar::setPanelTextColor(const QString &name, const QColor &colour)
{
    QLabel *label = panel(name);
    if (!label)
        return false;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return true;
}

QString StatusBar::panelText(const QString &name) const
{
    const QLabel *label = panel(name);
    return label ? label->text() : QString();
}

// For a total of 200 and a gap of 2, panels of 50 pixels, 50 percent and Rest first get 50, 100
// and 46. If the first needs 70 for its text and the second at most 80, 20 pixels move over and
// the result is 70, 80 and 46.
QVector<int> StatusBar::panelWidths(const QVector<PanelWidth> &widths, int total, int gap)
{
    QVector<int> result(widths.size(), 0);
    int used = 0;
    int restPanels = 0;
    for (int i = 0; i < widths.size(); ++i) {
        const PanelWidth &w = widths.at(i);
        if (w.unit == WidthUnit::Pixels)
            result[i] = qMax(0, w.value);
        else if (w.unit == WidthUnit::Percent)
            result[i] = qMax(0, int(qint64(total) * w.value / 100));
        else
            ++restPanels;
        used += result.at(i);
    }
    used += gap * qMax(0, int(widths.size()) - 1);
    const int rest = qMax(0, total - used);
    int restGiven = 0;
    int restSeen = 0;
    for (int i = 0; i < widths.size(); ++i) {
        if (widths.at(i).unit != WidthUnit::Rest)
            continue;
        // A rest of 46 for three panels gives 15, 15 and 16.
        ++restSeen;
        // The last Rest panel takes what division left over.
        result[i] = restSeen == restPanels ? rest - restGiven : rest / restPanels;
        restGiven += result.at(i);
    }
    for (int i = 0; i < widths.size(); ++i) {
        int missing = widths.at(i).need - result.at(i);
        // Each round takes from the percentage panel with the most to spare. A round either covers
        // the shortage or brings that giver down to its own need, so the loop ends.
        while (missing > 0) {
            int giver = -1;
            int spare = 0;
            for (int j = 0; j < widths.size(); ++j) {
                const int has = result.at(j) - widths.at(j).need;
                if (j != i && widths.at(j).unit == WidthUnit::Percent && has > spare) {
                    giver = j;
                    spare = has;
                }
            }
            if (giver < 0)
                break;
            const int given = qMin(missing, spare);
            result[giver] -= given;
            result[i] += given;
            missing -= given;
        }
    }
    int left = 0;
    for (int i = 0; i < result.size(); ++i) {
        // The running left edge limits each width: with a total of 100 and a gap of 2, two panels
        // of 60 become 60 and 38.
        result[i] = qBound(0, result.at(i), qMax(0, total - left));
        left += result.at(i) + gap;
    }
    return result;
}

void StatusBar::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    layoutPanels();
}

void StatusBar::layoutPanels()
{
    QVector<PanelWidth> widths;
    for (const Panel &p : std::as_const(m_panels)) {
        PanelWidth width = p.width;
        const QLabel *label = p.label;
        // An empty text leaves the need at 0, so a percentage panel without text can give away its
        // whole width.
        if (!label->text().isEmpty())
            width.need = label->fontMetrics().horizontalAdvance(label->text())
                + 2 * (label->frameWidth() + label->margin() + qMax(0, label->indent())) + 2;
        widths.append(width);
    }
    const QRect area = contentsRect();
    const QVector<int> sizes = panelWidths(widths, area.width(), panelGap);
    int x = area.left();
    for (int i = 0; i < m_panels.size(); ++i) {
        m_panels.at(i).label->setGeometry(x, area.top(), sizes.at(i), area.height());
        x += sizes.at(i) + panelGap;
    }
}

} // namespace widgets
