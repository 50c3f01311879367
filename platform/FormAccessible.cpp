#include "platform/FormAccessible.h"

#include "platform/AccessibleGrid.h"
#include "platform/ClientSurface.h"
#include "platform/FormWindow.h"
#include "platform/GraphicControl.h"

#include <QAccessibleWidget>
#include <vector>

namespace {

// The form's window: a window to screen readers (a plain QWidget would be a "filler"), whose
// children are its buttons, as Qt finds them, followed by the grids of its drawn controls.
class TFormAccessible : public QAccessibleWidget {
public:
    TFormAccessible(TFormWindow& window) : QAccessibleWidget(&window, QAccessible::Window) {}

    int childCount() const override {
        return QAccessibleWidget::childCount() + static_cast<int>(Grids().size());
    }
    QAccessibleInterface* child(int index) const override {
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets) {
            return QAccessibleWidget::child(index);
        }
        const std::vector<TAccessibleGrid*> grids = Grids();
        const auto grid = static_cast<std::size_t>(index - widgets);
        return grid < grids.size() ? QAccessible::queryAccessibleInterface(grids[grid]->Anchor())
                                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const int widgets = QAccessibleWidget::childCount();
        const std::vector<TAccessibleGrid*> grids = Grids();
        for (std::size_t grid = 0; grid < grids.size(); ++grid) {
            if (child != nullptr && child->object() == grids[grid]->Anchor()) {
                return widgets + static_cast<int>(grid);
            }
        }
        return QAccessibleWidget::indexOfChild(child);
    }

private:
    // The visible drawn controls that show a grid, in stored order. None while the form is
    // being taken apart: the surface has let its controls go by then.
    std::vector<TAccessibleGrid*> Grids() const {
        std::vector<TAccessibleGrid*> grids;
        for (TGraphicControl* control : static_cast<TFormWindow*>(widget())->Client().Controls()) {
            if (control->Visible() && control->AccessibleGrid() != nullptr) {
                grids.push_back(control->AccessibleGrid());
            }
        }
        return grids;
    }
};

QAccessibleInterface* Factory(const QString& /*className*/, QObject* object) {
    // Our classes carry no meta-object of their own, so they are told apart by type.
    if (auto* window = dynamic_cast<TFormWindow*>(object)) {
        return new TFormAccessible(*window);
    }
    return GridAccessibleFor(object);
}

} // namespace

void InstallAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    (void)installed;
}
