/*
 * Shows one page of a report as an image inside a scroll area and moves through pages and zoom
 * factors. The view keeps the document pointer, page number, zoom and shadow depth; a change to
 * one of them ends in refresh(), which renders the page again, hands it to the inner page widget
 * and sizes that widget to fit. The change signals go out after refresh(), so a receiver that asks
 * for the image gets the new one. Key presses scroll first and turn the page only when the scroll
 * bar already stands at its end.
 */
#include "platform/report/previewview.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

namespace report {

namespace {
constexpr int Gap = 10;   // pixels of grey around the page
}

// The page's image with its shadow, centred in the scroll area.
class PreviewPage : public QWidget {
public:
    explicit PreviewPage(QWidget *parent) : QWidget(parent) {}

    // Both fields are set by refresh(); the image is null while there is no page to show.
    QImage image;
    int shadow = 2;

    QSize sizeHint() const override
    {
        // The gap counts on both sides but the shadow once: an image 800 pixels wide with a shadow
        // of 2 needs 822.
        return image.isNull() ? QSize(1, 1) : image.size() + QSize(2 * Gap + shadow, 2 * Gap + shadow);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(128, 128, 128));
        if (image.isNull())
            return;
        // Centres page and shadow together, but never closer to the edge than the gap. In a widget
        // 1000 pixels wide, an 800 pixel image with a shadow of 2 starts at 99.
        const int x = qMax(Gap, (width() - image.width() - shadow) / 2);
        const int y = Gap;
        if (shadow > 0)
            p.fillRect(QRect(x + shadow, y + shadow, image.width(), image.height()), Qt::black);
        p.drawImage(x, y, image);
    }
};

PreviewView::PreviewView(QWidget *parent) : QScrollArea(parent), m_pageWidget(new PreviewPage(this))
{
    setWidget(m_pageWidget);
    // The scroll area leaves the widget's size alone, so refresh() and resizeEvent() have to set
    // it.
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Dark);
}

PreviewView::~PreviewView() = default;

void PreviewView::setDocument(const Document *document)
{
    m_document = document;
    m_page = pageCount() > 0 ? 1 : 0;
    refresh();
    // Sent even if the page number stays the same, because the page count and the contents may
    // differ.
    emit pageChanged(m_page, pageCount());
}

void PreviewView::setPage(int page)
{
    if (pageCount() == 0)
        return;
    page = qBound(1, page, pageCount());
    if (page == m_page)
        return;
    m_page = page;
    refresh();
    emit pageChanged(m_page, pageCount());
}

void PreviewView::setZoom(double percent)
{
    percent = qBound(10.0, percent, 800.0);
    // Compared after clamping, so zooming in at 800 percent neither renders again nor sends a
    // signal.
    if (qFuzzyCompare(percent, m_zoom))
        return;
    m_zoom = percent;
    refresh();
    emit zoomChanged(m_zoom);
}

void PreviewView::zoomIn()
{
    setZoom(m_zoom + 10.0);
}

void PreviewView::zoomOut()
{
    setZoom(m_zoom - 10.0);
}

double PreviewView::screenDpi() const
{
    return logicalDpiX() > 0 ? logicalDpiX() : 96.0;
}

double PreviewView::pageWidthZoom() const
{
    if (!m_document || m_document->pageSize.isEmpty())
        return 100.0;
    // Leaves room for a vertical scroll bar that is still hidden: a page fitted to the width is
    // often taller than the view, and the bar would then cover part of the width.
    const double avail = viewport()->width() - 2 * Gap - m_shadow - (verticalScrollBar()->isVisible() ? 0 : verticalScrollBar()->sizeHint().width());
    const double pagePixels = m_document->pageSize.width() / 72.0 * screenDpi();
    return qBound(10.0, avail / pagePixels * 100.0, 800.0);
}

double PreviewView::wholePageZoom() const
{
    if (!m_document || m_document->pageSize.isEmpty())
        return 100.0;
    const double byWidth = (viewport()->width() - 2 * Gap - m_shadow) / (m_document->pageSize.width() / 72.0 * screenDpi());
    const double byHeight = (viewport()->height() - 2 * Gap - m_shadow) / (m_document->pageSize.height() / 72.0 * screenDpi());
    return qBound(10.0, qMin(byWidth, byHeight) * 100.0, 800.0);
}

void PreviewView::setShadowDepth(int pixels)
{
    m_shadow = qMax(0, pixels);
    refresh();
}

QImage PreviewView::currentImage() const
{
    return m_pageWidget->image;
}

void PreviewView::refresh()
{
    m_pageWidget->shadow = m_shadow;
    if (m_document && m_page > 0)
        m_pageWidget->image = m_document->pageImage(m_page - 1, screenDpi() * m_zoom / 100.0);
    else
        m_pageWidget->image = QImage();
    const QSize hint = m_pageWidget->sizeHint();
    // At least as wide as the viewport, so that paintEvent() has room to centre a narrow page.
    m_pageWidget->resize(qMax(hint.width(), viewport()->width()), hint.height());
    m_pageWidget->update();
}

void PreviewView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    const QSize hint = m_pageWidget->sizeHint();
    m_pageWidget->resize(qMax(hint.width(), viewport()->width()), hint.height());
}

void PreviewView::keyPressEvent(QKeyEvent *event)
{
    QScrollBar *v = verticalScrollBar();
    QScrollBar *h = horizontalScrollBar();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!plain) {
        QScrollArea::keyPressEvent(event);
        return;
    }
    // Scrolling past the bottom edge goes on to the next page's top, past the
    // top edge back to the previous page's bottom.
    const auto down = [&](int step) {
        // A step that would overshoot stops at the edge first; only the next press turns the page.
        // The page is turned before the scroll bar is set, because the range depends on the new
        // page's size.
        if (v->value() >= v->maximum() && m_page < pageCount()) {
            setPage(m_page + 1);
            v->setValue(v->minimum());
        } else {
            v->setValue(v->value() + step);
        }
    };
    const auto up = [&](int step) {
        if (v->value() <= v->minimum() && m_page > 1) {
            setPage(m_page - 1);
            v->setValue(v->maximum());
        } else {
            v->setValue(v->value() - step);
        }
    };
    switch (event->key()) {
    case Qt::Key_PageDown:
        down(v->pageStep());
        break;
    case Qt::Key_PageUp:
        up(v->pageStep());
        break;
    case Qt::Key_Down:
        down(v->singleStep());
        break;
    case Qt::Key_Up:
        up(v->singleStep());
        break;
    case Qt::Key_Home:
        v->setValue(v->minimum());
        break;
    case Qt::Key_End:
        v->setValue(v->maximum());
        break;
    case Qt::Key_Left:
        h->setValue(h->value() - h->singleStep());
        break;
    case Qt::Key_Right:
        h->setValue(h->value() + h->singleStep());
        break;
    default:
        QScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

} // namespace report
