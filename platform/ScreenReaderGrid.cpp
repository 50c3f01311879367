/*
 * Gathers change notices into one queued look at the cells, then tells screen readers what
 * differs. ContentChanged queues Refresh, which gets the news from changes_ and sends it as
 * accessibility events on the table's cells. The table is made when the function given to the
 * anchor is called, and table_ points to it until the table's callback clears it.
 */
#include "platform/ScreenReaderGrid.h"

#include "platform/ControlWidget.h"
#include "platform/FocusedChange.h"
#include "platform/GridHost.h"
#include "platform/GridTableAccessible.h"

#include <QAccessible>

TScreenReaderGrid::TScreenReaderGrid(TGridHost& host, const TGridContent& content,
                                     TControlWidget& anchor)
    : host_(host), content_(content), anchor_(anchor), context_(std::make_unique<QObject>()),
      changes_(content) {
    anchor_.SetAccessible([this] { return MakeTable(); });
}

TScreenReaderGrid::~TScreenReaderGrid() {
    // This function and the table's callback both capture this, so neither may outlive the grid.
    anchor_.SetAccessible(nullptr);
    if (table_ != nullptr) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(table_));
    }
}

QAccessibleInterface* TScreenReaderGrid::MakeTable() {
    table_ = new TGridTableAccessible(anchor_, host_, content_, [this] { table_ = nullptr; });
    return table_;
}

QObject* TScreenReaderGrid::Anchor() const {
    return &anchor_;
}

void TScreenReaderGrid::ContentChanged() {
    // Ten changes within one handler thus lead to a single Refresh.
    if (refreshQueued_) {
        return;
    }
    refreshQueued_ = true;
    QMetaObject::invokeMethod(
        context_.get(), [this] { Refresh(); }, Qt::QueuedConnection);
}

void TScreenReaderGrid::Refresh() {
    // Cleared first, so a change made during this look queues another.
    refreshQueued_ = false;
    // Comes before the isActive test, so the cells are looked at even while no screen reader
    // listens.
    const TGridNews news = changes_.Look(host_.Focused() && host_.Visible());
    if (news.Empty() || !QAccessible::isActive()) {
        return;
    }
    auto* table =
        dynamic_cast<TGridTableAccessible*>(QAccessible::queryAccessibleInterface(Anchor()));
    // Null when there is no interface or it is of another type.
    if (table == nullptr) {
        return;
    }
    const TGridCell current = content_.CurrentCell();
    if (news.FocusedCellChanged) {
        if (QAccessibleInterface* cell = table->Cell(current.Column, current.Row)) {
            AnnounceFocusedChange(
                *cell, QString::fromStdString(content_.CellText(current.Column, current.Row)));
        }
    }
    for (const TGridCell& changed : news.Changed) {
        if (QAccessibleInterface* cell = table->Cell(changed.Column, changed.Row)) {
            // The state is the cell's description: this is what makes a screen reader say it.
            QAccessibleEvent event(cell, QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&event);
        }
    }
    if (news.FocusMoved) {
        if (QAccessibleInterface* cell = table->Cell(current.Column, current.Row)) {
            QAccessibleEvent event(cell, QAccessible::Focus);
            QAccessible::updateAccessibility(&event);
        }
    }
    // Comes last, so the events above go out on the cell's present object before it is replaced.
    if (news.LeftAfterChange) {
        table->Renew(news.LeftAfterChange->Column, news.LeftAfterChange->Row);
    }
}
