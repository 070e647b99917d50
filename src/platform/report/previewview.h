#pragma once

#include "platform/report/document.h"

#include <QScrollArea>

namespace report {

class PreviewPage;

// Shows one page of a laid-out report at a zoom factor (percent of the
// page's real size on the screen), with a shadow below and right of the
// page. Page Up, Page Down, Home, End and the arrow keys scroll the page;
// scrolling on past the top or bottom edge moves to the previous or next
// page.
class PreviewView : public QScrollArea {
    Q_OBJECT
public:
    explicit PreviewView(QWidget *parent = nullptr);
    ~PreviewView() override;

    // The document is not owned; it must outlive the view or be replaced.
    void setDocument(const Document *document);
    const Document *document() const { return m_document; }

    int page() const { return m_page; }   // 1-based; 0 without pages
    int pageCount() const { return m_document ? m_document->pageCount() : 0; }
    void setPage(int page);               // kept within 1..count

    double zoom() const { return m_zoom; }
    void setZoom(double percent);         // kept within 10..800
    void zoomIn();
    void zoomOut();
    // The zoom at which the page's width, or the whole page, fills the view.
    double pageWidthZoom() const;
    double wholePageZoom() const;
    void fitPageWidth() { setZoom(pageWidthZoom()); }
    void fitPage() { setZoom(wholePageZoom()); }

    int shadowDepth() const { return m_shadow; }
    void setShadowDepth(int pixels);

    // The image shown for the current page (for tests and the snapshot of
    // what the user sees).
    QImage currentImage() const;

signals:
    void pageChanged(int page, int count);
    void zoomChanged(double percent);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    double screenDpi() const;

    const Document *m_document = nullptr;
    PreviewPage *m_pageWidget;
    int m_page = 0;
    double m_zoom = 100.0;
    int m_shadow = 2;
};

} // namespace report
