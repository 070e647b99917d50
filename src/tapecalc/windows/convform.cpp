/*
 * Lets the user pick a unit in a category tree and a target unit in a list, and sends the
 * resulting conversion out by signal. Data flows one way: a change in the tree runs FromChanged,
 * which fills the list when the category changes and then calls ToChanged, which updates the
 * labels and buttons. The code relies on tree children and list rows standing in the order of
 * TConvertList::Units, so a position serves directly as a unit index. Setup must supply the list
 * before anything can be chosen.
 */
#include "tapecalc/windows/convform.h"

#include "platform/core/exception.h"
#include "platform/ini/inifile.h"
#include "tapecalc/convertlist.h"
#include "tapecalc/windows/tapecalchelp.h"
#include "tapecalc/windows/tapecalcmessages.h"
#include "tapecalc/windows/tapecalculatoropener.h"
#include "tapecalc/windows/tapecalcwindowstrings.h"
#include "tapecalc/windows/tc_formposu.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>

namespace strings = tapecalcwindowstrings;

namespace {

constexpr int UnitRole = Qt::UserRole;     // unit index in its category, -1 for a category node
constexpr int CategoryRole = Qt::UserRole + 1;

} // namespace

TConvForm::TConvForm(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_from(new QTreeWidget(this)), m_to(new QListWidget(this)), m_fromTo(new QLabel(this)),
      m_factor(new QLabel(this)), m_ok(new QPushButton(QStringLiteral("OK"), this)),
      m_apply(new QPushButton(strings::Apply(), this)), m_invert(new QPushButton(strings::Invert(), this))
{
    setObjectName(strings::ConvertOptionsName());
    setWindowTitle(strings::ConvertOptionsCaption());
    // The form deletes itself once closed, so a caller must not keep a plain pointer to it beyond
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    m_from->setHeaderHidden(true);
    m_from->setColumnCount(1);
    m_from->setMinimumWidth(220);
    m_to->setMinimumWidth(180);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_ok->setDefault(true);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(strings::ConvertFrom(), this), 0, 0);
    grid->addWidget(new QLabel(strings::ConvertTo(), this), 0, 1);
    grid->addWidget(m_from, 1, 0);
    grid->addWidget(m_to, 1, 1);
    grid->setRowStretch(1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *button : {m_ok, m_apply, m_invert, cancel})
        buttons->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addSpacing(7);
    layout->addWidget(m_fromTo);
    layout->addSpacing(7);
    layout->addWidget(m_factor);
    layout->addSpacing(7);
    layout->addLayout(buttons);

    connect(m_from, &QTreeWidget::currentItemChanged, this, &TConvForm::FromChanged);
    connect(m_to, &QListWidget::currentRowChanged, this, &TConvForm::ToChanged);
    // The signal goes out before accept(), while the form is still open and its selection can be
    // read. Apply sends its own signal and leaves the form open.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (HasConversion())
            emit ConversionChosen(GetConversion());
        accept();
    });
    connect(m_apply, &QPushButton::clicked, this, [this] {
        if (HasConversion())
            emit ConversionApplied(GetConversion());
    });
    connect(m_invert, &QPushButton::clicked, this, &TConvForm::InvertUnits);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Fixed width; only the height follows the user, from 300 pixels up to the screen.
    adjustSize();
    setFixedWidth(sizeHint().width());
    setMinimumHeight(300);
    if (const QScreen *screen = this->screen())
        setMaximumHeight(screen->availableGeometry().height());
    resize(width(), std::max(height(), 380));
    try {
        const ini::IniFile settings(TapeCalculatorSettingsFile());
        tc_formposu::RestoreFormPosition(settings, this, true);
        // Fixed again after the restore, so the width comes from the layout and not from the
        // settings. If reading the settings fails, the form opens at the size set above.
        setFixedWidth(sizeHint().width());
    } catch (const core::Exception &error) {
        tapecalcmessages::Show(this, tapecalcmessages::Kind::Error, error.message());
    }
    // Nothing is selected yet, so this call disables the buttons and empties the labels.
    FromChanged();
}

TConvForm::~TConvForm() = default;

// Keeps a pointer to the list, which must therefore outlive the form or its next Setup. Names are
// compared without regard to case; if the category or the source unit is not found, nothing is
// selected.
void TConvForm::Setup(const TConvertList &list, const QString &category, const QString &toUnit,
                      const QString &fromUnit)
{
    m_list = &list;
    // Marks the target list as belonging to no category, so the next unit chosen fills it even if
    // its category number is the same as before.
    m_listCategory = -1;
    m_from->clear();
    m_to->clear();
    QTreeWidgetItem *current = nullptr;
    for (int c = 0; c < list.CategoryCount(); ++c) {
        auto *node = new QTreeWidgetItem(m_from, {list.GetCategory(c)});
        node->setData(0, UnitRole, -1);
        node->setData(0, CategoryRole, c);
        const QStringList units = list.Units(c);
        for (int u = 0; u < units.size(); ++u) {
            auto *unit = new QTreeWidgetItem(node, {units.at(u)});
            unit->setData(0, UnitRole, u);
            unit->setData(0, CategoryRole, c);
            if (list.GetCategory(c).compare(category, Qt::CaseInsensitive) == 0
                && units.at(u).compare(fromUnit, Qt::CaseInsensitive) == 0)
                current = unit;
        }
    }
    if (current) {
        // Runs FromChanged through the signal at once, which fills m_to; the loop below needs
        // those rows to find the target unit.
        m_from->setCurrentItem(current);
        m_from->scrollToItem(current, QAbstractItemView::PositionAtCenter);
        for (int row = 0; row < m_to->count(); ++row)
            if (m_to->item(row)->text().compare(toUnit, Qt::CaseInsensitive) == 0)
                m_to->setCurrentRow(row);
    }
    // Covers the case where no unit was selected, and otherwise finds the list already filled and
    // keeps its row.
    FromChanged();
}

int TConvForm::CategoryOf(const QTreeWidgetItem *item) const
{
    return item ? item->data(0, CategoryRole).toInt() : -1;
}

void TConvForm::FromChanged()
{
    const QTreeWidgetItem *item = m_from->currentItem();
    const bool unit = item && item->data(0, UnitRole).toInt() >= 0;
    if (!unit) {
        m_to->clear();
        m_listCategory = -1;
    } else if (CategoryOf(item) != m_listCategory && m_list) {
        m_listCategory = CategoryOf(item);
        // Holds back the list's row signals during the refill; ToChanged runs once at the end
        // instead.
        const QSignalBlocker blocker(m_to);
        m_to->clear();
        m_to->addItems(m_list->Units(m_listCategory));
        m_to->setCurrentRow(-1);
    }
    ToChanged();
}

// The category comparison guards the moment when the tree has moved on but the list still shows
// the previous category's units.
bool TConvForm::HasConversion() const
{
    const QTreeWidgetItem *item = m_from->currentItem();
    return m_list && item && item->data(0, UnitRole).toInt() >= 0 && m_to->currentRow() >= 0
           && CategoryOf(item) == m_listCategory;
}

void TConvForm::ToChanged()
{
    const bool chosen = HasConversion();
    m_ok->setEnabled(chosen);
    m_apply->setEnabled(chosen);
    m_invert->setEnabled(chosen);
    if (!chosen) {
        m_fromTo->clear();
        m_factor->clear();
        return;
    }
    const int category = m_listCategory;
    const int from = m_from->currentItem()->data(0, UnitRole).toInt();
    const int to = m_to->currentRow();
    m_fromTo->setText(ConversionFromToText(m_from->currentItem()->text(0), m_to->currentItem()->text()));
    // A pair without a usable factor shows the error text in place of the factor. OK and Apply are
    // switched off, but Invert stays on so that the opposite direction can be tried.
    try {
        m_factor->setText(ConversionFactorText(m_list->GetFactor(category, from, to)));
    } catch (const core::Exception &error) {
        m_factor->setText(error.message());
        m_ok->setEnabled(false);
        m_apply->setEnabled(false);
    }
}

// Needs HasConversion() to be true, since it uses the list and the current item without checking
// them.
TConversion TConvForm::GetConversion() const
{
    return TConversion::FromList(*m_list, m_listCategory, m_from->currentItem()->data(0, UnitRole).toInt(),
                                 m_to->currentRow());
}

void TConvForm::InvertUnits()
{
    if (!HasConversion())
        return;
    // Both indexes are read before either selection moves. From 2 and to 5, the tree goes to child
    // 5 and the list to row 2; in between both sides name unit 5, and ToChanged runs for that pair
    // too. The category stays the same, so the rows are not refilled.
    const int from = m_from->currentItem()->data(0, UnitRole).toInt();
    const int to = m_to->currentRow();
    QTreeWidgetItem *node = m_from->currentItem()->parent();
    m_from->setCurrentItem(node->child(to));
    m_to->setCurrentRow(from);
}

QString TConvForm::FromToText() const { return m_fromTo->text(); }

QString TConvForm::FactorText() const { return m_factor->text(); }

void TConvForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        tapecalchelp::ShowHelp(tapecalchelp::ConvertOptions);
        return;
    }
    QDialog::keyPressEvent(event);
}

// Closing can pass through both closeEvent and done, so the flag lets the first call alone save.
// It is set before writing, so a failure is reported once.
void TConvForm::SavePlacement()
{
    if (m_placementSaved)
        return;
    m_placementSaved = true;
    try {
        ini::IniFile settings(TapeCalculatorSettingsFile());
        tc_formposu::SaveFormPosition(settings, this, true);
        settings.updateFile();
    } catch (const core::Exception &error) {
        tapecalcmessages::Show(this, tapecalcmessages::Kind::Error, error.message());
    }
}

void TConvForm::closeEvent(QCloseEvent *event)
{
    SavePlacement();
    QDialog::closeEvent(event);
}

void TConvForm::done(int result)
{
    // Buttons and Escape end the dialog here without needing a close event. Saving comes first,
    // while the window still has its place on the screen.
    SavePlacement();
    QDialog::done(result);
}
