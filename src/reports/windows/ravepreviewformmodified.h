#pragma once

#include "platform/report/document.h"

#include <QDialog>
#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QPrinter;
class QStatusBar;
class TReportModule_Application;

namespace report {
class PreviewView;
}

// The program's report preview: the pages of one run, with page and zoom
// boxes, the actions of its menus and tool bar with their shortcuts and
// single-letter keys, Print and Save As (snapshot, PDF, HTML) and Open of a
// snapshot file. It opens fitted to the page width where it was last closed.
class TRavePreviewFormModified : public QDialog {
    Q_OBJECT
public:
    explicit TRavePreviewFormModified(TReportModule_Application &holder, QWidget *parent = nullptr);
    ~TRavePreviewFormModified() override;

    // Makes this window the engine holder's preview (the preview override's
    // create, show and free modes).
    static void Install();

    void SetDocument(report::Document document);
    const report::Document &Document() const { return m_document; }
    report::PreviewView *ScrollBox() const { return m_view; }

    QAction *ActionOpen, *ActionSave, *ActionPrint, *ActionExit;
    QAction *ActionFirst, *ActionPrevious, *ActionNext, *ActionLast, *ActionGoToPage;
    QAction *ActionZoomIn, *ActionZoomOut, *ActionFitWidth, *ActionFitPage;
    QLineEdit *EditPage;
    QLabel *LabelPageCount;
    QLabel *LabelZoom;
    QLineEdit *EditZoom;
    QStatusBar *StatusBar;

    // The questions the window asks, replaceable so tests can answer them:
    // the file to save to (with the chosen type's index into the filter
    // list), the file to open, the printer, and the page to go to.
    std::function<QString(const QStringList &filters, int *filterIndex)> ChooseSaveFile;
    std::function<QString()> ChooseOpenFile;
    std::function<bool(QPrinter &)> ChoosePrinter;
    std::function<bool(int current, int *page)> AskPage;

    // The Save As file types: the snapshot first, then each renderer's.
    QStringList SaveFilters() const;

    void UpdateActions();
    void PageChange(int page, int count);
    void ZoomChange(double zoom);
    void SaveAs();
    void PrintReport();
    void OpenReport();
    void GoToPage();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *makeAction(const QString &caption, const QString &hint, const QList<QKeySequence> &keys,
                        const std::function<void()> &run);
    void pageEntered();
    void zoomEntered();
    void savePlacement();

    TReportModule_Application &m_holder;
    report::Document m_document;
    report::PreviewView *m_view;
    bool m_placementSaved = false;
};
