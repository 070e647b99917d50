#include "orders/windows/orderdescriptioninspector.h"

#include "platform/widgets/dbcombobox.h"
#include "platform/widgets/fielddatalink.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int CaptionWidth = 90;
constexpr int EditorWidth = 200;
constexpr int RowHeight = 17;

} // namespace

TOrderDescriptionInspector::TOrderDescriptionInspector(QWidget *parent)
    : QFrame(parent, Qt::Popup), m_layout(new QGridLayout(this))
{
    setObjectName(QStringLiteral("wwDataInspector_OrderDescription"));
    setFrameShape(QFrame::Box);
    m_layout->setContentsMargins(2, 2, 2, 2);
    m_layout->setSpacing(1);
}

void TOrderDescriptionInspector::SetRows(const QVector<OrderDescriptionRow> &rows, dataset::DataSource *line,
                                         const QStringList &plantNames)
{
    m_editors.clear();
    while (QLayoutItem *item = m_layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    int r = 0;
    for (const OrderDescriptionRow &row : rows) {
        auto *caption = new QLabel(row.caption, this);
        caption->setFixedWidth(CaptionWidth);
        auto *editor = new widgets::DBComboBox(this);
        editor->setObjectName(row.field);
        editor->setMinimumWidth(EditorWidth);
        editor->setMinimumHeight(RowHeight);
        editor->setMaxVisibleItems(30);
        editor->setItems(row.plantLookup ? plantNames : row.pickList);
        // The plant must be one of the plants; a class part may be typed.
        editor->setListOnly(row.plantLookup);
        // A stored line goes into edit with the first part changed, as a
        // cell of the grid does; only looking changes nothing.
        editor->setEditInPlace(true);
        editor->bind(line, row.field);
        editor->installEventFilter(this);
        if (QLineEdit *edit = editor->lineEdit()) {
            edit->installEventFilter(this);
            connect(edit, &QLineEdit::textEdited, this, [this] {
                if (onValueChanged)
                    onValueChanged();
            });
        }
        connect(editor, &QComboBox::activated, this, [this] {
            if (onValueChanged)
                onValueChanged();
        });
        m_layout->addWidget(caption, r, 0);
        m_layout->addWidget(editor, r, 1);
        m_editors.append({row.caption, editor});
        ++r;
    }
    adjustSize();
}

void TOrderDescriptionInspector::Expand(const QPoint &at)
{
    move(at);
    show();
    if (!m_editors.isEmpty())
        m_editors.first().second->setFocus();
}

widgets::DBComboBox *TOrderDescriptionInspector::Editor(const QString &caption) const
{
    for (const auto &editor : m_editors)
        if (editor.first == caption)
            return editor.second;
    return nullptr;
}

void TOrderDescriptionInspector::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    // What was typed is written before the line is looked at.
    for (const auto &editor : m_editors)
        editor.second->dataLink()->updateRecord();
    if (onCollapsed)
        onCollapsed();
}

bool TOrderDescriptionInspector::eventFilter(QObject *object, QEvent *event)
{
    // Enter moves on to the next part, as in a form.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            for (int i = 0; i < m_editors.size(); ++i) {
                widgets::DBComboBox *editor = m_editors.at(i).second;
                if (object != editor && object != editor->lineEdit())
                    continue;
                editor->dataLink()->updateRecord();
                if (i + 1 < m_editors.size())
                    m_editors.at(i + 1).second->setFocus();
                return true;
            }
        }
    }
    return QFrame::eventFilter(object, event);
}
