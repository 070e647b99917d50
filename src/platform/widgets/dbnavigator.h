#pragma once

#include "platform/dataset/datalink.h"
#include "platform/widgets/linkedsource.h"

#include <QWidget>
#include <array>
#include <functional>

class QToolButton;

namespace dataset {
class ClientDataSet;
class DataSource;
} // namespace dataset

namespace widgets {

// The record navigator: Insert, Delete, Edit, Post, Cancel, First, Prior,
// Next and Last over a data source's dataset.
//
// A click runs, in order: beforeAction (raising core::EAbort stops the
// click silently; other errors propagate out of click(), and from a button
// the user pressed go to the error report), for Delete the confirmation
// (when confirmDelete is on; declining stops silently), the dataset's
// action (its errors propagate; an EAbort from the dataset's own handlers
// stops silently), afterAction, then onClick. afterAction runs whenever
// beforeAction was called, also when the click stopped or failed, so what
// beforeAction set up can always be undone there; onClick only after the
// action was carried out.
//
// Each button is shown when the window makes it visible, and enabled when
// the dataset allows its action now (First and Prior not on the first row,
// Post and Cancel only in edit or insert, ...) and the window has not
// disabled it.
class DBNavigator : public QWidget, public dataset::DataLink {
    Q_OBJECT
public:
    enum Button { Insert, Delete, Edit, Post, Cancel, First, Prior, Next, Last };
    static constexpr int ButtonCount = 9;

    explicit DBNavigator(QWidget *parent = nullptr);
    ~DBNavigator() override;

    dataset::DataSource *dataSource() const { return m_source; }
    void setDataSource(dataset::DataSource *source);

    bool isButtonVisible(Button button) const;
    void setButtonVisible(Button button, bool visible);
    // Shows exactly these buttons.
    void setVisibleButtons(std::initializer_list<Button> buttons);
    // The window's say on a button; the button is enabled only when this
    // and the dataset's state allow it.
    void setButtonEnabled(Button button, bool enabled);
    bool isButtonEnabled(Button button) const;   // as shown
    QToolButton *button(Button button) const { return m_buttons.at(button); }
    static QString hint(Button button);

    bool confirmDelete() const { return m_confirmDelete; }
    void setConfirmDelete(bool on) { m_confirmDelete = on; }
    // Asks the delete question; the default asks "Delete record?" with OK
    // and Cancel.
    std::function<bool(QWidget *parent, const QString &question)> confirm;
    std::function<void(Button button)> beforeAction;
    std::function<void(Button button)> afterAction;
    std::function<void(Button button)> onClick;

    // The click of a button, as the user makes it.
    void click(Button button);

private:
    // DataLink
    void activeChanged() override { updateButtons(); }
    void stateChanged() override { updateButtons(); }
    void dataSetChanged() override { updateButtons(); }
    void dataSetScrolled(int) override { updateButtons(); }
    void dataSourceDestroyed() override;

    void updateButtons();
    bool allowedNow(Button button) const;
    void act(dataset::ClientDataSet &ds, Button button);

    LinkedSource m_source{this};
    std::array<QToolButton *, ButtonCount> m_buttons{};
    std::array<bool, ButtonCount> m_windowEnabled{};
    bool m_confirmDelete = true;
};

} // namespace widgets
